/*
 * Shows the R695 voltmeter with a direct/alternating choice kept in the sensor and a display range
 * chosen in cbRange. Init sends MODE=L and the row's query. A VOLTAGE reply selects the entry,
 * asks for the limits only in raw ADC mode and applies the range. The range box sends nothing to
 * the sensor; it only changes the plot.
 */
#include "sensors/switches/R695FM.h"

#include "core/Exceptions.h"
#include "platform/plot/XYPlot.h"
#include "sensors/switches/R6XXFM.h"

#include <QComboBox>

TfmR695::TfmR695(QWidget *parent)
    : TfmCalibratedSensor(parent), m_voltage(*this, SwitchControlOf("TfmR695", "cbVoltage")),
      m_range(*this, SwitchControlOf("TfmR695", "cbRange"))
{
    cbVoltage = m_voltage.Box();
    cbRange = m_range.Box();
    PrefixReplies.Add(QStringLiteral("VOLTAGE"),
                      [this](const QString &c, const QString &r, bool &h) { OnVoltage(c, r, h); });
    connect(cbVoltage, &QComboBox::activated, this, [this] { Guarded([this] { cbVoltageChange(); }); });
    connect(cbRange, &QComboBox::activated, this, [this] { Guarded([this] { cbRangeChange(); }); });
}

void TfmR695::Init()
{
    TfmCalibratedSensor::Init();
    // The caption depends on the model code; when none is found, the axis keeps its caption.
    if (const std::optional<QString> caption = VoltageCaptionOf(GetModelCode(), true))
        Plot0->LeftAxis()->SetCaption(*caption);
    SendCommand(QStringLiteral("MODE=L"), 0);
    const SwitchWindowRow &row = SwitchWindowOf("TfmR695");
    SendCommand(QString::fromLatin1(row.query), row.queryReplyLength);
    ApplyRange();
}

void TfmR695::StartMeasure()
{
    TfmCalibratedSensor::StartMeasure();
    cbVoltage->setEnabled(false);
    cbRange->setEnabled(false);
}

void TfmR695::StopMeasure()
{
    TfmCalibratedSensor::StopMeasure();
    cbVoltage->setEnabled(true);
    cbRange->setEnabled(true);
}

bool TfmR695::cbInterpolChange()
{
    const bool inForce = TfmCalibratedSensor::cbInterpolChange();
    ApplyRange();
    return inForce;
}

void TfmR695::OnVoltage(const QString &, const QString &reply, bool &handled)
{
    if (const std::optional<int> entry = TfmR6XX::VoltageEntryOf(reply))
        m_voltage.Select(*entry);
    // Outside raw ADC mode, the plot range comes from cbRange, so the sensor's limits are not
    // asked for.
    if (cbInterpol->currentIndex() == Adc) {
        SendCommand(QStringLiteral("MIN_VALUE=?"), 39);
        SendCommand(QStringLiteral("MAX_VALUE=?"), 39);
    }
    ApplyRange();
    handled = true;
}

void TfmR695::cbVoltageChange()
{
    const std::optional<QString> command = m_voltage.Command();
    if (!command)
        throw Exception(QStringLiteral("Invalid voltage index"));
    SendCommand(*command, 0);
    ApplyRange();
}

void TfmR695::cbRangeChange()
{
    ApplyRange();
}

void TfmR695::ApplyRange()
{
    double min = 0, max = 0;
    // Nothing is drawn from cbRange in ADC mode or when the entry has no range.
    if (cbInterpol->currentIndex() == Adc || !m_range.Range(min, max))
        return;
    // Entry 1 is alternating voltage, which starts at 0: a range of -15 .. 15 would become 0 ..
    // 15.
    if (cbVoltage->currentIndex() == 1)
        min = 0;
    SetYRange(min, max);
}
