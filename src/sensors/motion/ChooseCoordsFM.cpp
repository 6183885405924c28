/*
 * A fixed-size dialog with a list of checkable items and OK/Cancel buttons. By default it holds X,
 * Y and Z items and a sum item, all unchecked. Callers set or read check marks by row index around
 * showing the dialog; OK accepts and Cancel rejects. Each time the dialog is shown, it is centred
 * over its owner.
 */
#include "sensors/motion/ChooseCoordsFM.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfmChooseCoords::TfmChooseCoords(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmChooseCoords"));
    setWindowTitle(QStringLiteral("Выбор координат"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowTitleHint);
    List = new QListWidget(this);
    List->setObjectName(QStringLiteral("List"));
    List->setFixedSize(121, 121);
    bbOk = new QPushButton(QStringLiteral("OK"), this);
    bbOk->setObjectName(QStringLiteral("bbOk"));
    bbOk->setDefault(true);
    bbCancel = new QPushButton(QStringLiteral("Отмена"), this);
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    for (QPushButton *button : {bbOk, bbCancel})
        button->setFixedSize(75, 25);
    connect(bbOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(bbCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(bbOk);
    buttons->addWidget(bbCancel);
    buttons->addStretch(1);
    auto *layout = new QHBoxLayout(this);
    layout->addWidget(List);
    layout->addLayout(buttons);
    SetItems({QStringLiteral("X-Координата"), QStringLiteral("Y-Координата"), QStringLiteral("Z-Координата"),
              QStringLiteral("Сумма")});
}

void TfmChooseCoords::SetItems(const QStringList &texts)
{
    // Clearing first drops the previous items and their check marks. Every new item is checkable
    // and starts unchecked.
    List->clear();
    for (const QString &text : texts) {
        auto *item = new QListWidgetItem(text, List);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
}

bool TfmChooseCoords::Checked(int index) const
{
    // An index outside the list yields no item and reads as unchecked.
    const QListWidgetItem *item = List->item(index);
    return item && item->checkState() == Qt::Checked;
}

void TfmChooseCoords::SetChecked(int index, bool on)
{
    // An index outside the list is ignored.
    if (QListWidgetItem *item = List->item(index))
        item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
}

void TfmChooseCoords::showEvent(QShowEvent *event)
{
    if (QWidget *owner = parentWidget()) {
        // The owner's centre is taken in global coordinates and the dialog is moved back by half
        // its size. Example: an owner centre of (500, 400) and a 220 by 140 dialog move the dialog
        // to (390, 330).
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre - QPoint(width() / 2, height() / 2));
    }
    // The dialog is moved before the base handles the show event.
    QDialog::showEvent(event);
}
