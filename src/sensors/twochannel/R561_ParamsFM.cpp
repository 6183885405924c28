/*
 * Builds the range dialog and its radio-button group widget. Each RadioGroup registers its buttons
 * in a QButtonGroup with ids equal to their positions, so an item index and a button id are the
 * same number. The dialog holds one group for current and one for voltage, both starting at the
 * first range. OK and Cancel map to accept and reject, and the owner reads the groups afterwards.
 */
#include "sensors/twochannel/R561_ParamsFM.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

RadioGroup::RadioGroup(const QString &caption, const QStringList &items, QWidget *parent)
    : QGroupBox(caption, parent), m_buttons(new QButtonGroup(this))
{
    auto *layout = new QVBoxLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], this);
        // The id is the item's position, which ItemIndex and SetItemIndex rely on.
        m_buttons->addButton(button, i);
        layout->addWidget(button);
    }
}

int RadioGroup::ItemIndex() const
{
    // checkedId gives -1 when no button is checked.
    return m_buttons->checkedId();
}

void RadioGroup::SetItemIndex(int index)
{
    // An index with no button, such as -1 or anything past the last item, falls through and clears
    // every button.
    if (QAbstractButton *button = m_buttons->button(index)) {
        button->setChecked(true);
        return;
    }
    // No item: the group allows none checked only while it is not exclusive.
    m_buttons->setExclusive(false);
    for (QAbstractButton *button : m_buttons->buttons())
        button->setChecked(false);
    m_buttons->setExclusive(true);
}

int RadioGroup::Count() const
{
    return int(m_buttons->buttons().size());
}

TfmR561_Params::TfmR561_Params(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmR561_Params"));
    setWindowTitle(QStringLiteral("Выбор диапазона"));
    const QStringList ranges = {QStringLiteral("Диапазон 1"), QStringLiteral("Диапазон 2"),
                                QStringLiteral("Диапазон 3"), QStringLiteral("Диапазон 4"),
                                QStringLiteral("Диапазон 5")};
    rgbCh0 = new RadioGroup(QStringLiteral(" Ток "), ranges, this);
    rgbCh0->setObjectName(QStringLiteral("rgbCh0"));
    rgbCh1 = new RadioGroup(QStringLiteral(" Напряжение "), ranges, this);
    rgbCh1->setObjectName(QStringLiteral("rgbCh1"));
    bbOk = new QPushButton(QStringLiteral("OK"), this);
    bbOk->setObjectName(QStringLiteral("bbOk"));
    bbOk->setDefault(true);
    bbCancel = new QPushButton(QStringLiteral("Отмена"), this);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    connect(bbOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *groups = new QHBoxLayout;
    groups->addWidget(rgbCh0);
    groups->addWidget(rgbCh1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(bbOk);
    buttons->addWidget(bbCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(groups);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize); // not resizable
    // Both groups start on the first range until the window sets them.
    rgbCh0->SetItemIndex(0);
    rgbCh1->SetItemIndex(0);
}
