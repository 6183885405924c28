/*
 * Holds the direct/alternating choice for the R6XX voltmeters and ammeters. The box is filled from
 * the sensor's VOLTAGE replies through VoltageEntryOf. Choosing an entry, or an experiment's
 * "Voltage" parameter, sends the entry's command. Each VOLTAGE reply asks for the sensor's min and
 * max limits again, so the range follows the sensor's mode.
 */
#include "sensors/switches/R6XXFM.h"

#include "core/Exceptions.h"
#include "platform/plot/XYPlot.h"

#include <QComboBox>

TfmR6XX::TfmR6XX(QWidget *parent)
    : TfmCalibratedSensor(parent), m_voltage(*this, SwitchControlOf("TfmR6XX", "cbVoltage"))
{
    cbVoltage = m_voltage.Box();
    PrefixReplies.Add(QStringLiteral("VOLTAGE"),
                      [this](const QString &c, const QString &r, bool &h) { OnVoltage(c, r, h); });
    connect(cbVoltage, &QComboBox::activated, this, [this] { Guarded([this] { cbVoltageChange(); }); });
}

std::optional<int> TfmR6XX::VoltageEntryOf(const QString &reply)
{
    if (reply.size() != 1)
        return std::nullopt;
    if (reply == QLatin1String("A"))
        return 1;
    if (reply == QLatin1String("D"))
        return 0;
    throw Exception(QStringLiteral("Invalid voltage response"));
}

void TfmR6XX::Init()
{
    TfmCalibratedSensor::Init();
    // The caption depends on the model code; when none is found, the axis keeps its caption.
    if (const std::optional<QString> caption = VoltageCaptionOf(GetModelCode(), false))
        Plot0->LeftAxis()->SetCaption(*caption);
    const SwitchWindowRow &row = SwitchWindowOf("TfmR6XX");
    SendCommand(QString::fromLatin1(row.query), row.queryReplyLength);
}

void TfmR6XX::InitExperiment(const tMySensor &sensor)
{
    TfmCalibratedSensor::InitExperiment(sensor);
    // An experiment's "Voltage" of D or A is selected and sent to the sensor; any other value,
    // including none, leaves the current choice.
    const QString voltage = sensor.Params.Value(QStringLiteral("Voltage"));
    if (voltage == QLatin1String("D") || voltage == QLatin1String("A")) {
        m_voltage.Select(voltage == QLatin1String("A") ? 1 : 0);
        cbVoltageChange();
    }
}

void TfmR6XX::StartMeasure()
{
    TfmCalibratedSensor::StartMeasure();
    cbVoltage->setEnabled(false);
}

void TfmR6XX::StopMeasure()
{
    TfmCalibratedSensor::StopMeasure();
    cbVoltage->setEnabled(true);
}

void TfmR6XX::OnVoltage(const QString &, const QString &reply, bool &handled)
{
    if (const std::optional<int> entry = VoltageEntryOf(reply))
        m_voltage.Select(*entry);
    // The limits are asked for on every VOLTAGE reply, whether or not it selected an entry.
    SendCommand(QStringLiteral("MIN_VALUE=?"), 39);
    SendCommand(QStringLiteral("MAX_VALUE=?"), 39);
    handled = true;
}

void TfmR6XX::cbVoltageChange()
{
    const std::optional<QString> command = m_voltage.Command();
    // An entry with no command throws before anything is sent.
    if (!command)
        throw Exception(QStringLiteral("Invalid voltage index"));
    SendCommand(*command, 0);
}
