/*
 * Runs the sampling-period dialog. The constructor narrows the fixed period list to the sensor's
 * limits in microseconds and selects the item equal to the current period. GetPeriod turns the
 * chosen text back into microseconds through the same Microseconds conversion, so the values
 * offered, selected and returned all agree.
 */
#include "measure/SetFreqFM.h"

#include "measure/DialogButtons.h"

#include "core/Exceptions.h"
#include "core/Functions.h"
#include "platform/widgets/FormTranslator.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfmSetFreq::TfmSetFreq(QWidget *owner, int period, int maxPeriod, int minPeriod) : QDialog(owner)
{
    setObjectName(QStringLiteral("fmSetFreq"));
    setWindowTitle(QStringLiteral("Период оцифровки"));

    cbTimeout = new QComboBox(this);
    cbTimeout->setObjectName(QStringLiteral("cbTimeout"));
    Label1 = new QLabel(QStringLiteral("&Выберите период оцифровки, мс :"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setBuddy(cbTimeout);
    // Both bounds are inclusive and are compared in microseconds. With minPeriod 1000 and
    // maxPeriod 100000, the items "1" (1000 µs) through "100" (100000 µs) are offered, and "0.5"
    // and "200" are not.
    for (const QString &item : Periods()) {
        const int us = Microseconds(item);
        if (us >= minPeriod && us <= maxPeriod)
            cbTimeout->addItem(item);
    }
    // The box starts empty, so a period that matches no offered item leaves nothing selected and
    // GetPeriod throws, rather than silently returning the first item.
    cbTimeout->setCurrentIndex(-1);
    for (int i = 0; i < cbTimeout->count(); ++i)
        if (Microseconds(cbTimeout->itemText(i)) == period)
            cbTimeout->setCurrentIndex(i);

    auto *buttons = OkCancelRow(this, bbOK, bbCancel);
    connect(bbOK, &QPushButton::clicked, this, &QDialog::accept);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(cbTimeout);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    TranslateForm(this);
}

const QStringList &TfmSetFreq::Periods()
{
    static const QStringList periods = {"0.001", "0.002", "0.005", "0.01", "0.02", "0.05", "0.1",
                                        "0.2",   "0.5",   "1",     "2",    "5",    "10",   "20",
                                        "50",    "100",   "200",   "500",  "1000", "2000", "5000"};
    return periods;
}

int TfmSetFreq::Microseconds(const QString &milliseconds)
{
    bool ok = false;
    // The replacement works on a copy, so the argument is untouched; "0,5" becomes "0.5" and
    // parses to 0.5 ms.
    const double ms = QString(milliseconds).replace(u',', u'.').trimmed().toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(milliseconds));
    // Rounding places a product that floating-point error leaves just off an integer on the whole
    // microsecond: "0.001" gives 1 and "5000" gives 5000000.
    return RoundInt(ms * 1000);
}

int TfmSetFreq::GetPeriod() const
{
    if (cbTimeout->currentIndex() < 0)
        throw EConvertError(QStringLiteral("Период оцифровки не выбран: выберите его в списке."));
    return Microseconds(cbTimeout->currentText());
}
