/*
 * Emulates a sensor whose parameters the configurator reads and writes. Each command reaches
 * Answer through the closure from Model. Answer looks keys up, under the mutex, in one value map
 * shared by the fixed keys and the sensor's own parameters. Commands it does not claim get no
 * reply, so the engine answers them, while fixed-list keys that were never set are refused.
 */
#include "emulator/ConfiguratorModels.h"

#include <QSet>
#include <memory>

namespace emu
{

namespace
{
// The keys of the configurator's fixed list: the sensor refuses those it lacks and leaves
// every other command to the engine's usual answers.
const QSet<QByteArray> &FixedKeys()
{
    // Built once on first use; the static local makes that initialisation thread-safe.
    static const QSet<QByteArray> keys = {
        "ID",           "GAIN_ST1",      "GAIN_ST2",     "OUT_OFFSET",  "NOISE",        "MATERIAL",
        "CALIBR",       "CORRECTOR_1",   "CORRECTOR_2",  "CORRECTOR_5", "CORRECTOR_10", "CORRECTOR_20",
        "CORRECTOR_50", "CORRECTOR_100", "PRECISION",    "FILTER",      "LIMIT",        "HALL",
        "STEPS",        "SPEED",         "SECTORS",      "MAXIMUM",     "ZERO",         "SLOPE",
        "SRC_ID",       "SRC_CH",        "RECV_PACKETS", "LOST_PACKETS"};
    return keys;
}
} // namespace

void ConfigurableSensor::SetKey(const QByteArray &key, const QByteArray &value)
{
    std::lock_guard lock(m_mutex);
    m_values[key] = value;
}

void ConfigurableSensor::SetOwnParams(const QList<std::pair<QByteArray, QByteArray>> &params)
{
    std::lock_guard lock(m_mutex);
    m_own.clear();
    for (const auto &[name, value] : params) {
        m_own.append(name);
        m_values[name] = value;
    }
    m_hasOwn = !params.isEmpty();
}

QByteArray ConfigurableSensor::Value(const QByteArray &key) const
{
    std::lock_guard lock(m_mutex);
    return m_values.value(key);
}

SensorModel ConfigurableSensor::Model()
{
    // The closure holds a raw pointer, so the sensor must outlive every copy of it;
    // InstallConfigurable covers this by capturing the shared pointer.
    return [this](const QByteArray &command) { return Answer(command); };
}

std::optional<ModelReply> ConfigurableSensor::Answer(const QByteArray &command)
{
    std::lock_guard lock(m_mutex);
    constexpr int TextArea = 39;
    const ModelReply refused{true, {}};
    if (command == "PARAM_COUNT") {
        if (!m_hasOwn)
            return refused;
        return ModelReply{false, SensorEmulator::ConnectAnswer(QByteArray::number(m_own.size()), TextArea)};
    }
    if (command.startsWith("PARAM=")) {
        bool ok = false;
        // "PARAM=2" gives index 2; a non-number, a negative index or one past the list is refused.
        const int index = command.mid(6).toInt(&ok);
        if (!ok || index < 0 || index >= m_own.size())
            return refused;
        return ModelReply{false, SensorEmulator::ConnectAnswer(m_own[index], TextArea)};
    }
    const qsizetype eq = command.indexOf('=');
    // A command without '=' or starting with it, such as "ZERO", is left to the engine.
    if (eq <= 0)
        return std::nullopt;
    const QByteArray key = command.left(eq);
    const QByteArray value = command.mid(eq + 1);
    if (!m_values.contains(key))
        return FixedKeys().contains(key) ? std::optional<ModelReply>(refused) : std::nullopt;
    if (value == "?") {
        // The own parameters answer as much as they hold; the fixed keys fill the text area.
        const int padTo = m_own.contains(key) ? -1 : TextArea;
        return ModelReply{false, SensorEmulator::ConnectAnswer(m_values[key], padTo)};
    }
    // Any known key, own or fixed, takes the new value, and the sensor acknowledges with an empty
    // reply that is not a refusal.
    m_values[key] = value;
    return ModelReply{false, {}};
}

void InstallConfigurable(SensorEmulator &engine, int port, const std::shared_ptr<ConfigurableSensor> &sensor)
{
    engine.SetSensorModel(port, [sensor](const QByteArray &command) { return sensor->Model()(command); });
}

} // namespace emu
