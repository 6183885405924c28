/*
 * Magnetic-field window whose sensor switch is built from the TfmV846 control row; picking an
 * entry sends its SENSOR command, and every SENSOR reply reselects the entry and rereads the
 * sensor's limits.
 */
#include "sensors/switches/V846FM.h"

#include "platform/plot/XYPlot.h"

#include <QComboBox>

TfmV846::TfmV846(QWidget *parent)
    : TfmMagnetSensor(parent), m_sensor(*this, SwitchControlOf("TfmV846", "cbSensor"))
{
    cbSensor = m_sensor.Box();
    Plot0->LeftAxis()->SetMinMax(-10, 10);
    PrefixReplies.Add(QStringLiteral("SENSOR"),
                      [this](const QString &c, const QString &r, bool &h) { OnSensor(c, r, h); });
    connect(cbSensor, &QComboBox::activated, this, [this] { Guarded([this] { cbSensorChange(); }); });
}

void TfmV846::Init()
{
    TfmMagnetSensor::Init();
    const SwitchWindowRow &row = SwitchWindowOf("TfmV846");
    // Asks "SENSOR=?" from the window row with a one-character reply, after the base's own
    // queries.
    SendCommand(QString::fromLatin1(row.query), row.queryReplyLength);
}

void TfmV846::InitExperiment(const tMySensor &sensor)
{
    TfmMagnetSensor::InitExperiment(sensor);
    m_sensor.Select(sensor.Params.IntValue(QStringLiteral("Range"), 0));
    // Sends the stored choice to the sensor; an unknown stored index clears the box, and then
    // nothing is sent.
    cbSensorChange();
}

void TfmV846::StartMeasure()
{
    TfmMagnetSensor::StartMeasure();
    cbSensor->setEnabled(false);
}

void TfmV846::StopMeasure()
{
    TfmMagnetSensor::StopMeasure();
    cbSensor->setEnabled(true);
}

void TfmV846::OnSensor(const QString &, const QString &reply, bool &handled)
{
    // E selects "±5 мТл", M "±80 мТл"; any other reply leaves the box unchanged, but the limits
    // are still reread.
    if (reply == QLatin1String("E"))
        m_sensor.Select(1);
    else if (reply == QLatin1String("M"))
        m_sensor.Select(0);
    SendCommand(QStringLiteral("MIN_VALUE=?"), 39);
    SendCommand(QStringLiteral("MAX_VALUE=?"), 39);
    handled = true;
}

void TfmV846::cbSensorChange()
{
    if (const std::optional<QString> command = m_sensor.Command())
        SendCommand(*command, 0);
}
