/*
 * Provides a group of radio buttons that fills its items column by column and reports the position
 * of the checked one as its id. The calibration chooser stacks three such groups (channel, table,
 * electrode) above an OK/Cancel box and leaves reading the choices to its caller after accept.
 */
#include "sensors/ion/R847_ChooseFM.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

tRadioGroup::tRadioGroup(const QString &caption, QWidget *parent) : QGroupBox(caption, parent)
{
    m_group = new QButtonGroup(this);
    m_grid = new QGridLayout(this);
}

void tRadioGroup::SetItems(const QStringList &items, int columns)
{
    // The old buttons are removed and deleted first, so ids restart at 0 and always match
    // positions in items.
    for (QAbstractButton *button : m_group->buttons()) {
        m_group->removeButton(button);
        delete button;
    }
    m_items = items;
    m_columns = std::max(1, columns);
    // Rows is the ceiling of items over columns. For example, 5 items in 2 columns give 3 rows,
    // and item 3 goes to row 0, column 1.
    const int rows = (int(items.size()) + m_columns - 1) / m_columns;
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items[i], this);
        m_group->addButton(button, i);
        // Filled column by column, as a radio group with several columns shows its items.
        m_grid->addWidget(button, rows > 0 ? i % rows : 0, rows > 0 ? i / rows : 0);
    }
    // The first item starts checked. An empty list gives -1, which matches no button, so nothing
    // is checked.
    SetItemIndex(items.isEmpty() ? -1 : 0);
}

int tRadioGroup::ItemIndex() const
{
    // QButtonGroup gives -1 when no button is checked; callers clamp this.
    return m_group->checkedId();
}

void tRadioGroup::SetItemIndex(int index)
{
    // An index with no button is ignored and the current check stays.
    if (QAbstractButton *button = m_group->button(index))
        button->setChecked(true);
}

TfmR847_Choose::TfmR847_Choose(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmR847_Choose"));
    setWindowTitle(QStringLiteral("Выбор калибровки"));
    rgbChannel = new tRadioGroup(QStringLiteral("Канал"), this);
    rgbChannel->setObjectName(QStringLiteral("rgbChannel"));
    rgbChannel->SetItems({QStringLiteral("Канал 1"), QStringLiteral("Канал 2")});
    rgbTable = new tRadioGroup(QStringLiteral("Таблица"), this);
    rgbTable->setObjectName(QStringLiteral("rgbTable"));
    rgbTable->SetItems({QStringLiteral("Базовая"), QStringLiteral("Пользовательская")});
    rgbSensor = new tRadioGroup(QStringLiteral("Тип электрода"), this);
    rgbSensor->setObjectName(QStringLiteral("rgbSensor"));
    // Five columns put all the electrode types in one row.
    rgbSensor->SetItems({QStringLiteral("N"), QStringLiteral("Pb"), QStringLiteral("Ca"), QStringLiteral("F"),
                         QStringLiteral("Cu")},
                        5);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Отмена"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *top = new QHBoxLayout;
    top->addWidget(rgbChannel);
    top->addWidget(rgbTable);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(rgbSensor);
    layout->addWidget(buttons);
}
