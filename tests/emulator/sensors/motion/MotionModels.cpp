/*
 * Emulates motion sensors whose replies are read from, or written to, a mutex-guarded MotionState.
 * MotionSensor::Answer splits a command into key and value, then applies the three-axis or the
 * six-axis command set according to the model code given at construction. Commands it does not
 * handle return nullopt. AddMotionSensor puts the model code on a port, creates the sensor and
 * wraps Answer in the emulator's hook. In the non-hub form that hook turns an empty
 * acknowledgement into an explicit empty answer. Tests read or replace the state through State and
 * SetState.
 */
#include "emulator/sensors/motion/MotionModels.h"

namespace emu
{

namespace
{
// The ranges as the sensors know them: acceleration in m/s^2, angular velocity in rad/s.
const char *const AccLimits[] = {"19.6", "39.2", "78.4", "156.8"};
// Five entries, one per GYRO_RANGE code 0–4 as Code(value, 5) allows; AccLimits has four, for
// codes 0–3.
const char *const GyroLimits[] = {"2.18", "4.36", "8.72", "17.4", "34.8"};
// Used by N348, which has no RANGE, for both limits regardless of range.
const char *const GyroscopeLimit = "34.9";

QByteArray Text(const QByteArray &text)
{
    return SensorEmulator::ConnectAnswer(text, 39);
}

// One-byte area holding only the first character of the text.
QByteArray OneCharacter(const QByteArray &text)
{
    return SensorEmulator::ConnectAnswer(text.left(1), 1);
}

// The code of a setting when it is one digit below `count`; null otherwise.
QByteArray Code(const QByteArray &value, int count)
{
    // With count 4, "0" to "3" are returned as they are, while "4", "10" or "" give a null array,
    // which callers test with isNull to reject the set.
    return value.size() == 1 && value[0] >= '0' && value[0] < char('0' + count) ? value : QByteArray();
}
} // namespace

MotionSensor::MotionSensor(const QByteArray &model) : m_model(model) {}

MotionState MotionSensor::State() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

void MotionSensor::SetState(const MotionState &state)
{
    std::lock_guard lock(m_mutex);
    m_state = state;
}

bool MotionSensor::ThreeAxis() const
{
    // ThreeAxis and SixAxis name disjoint codes, so at most one block of Answer runs for a sensor.
    return m_model == "N347" || m_model == "N349" || m_model == "N387" || m_model == "N389" ||
           m_model == "N348";
}

bool MotionSensor::SixAxis() const
{
    return m_model == "N383" || m_model == "N747" || m_model == "N483";
}

std::optional<QByteArray> MotionSensor::Answer(const QByteArray &command)
{
    std::lock_guard lock(m_mutex);
    // Without '=' the whole command is the key and the value is empty, so query is false.
    // "ZERO_X=?" gives key ZERO_X with query true.
    const qsizetype eq = command.indexOf('=');
    const QByteArray key = eq < 0 ? command : command.left(eq);
    const QByteArray value = eq < 0 ? QByteArray() : command.mid(eq + 1);
    const bool query = value == "?";
    if (ThreeAxis()) {
        const bool gyroscope = m_model == "N348";
        if (command == "ADC_REF")
            return Text(m_state.adcRef);
        if (command == "ADC_DROP")
            return Text(m_state.adcDrop);
        if (key == "MODE") {
            if (query)
                return OneCharacter(m_state.mode);
            // Values other than N or A are ignored, but the command is still acknowledged with an
            // empty answer rather than refused.
            if (value == "N" || value == "A")
                m_state.mode = value;
            return QByteArray();
        }
        // For N348 RANGE commands skip this, match nothing below and end as nullopt.
        if (key == "RANGE" && !gyroscope) {
            if (query)
                return OneCharacter(m_state.range);
            if (!Code(value, 4).isNull())
                m_state.range = value;
            return QByteArray();
        }
        if (command == "MIN_VALUE=?" || command == "MAX_VALUE=?") {
            const bool min = command.startsWith("MIN");
            // In analog mode "A" the limits are 0 and the ADC_DROP text, whatever the range.
            if (m_state.mode == "A")
                return Text(min ? "0" : m_state.adcDrop);
            // Range "2" gives "78.4" and "-78.4"; N348 always gives ±34.9.
            const QByteArray limit = gyroscope ? GyroscopeLimit : AccLimits[m_state.range.toInt()];
            return Text(min ? "-" + limit : limit);
        }
        if ((m_model == "N387" || m_model == "N389") && command == "GYRO_THRESHOLD=?")
            return Text(m_state.gyroThreshold);
        if ((m_model == "N387" || m_model == "N389") && command == "GYRO_NOISE=?")
            return Text(m_state.gyroNoise);
        // Only the three known ZERO_ keys match; any value is stored unchecked.
        if (m_state.zero.contains(key)) {
            if (query)
                return Text(m_state.zero.value(key));
            m_state.zero[key] = value;
            return QByteArray();
        }
        // CURRENT_ keys answer queries only; "CURRENT_X=5" falls through to nullopt.
        if (query && m_state.current.contains(key))
            return Text(m_state.current.value(key));
    }
    if (SixAxis()) {
        if (key == "ACC_RANGE" || key == "GYRO_RANGE") {
            // A reference to the chosen field lets query and set share one path; ACC_RANGE uses
            // the same field as RANGE.
            QByteArray &range = key == "ACC_RANGE" ? m_state.range : m_state.gyroRange;
            if (query)
                return OneCharacter(range);
            if (!Code(value, key == "ACC_RANGE" ? 4 : 5).isNull())
                range = value;
            return QByteArray();
        }
        if (command == "ACC_MIN_VALUE=?" || command == "ACC_MAX_VALUE=?") {
            // ACC_RANGE "1" gives "39.2" and "-39.2"; GYRO_RANGE "4" gives "34.8".
            const QByteArray limit = AccLimits[m_state.range.toInt()];
            return Text(command.startsWith("ACC_MIN") ? "-" + limit : limit);
        }
        if (command == "GYRO_MIN_VALUE=?" || command == "GYRO_MAX_VALUE=?") {
            const QByteArray limit = GyroLimits[m_state.gyroRange.toInt()];
            return Text(command.startsWith("GYRO_MIN") ? "-" + limit : limit);
        }
    }
    return std::nullopt;
}

std::shared_ptr<MotionSensor> AddMotionSensor(SensorEmulator &engine, int port, const QByteArray &model)
{
    QList<PortConfig> ports = engine.Ports();
    // Pads the list with empty ports so the index exists: port 2 on an empty list yields three
    // entries.
    while (ports.size() <= port)
        ports.append(PortConfig::Empty());
    // The second field is "00000" followed by 300 + port, so port 2 gives "00000302".
    ports[port] = PortConfig::Sensor(model, "00000" + QByteArray::number(300 + port));
    engine.SetPorts(ports);
    auto sensor = std::make_shared<MotionSensor>(model);
    // The form is read once at install, so a later change of form is not seen by this hook.
    const bool hub = engine.Form() == ProtocolForm::Hub;
    // The sensor is shared with the hook; handled commands are never refused, the flag is always
    // false.
    engine.SetSensorModel(port, [sensor, hub](const QByteArray &command) -> std::optional<ModelReply> {
        const std::optional<QByteArray> answer = sensor->Answer(command);
        if (!answer)
            return std::nullopt;
        // The older form's host always reads a length byte after the status.
        return ModelReply{false, answer->isEmpty() && !hub ? SensorEmulator::ConnectAnswer({}) : *answer};
    });
    return sensor;
}

} // namespace emu
