/*
 * Shows a fixed list of fit function names as checkable items and moves the ticked ones between
 * the dialog and a chart's name-value list. Load ticks each item whose text appears among the
 * numbered Function keys. Store writes the ticked items under consecutive numbers from zero and
 * then writes the count.
 */
#include "processing/ChooseFunctionsFM.h"

#include "processing/ProcessSetupLists.h"

#include <QDialogButtonBox>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

using ProcessSetupLists::SetValue;

// The order here is the order of the items in the list and the order in which Store numbers the
// ticked ones; index 0 is the entry that Load and Store both skip.
QStringList TfmChooseFunctions::FunctionNames()
{
    return {QStringLiteral("<Собственная>"), QStringLiteral("Y=A·X+B"), QStringLiteral("Y=A·X"),
            QStringLiteral("Y=A·X^2+B·X"),   QStringLiteral("Y=B"),     QStringLiteral("Y=A·X^0.5"),
            QStringLiteral("Y=A·X^2")};
}

TfmChooseFunctions::TfmChooseFunctions(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmChooseFunctions"));
    setWindowTitle(QStringLiteral("Выбор функций"));
    clbFunctions = new QListWidget(this);
    clbFunctions->setObjectName(QStringLiteral("clbFunctions"));
    for (const QString &name : FunctionNames()) {
        auto *item = new QListWidgetItem(name, clbFunctions);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Отмена"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(clbFunctions);
    layout->addWidget(buttons);
}

void TfmChooseFunctions::Load(const tNameValueList &chart)
{
    // A missing or negative count reads as zero, so no Function keys are read.
    const int count = std::max(0, chart.IntValue(QStringLiteral("FunctionCount"), 0));
    QStringList chosen;
    // Matching is by exact text, so a stored name that differs in any character from every item
    // ticks nothing.
    for (int k = 0; k < count; ++k)
        chosen << chart.Value(QStringLiteral("Function%1").arg(k));
    for (int i = 1; i < clbFunctions->count(); ++i) {
        QListWidgetItem *item = clbFunctions->item(i);
        item->setCheckState(chosen.contains(item->text()) ? Qt::Checked : Qt::Unchecked);
    }
}

void TfmChooseFunctions::Store(tNameValueList &chart) const
{
    int count = 0;
    // Example: with items 2 and 4 ticked, item 2 becomes Function0, item 4 becomes Function1, and
    // FunctionCount becomes 2.
    for (int i = 1; i < clbFunctions->count(); ++i) {
        const QListWidgetItem *item = clbFunctions->item(i);
        if (item->checkState() == Qt::Checked)
            SetValue(chart, QStringLiteral("Function%1").arg(count++), item->text());
    }
    SetValue(chart, QStringLiteral("FunctionCount"), QString::number(count));
}
