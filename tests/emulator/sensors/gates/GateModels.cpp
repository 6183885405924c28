/*
 * Turns a script of input edges into stream units and answers the gate models' one-byte commands.
 * GateSensor keeps its answered settings under a mutex. Attach installs both its command model and
 * a stream whose unit function calls GateUnit, which asks GateScript::StateAt for each sample's
 * input bits. The unit function reads the cooperative setting for every unit, so a set command
 * changes the encoding from the next unit on.
 */
#include "emulator/sensors/gates/GateModels.h"

#include <algorithm>

namespace emu
{

// Replays the edges in order up to the sample's time, and an edge exactly at k * periodUs already
// counts. For example, with initial 0, edge {300, 0, 1} and period 100, k 2 gives 0 and k 3 gives
// 1.
int GateScript::StateAt(qint64 k, qint64 periodUs) const
{
    int state = initial;
    for (const GateEdge &edge : edges) {
        if (edge.timeUs > k * periodUs)
            break;
        state = edge.state ? state | (1 << edge.input) : state & ~(1 << edge.input);
    }
    return state;
}

int GateSamplesPerUnit(GateModel model, qint64 periodUs)
{
    const bool single = model == GateModel::G347 || model == GateModel::G147 || model == GateModel::G187;
    // Only the single-input models pack three samples into one unit, and only at 100 or 200 us.
    return single && (periodUs == 100 || periodUs == 200) ? 3 : 1;
}

QByteArray GateUnit(GateModel model, const GateScript &script, qint64 periodUs, qint64 index,
                    bool cooperative)
{
    // The extras for this index come first; an index without extras starts empty.
    QByteArray bytes = script.extras.value(index);
    const int per = GateSamplesPerUnit(model, periodUs);
    auto bit = [&](qint64 k, int input) { return (script.StateAt(k, periodUs) >> input) & 1; };
    switch (model) {
    case GateModel::G348:
    case GateModel::G341:
        if (cooperative) {
            bytes += char(0x0C | bit(index, 0) << 4);
            break;
        }
        bytes += char(0x0C | bit(index, 0) << 4 | bit(index, 1) << 5);
        if (model == GateModel::G348)
            bytes += char(0x8C | bit(index, 2) << 4 | bit(index, 3) << 5);
        break;
    default:
        // Unit i carries samples 3i, 3i+1 and 3i+2. For example, states 1, 0, 1 give 0x0C | 0x40 |
        // 0x10 = 0x5C.
        if (per == 3)
            bytes +=
                char(0x0C | bit(3 * index, 0) << 6 | bit(3 * index + 1, 0) << 5 | bit(3 * index + 2, 0) << 4);
        else
            bytes += char(0x0C | bit(index, 0) << 4);
        break;
    }
    return bytes;
}

GateSensor::GateSensor(GateModel model, const GateScript &script) : m_model(model), m_script(script)
{
    // G341 starts with only inputs 0 and 1 connected instead of all four.
    if (model == GateModel::G341)
        m_state.sensors = 0x03;
}

GateSensorState GateSensor::State() const
{
    std::lock_guard lock(m_mutex);
    return m_state;
}

void GateSensor::SetState(const GateSensorState &state)
{
    std::lock_guard lock(m_mutex);
    m_state = state;
}

void GateSensor::Attach(SensorEmulator &engine, int port, qint64 paceUs)
{
    // Both lambdas capture this, so the sensor must outlive the engine's use of the port.
    engine.SetSensorModel(port, [this](const QByteArray &command) -> std::optional<ModelReply> {
        QByteArray answer;
        if (!Answer(command, answer))
            return std::nullopt;
        return ModelReply{false, answer};
    });
    PortStream stream;
    stream.kind = PortStream::Kind::Encoded;
    stream.paceUs = paceUs;
    stream.periodUs = engine.Sensor(port).period;
    stream.unit = [this](qint64 periodUs, qint64 index) {
        const bool cooperative = State().cooperative == 'A';
        return GateUnit(m_model, m_script, periodUs, index, cooperative);
    };
    engine.SetPortStream(port, stream);
}

bool GateSensor::Answer(const QByteArray &command, QByteArray &answer)
{
    std::lock_guard lock(m_mutex);
    const bool gate = m_model == GateModel::G348 || m_model == GateModel::G341 || m_model == GateModel::G347;
    if (!gate)
        return false;
    struct Field {
        const char *key;
        char *value;
        const char *accepted; // values a set command may give
    };
    const Field fields[] = {
        {"SENSORS", &m_state.sensors, ""},           {"POWER", &m_state.power, "01"},
        {"COOPERATIVE", &m_state.cooperative, "AB"}, {"VIEW", &m_state.view, "NP"},
        {"SENSOR_TYPE", &m_state.sensorType, "01"},  {"AUTO_POWER", &m_state.autoPower, "01IN"},
    };
    for (const Field &field : fields) {
        const QByteArray key = QByteArray(field.key) + '=';
        if (!command.startsWith(key))
            continue;
        const QByteArray value = command.mid(key.size());
        if (value == "?") {
            answer = SensorEmulator::ConnectAnswer(QByteArray(1, *field.value), 1);
            return true;
        }
        // A set value outside `accepted` is still acknowledged with an empty answer but leaves the
        // state unchanged. SENSORS accepts no value, so it can only be queried.
        if (value.size() == 1 && QByteArray(field.accepted).contains(value[0]))
            *field.value = value[0];
        answer.clear();
        return true;
    }
    return false;
}

} // namespace emu
