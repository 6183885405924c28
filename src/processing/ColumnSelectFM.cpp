/*
 * Builds a modal chooser over a grid's column titles and returns the index of the chosen column.
 * Execute gathers the titles from the header items. It returns -1 at once for a grid without
 * columns. Otherwise it runs the dialog with the grid's current column chosen at first.
 */
#include "processing/ColumnSelectFM.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// The dialog's parent is the owner's top-level window rather than the owner itself; a null owner
// gives a dialog without a parent.
TfmColumnSelect::TfmColumnSelect(QWidget *owner, const QStringList &titles, int selected)
    : QDialog(owner ? owner->window() : nullptr)
{
    setObjectName(QStringLiteral("fmColumnSelect"));
    setWindowTitle(QStringLiteral("Столбец"));
    cbColumn = new QComboBox(this);
    cbColumn->setObjectName(QStringLiteral("cbColumn"));
    cbColumn->addItems(titles);
    // The grid's currentColumn is -1 when it has no current cell, which falls back to the first
    // title.
    cbColumn->setCurrentIndex(selected >= 0 && selected < titles.size() ? selected : 0);
    auto *label = new QLabel(QStringLiteral("&Выберите столбец :"), this);
    label->setBuddy(cbColumn);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    // With no titles the combo index would be -1, so OK is disabled and only Cancel closes the
    // dialog.
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!titles.isEmpty());
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(cbColumn);
    layout->addWidget(buttons);
}

int TfmColumnSelect::Chosen() const
{
    return cbColumn->currentIndex();
}

int TfmColumnSelect::Execute(QWidget *owner, const QTableWidget *grid)
{
    QStringList titles;
    for (int i = 0; i < grid->columnCount(); ++i) {
        const QTableWidgetItem *header = grid->horizontalHeaderItem(i);
        // A column without a header item is titled by its 1-based number, so column 0 shows as
        // "1".
        titles << (header ? header->text() : QString::number(i + 1));
    }
    // An empty grid returns before any dialog is built.
    if (titles.isEmpty())
        return -1;
    TfmColumnSelect dialog(owner, titles, grid->currentColumn());
    return dialog.exec() == QDialog::Accepted ? dialog.Chosen() : -1;
}
