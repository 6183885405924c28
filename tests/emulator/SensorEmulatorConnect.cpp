// The sensor side of the command channel: what a sensor behind CONNECT (hub form) or "C"
// (older form) answers, per port, and the record of every command it was given.
#include "emulator/SensorEmulator.h"

namespace emu
{

namespace
{
constexpr int TextAnswerLength = 39;
const QByteArray SetPeriodPrefix = "FREQ=";

bool IsPeriodSetting(const QByteArray &command)
{
    return command.startsWith(SetPeriodPrefix) && command != "FREQ=?";
}

// The text a sensor answers to one of the windows' queries; null when it is none of them.
QByteArray QueryText(const SensorSettings &sensor, const QByteArray &command)
{
    if (command == "MIN_FREQ=?")
        return QByteArray::number(sensor.minPeriod);
    if (command == "MAX_FREQ=?")
        return QByteArray::number(sensor.maxPeriod);
    if (command == "FREQ=?")
        return QByteArray::number(sensor.period);
    if (command == "MIN_VALUE=?")
        return sensor.minValue;
    if (command == "MAX_VALUE=?")
        return sensor.maxValue;
    if (command == "CAPTION=?")
        return sensor.caption;
    if (command == "UNITS=?")
        return sensor.units;
    return {};
}

bool Refuses(const SensorSettings &sensor, const QByteArray &command, int &period)
{
    if (sensor.refused.contains(command))
        return true;
    if (!IsPeriodSetting(command))
        return false;
    bool number = false;
    period = command.mid(SetPeriodPrefix.size()).toInt(&number);
    return sensor.refused.contains(SetPeriodPrefix) || !number || period < sensor.minPeriod ||
           period > sensor.maxPeriod;
}
} // namespace

void SensorEmulator::SetSensor(int port, const SensorSettings &settings)
{
    std::lock_guard lock(m_mutex);
    m_sensors[port] = settings;
}

void SensorEmulator::SetRefuseEmptyPorts(bool refuse)
{
    std::lock_guard lock(m_mutex);
    m_refuseEmptyPorts = refuse;
}

void SensorEmulator::SetSensorModel(int port, SensorModel model)
{
    std::lock_guard lock(m_mutex);
    if (model)
        m_models[port] = std::move(model);
    else
        m_models.remove(port);
}

SensorSettings SensorEmulator::Sensor(int port) const
{
    std::lock_guard lock(m_mutex);
    return m_sensors.value(port);
}

QList<ConnectRecord> SensorEmulator::ConnectLog() const
{
    std::lock_guard lock(m_mutex);
    return m_connectLog;
}

void SensorEmulator::ClearConnectLog()
{
    std::lock_guard lock(m_mutex);
    m_connectLog.clear();
}

QByteArray SensorEmulator::AnswerConnect(int port, const QByteArray &command)
{
    const bool hub = m_form == ProtocolForm::Hub;
    SensorSettings &sensor = m_sensors[port];
    ConnectRecord record{port, command, 0, false};

    std::optional<ModelReply> modelled;
    if (const auto model = m_models.constFind(port); model != m_models.constEnd())
        modelled = model.value()(command);
    int period = 0;
    // The refusals set for the port hold for a modelled sensor too.
    if ((modelled && modelled->refused) || Refuses(sensor, command, period)) {
        record.refused = true;
        m_connectLog.append(record);
        if (hub && modelled && modelled->refused && !modelled->answer.isEmpty())
            return Pad39(modelled->answer);
        return hub ? Pad39("CONNECT: Error") : QByteArray(1, char(1));
    }

    // After the acknowledgement: an answer set for the command, a query's text in the
    // 39-byte area, or, for a period setting, nothing in the hub form and an empty length
    // byte in the older form (whose host always reads one).
    QByteArray answer;
    const auto set = m_connectAnswers.constFind(command);
    if (modelled) {
        answer = modelled->answer;
    } else if (set != m_connectAnswers.constEnd()) {
        answer = set.value();
    } else if (IsPeriodSetting(command)) {
        sensor.period = period;
        // The sensor now samples at the period it acknowledged.
        m_stream.SetPeriod(port, period);
        if (!hub)
            answer = ConnectAnswer({});
    } else {
        const QByteArray text = QueryText(sensor, command);
        if (!text.isNull())
            answer = ConnectAnswer(text.left(TextAnswerLength), TextAnswerLength);
    }
    record.replyLength = answer.isEmpty() ? 0 : int(answer.size()) - 1;
    m_connectLog.append(record);
    return (hub ? Pad39("CONNECT: Ok.") : QByteArray(1, '\0')) + answer;
}

} // namespace emu
