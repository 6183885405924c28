/*
 * Reads the conductivity meter's range from the sensor, shows it in cbRange and, outside raw ADC
 * mode, draws the plot over the selected display range. Init sends the row's query that starts
 * this exchange. A RANGE reply selects the entry and asks for the min and max limits again, and
 * choosing an entry sends its command.
 */
#include "sensors/switches/H549FM.h"

#include "core/Exceptions.h"
#include "core/SettingValue.h"
#include "platform/plot/XYPlot.h"

#include <QComboBox>

TfmH549::TfmH549(QWidget *parent)
    : TfmCalibratedSensor(parent), m_range(*this, SwitchControlOf("TfmH549", "cbRange"))
{
    cbRange = m_range.Box();
    Plot0->LeftAxis()->SetCaption(QString::fromUtf8(SwitchWindowOf("TfmH549").formCaption));
    PrefixReplies.Add(QStringLiteral("RANGE"),
                      [this](const QString &c, const QString &r, bool &h) { OnRange(c, r, h); });
    connect(cbRange, &QComboBox::activated, this, [this] { Guarded([this] { cbRangeChange(); }); });
}

void TfmH549::Init()
{
    TfmCalibratedSensor::Init();
    const SwitchWindowRow &row = SwitchWindowOf("TfmH549");
    SendCommand(QString::fromLatin1(row.query), row.queryReplyLength);
}

void TfmH549::StartMeasure()
{
    TfmCalibratedSensor::StartMeasure();
    cbRange->setEnabled(false);
}

void TfmH549::StopMeasure()
{
    TfmCalibratedSensor::StopMeasure();
    cbRange->setEnabled(true);
}

bool TfmH549::cbInterpolChange()
{
    const bool inForce = TfmCalibratedSensor::cbInterpolChange();
    ApplyRange();
    return inForce;
}

void TfmH549::OnRange(const QString &, const QString &reply, bool &handled)
{
    // The sensor has two ranges; its range 0 is shown as "0-2", its range 1 as "0-20".
    if (reply.size() == 1)
        m_range.Select(StrToIntDefault(reply, 0) + 1);
    SendCommand(QStringLiteral("MIN_VALUE=?"), 39);
    SendCommand(QStringLiteral("MAX_VALUE=?"), 39);
    ApplyRange();
    handled = true;
}

void TfmH549::cbRangeChange()
{
    const std::optional<QString> command = m_range.Command();
    // An entry with no command throws here, before anything is sent.
    if (!command)
        throw Exception(QStringLiteral("Unknown range."));
    SendCommand(*command, 0);
    ApplyRange();
}

void TfmH549::ApplyRange()
{
    if (cbInterpol->currentIndex() == Adc)
        return;
    double min = MinY, max = MaxY;
    m_range.Range(min, max);
    SetYRange(min, max);
}
