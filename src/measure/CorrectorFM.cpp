/*
 * Keeps sensor parameters as rows of a two-column table, with the key in column 0 and the value in
 * column 1, found by a linear search on the key text. The key cell is read-only, so only values
 * are edited. The gain button is shown or hidden each time the dialog appears. Its calculator runs
 * through RunConfiguratorDialog, which uses the file-wide hook when one is set.
 */
#include "measure/CorrectorFM.h"

#include "measure/DialogButtons.h"
#include "measure/GainFM.h"
#include "platform/NumberFormat.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{
// Empty until SetConfiguratorDialogHook sets it; shared by every dialog shown through
// RunConfiguratorDialog.
ConfiguratorDialogHook dialogHook;
}

int RunConfiguratorDialog(QDialog *dialog)
{
    return dialogHook ? dialogHook(dialog) : dialog->exec();
}

void SetConfiguratorDialogHook(ConfiguratorDialogHook hook)
{
    dialogHook = std::move(hook);
}

TfmCorrector::TfmCorrector(QWidget *owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmCorrector"));
    setWindowTitle(QStringLiteral("Конфигуратор"));
    auto *layout = new QVBoxLayout(this);
    m_top = new QVBoxLayout;
    layout->addLayout(m_top);
    vleData = new QTableWidget(0, 2, this);
    vleData->setObjectName(QStringLiteral("vleData"));
    vleData->setHorizontalHeaderLabels({QStringLiteral("Ключ"), QStringLiteral("Значение")});
    vleData->verticalHeader()->hide();
    vleData->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(vleData, 1);
    // The four keys are seeded with empty values, in this order, so Lines() starts with them.
    for (const char *key : {"NOISE", "CORRECTOR_20", "CORRECTOR_50", "CORRECTOR_100"})
        SetValue(QString::fromLatin1(key), QString());

    sbCalc = new QToolButton(this);
    sbCalc->setObjectName(QStringLiteral("sbCalc"));
    sbCalc->setText(QStringLiteral("..."));
    // OkCancelRow fills BitBtn1 and BitBtn2, so naming and connecting them has to follow it.
    QHBoxLayout *row = OkCancelRow(this, BitBtn1, BitBtn2);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(sbCalc, &QToolButton::clicked, this, &TfmCorrector::sbCalcClick);
    // Index 0 puts the calculator button before OK and Cancel.
    row->insertWidget(0, sbCalc);
    layout->addLayout(row);
}

int TfmCorrector::RowOf(const QString &key) const
{
    // The first row with that key wins; rows without a key cell are skipped.
    for (int row = 0; row < vleData->rowCount(); ++row)
        if (vleData->item(row, 0) && vleData->item(row, 0)->text() == key)
            return row;
    return -1;
}

QStringList TfmCorrector::Lines() const
{
    QStringList lines;
    for (int row = 0; row < vleData->rowCount(); ++row) {
        const QTableWidgetItem *key = vleData->item(row, 0);
        const QTableWidgetItem *value = vleData->item(row, 1);
        // A missing cell counts as empty text, so every row gives a line with '=', e.g. "NOISE=".
        lines.append((key ? key->text() : QString()) + QLatin1Char('=') +
                     (value ? value->text() : QString()));
    }
    return lines;
}

void TfmCorrector::ClearLines()
{
    // Also removes the four seeded keys.
    vleData->setRowCount(0);
}

bool TfmCorrector::HasKey(const QString &key) const
{
    return RowOf(key) >= 0;
}

QString TfmCorrector::Value(const QString &key) const
{
    const int row = RowOf(key);
    const QTableWidgetItem *item = row >= 0 ? vleData->item(row, 1) : nullptr;
    // An absent key and an empty value both give empty text; HasKey tells them apart.
    return item ? item->text() : QString();
}

void TfmCorrector::SetValue(const QString &key, const QString &value)
{
    int row = RowOf(key);
    if (row < 0) {
        row = vleData->rowCount();
        vleData->insertRow(row);
        auto *keyItem = new QTableWidgetItem(key);
        keyItem->setFlags(keyItem->flags() & ~Qt::ItemIsEditable);
        vleData->setItem(row, 0, keyItem);
    }
    // The value cell is put anew on every call, for old and new rows alike.
    vleData->setItem(row, 1, new QTableWidgetItem(value));
}

void TfmCorrector::RemoveKey(const QString &key)
{
    const int row = RowOf(key);
    if (row >= 0)
        vleData->removeRow(row);
}

void TfmCorrector::showEvent(QShowEvent *event)
{
    // Checked at every show, so keys added after construction count.
    sbCalc->setVisible(HasKey(QStringLiteral("GAIN_ST1")) || HasKey(QStringLiteral("GAIN_ST2")) ||
                       HasKey(QStringLiteral("OUT_OFFSET")));
    if (QWidget *owner = parentWidget()) {
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre - QPoint(width() / 2, height() / 2));
    }
    QDialog::showEvent(event);
}

void TfmCorrector::sbCalcClick()
{
    TfmGain gain(this);
    // A missing or non-numeric value gives 0, so the combo starts at its first item.
    auto index = [this](const char *key) { return Value(QString::fromLatin1(key)).trimmed().toInt(); };
    gain.cbFirstGain->setCurrentIndex(index("GAIN_ST1"));
    gain.cbSecondGain->setCurrentIndex(index("GAIN_ST2"));
    gain.udOffset->setValue(index("OUT_OFFSET"));
    // The product is taken after the stages and offset are set, so it reflects them.
    const QString product = FormatFloat(QStringLiteral("0.000"), gain.SelectedProduct());
    gain.lbeCoeff->setText(product);
    gain.edError->setText(product + QStringLiteral(" (Error=0.000)"));
    if (RunConfiguratorDialog(&gain) != QDialog::Accepted)
        return;
    // Only keys the list already holds are written; SetValue would otherwise append them.
    if (HasKey(QStringLiteral("GAIN_ST1")))
        SetValue(QStringLiteral("GAIN_ST1"), QString::number(gain.cbFirstGain->currentIndex()));
    if (HasKey(QStringLiteral("GAIN_ST2")))
        SetValue(QStringLiteral("GAIN_ST2"), QString::number(gain.cbSecondGain->currentIndex()));
    if (HasKey(QStringLiteral("OUT_OFFSET")))
        SetValue(QStringLiteral("OUT_OFFSET"), gain.udOffset->text());
}
