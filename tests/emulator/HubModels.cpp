/*
 * Emulates a hub whose channels hold sub-sensors. One object answers the engine's configuration
 * commands for the channel selected with SRC_CHANNEL. It also generates the port's sample stream
 * for all channels at once. Answer and the stream generator both take m_mutex, since commands
 * change sub-sensor entries that the stream reads. MakeHub and MakeFixedHub build sets of
 * sub-sensors, and InstallHub registers a hub on port 0 of an engine together with its info and
 * port list.
 */
#include "emulator/HubModels.h"

#include "emulator/ModelReplies.h"
#include "emulator/SampleStream.h"

namespace emu
{

namespace
{
const ModelReply refused{true, {}};
const ModelReply done{false, {}};

// Names, captions and units are converted to the sensor's code page; model, limits and table stay
// as given.
SubSensor sub(QByteArray name, QByteArray model, QByteArray min, QByteArray max, QByteArray caption,
              QByteArray units, QByteArray table, QList<double> values, int every)
{
    SubSensor s;
    name = SensorCodePage(name);
    caption = SensorCodePage(caption);
    units = SensorCodePage(units);
    s.name = std::move(name);
    s.model = std::move(model);
    s.min = std::move(min);
    s.max = std::move(max);
    s.caption = std::move(caption);
    s.units = std::move(units);
    s.table = std::move(table);
    s.values = std::move(values);
    s.every = every;
    return s;
}
} // namespace

HubSensor::HubSensor(int channelCount, QMap<int, SubSensor> subs)
    : m_count(channelCount), m_subs(std::move(subs))
{
}

int HubSensor::Channel() const
{
    std::lock_guard lock(m_mutex);
    return m_channel;
}

SubSensor HubSensor::Sub(int channel) const
{
    std::lock_guard lock(m_mutex);
    return m_subs.value(channel);
}

SensorModel HubSensor::Model()
{
    return [this](const QByteArray &command) { return Answer(command); };
}

// A sub-sensor covers Width() channels from its key on; axis receives the offset inside that span.
const SubSensor *HubSensor::Owner(int channel, int *axis) const
{
    for (auto it = m_subs.cbegin(); it != m_subs.cend(); ++it)
        if (channel >= it.key() && channel < it.key() + it->Width()) {
            *axis = channel - it.key();
            return &*it;
        }
    return nullptr;
}

bool HubSensor::Streams(int channel) const
{
    int axis = 0;
    const SubSensor *s = Owner(channel, &axis);
    return s && !s->values.isEmpty();
}

double HubSensor::ValueOf(int channel, qint64 k) const
{
    int axis = 0;
    const SubSensor *s = Owner(channel, &axis);
    if (!s || s->values.isEmpty())
        return 0;
    // Example: values {1.5, -2.5, 3.0, 0.5}, k = 5 and axis 1 give index 1 and -2.5 + 10 = 7.5.
    return s->values[int(k % s->values.size())] + 10.0 * axis;
}

std::optional<ModelReply> HubSensor::Answer(const QByteArray &command)
{
    std::lock_guard lock(m_mutex);
    if (command.startsWith("SRC_CHANNEL=")) {
        const QByteArray value = command.mid(12);
        // "SRC_CHANNEL=?" reports the selection; a number selects a channel only when it lies from
        // 0 up to the channel count minus one.
        if (value == "?")
            return TextAnswer(QByteArray::number(m_channel));
        bool ok = false;
        const int n = value.toInt(&ok);
        if (!ok || n < 0 || n >= m_count)
            return refused;
        m_channel = n;
        return done;
    }
    if (command == "READY=?")
        return LetterAnswer("Y");
    // The hub's own sampling settings: the fixed answers.
    if (command.startsWith("MIN_FREQ") || command.startsWith("MAX_FREQ") || command.startsWith("FREQ"))
        return std::nullopt;
    auto it = m_subs.find(m_channel);
    // Only the first channel of a sub-sensor finds it here; the other channels of a wide
    // sub-sensor are refused like empty ones.
    if (it == m_subs.end())
        return refused; // nothing on this channel answers
    SubSensor &s = *it;
    // This model answers the ACC_ and GYRO_ range keys instead of MIN_VALUE, MAX_VALUE, CAPTION
    // and UNITS.
    const bool sixAxis = s.model == "N383";
    if (command == "NAME=?")
        return s.name.isEmpty() ? refused : TextAnswer(s.name);
    if (command == "HW_NAME=?")
        return s.model.isEmpty() ? refused : TextAnswer(s.model);
    if (command == "ADC_REF")
        return TextAnswer("3.3");
    if (command == "ADC_DROP")
        return TextAnswer("4096");
    if (command == "TABLE=?")
        return s.table.isEmpty() ? refused : LetterAnswer(s.table);
    if (command == "MODE=?")
        return LetterAnswer(s.mode);
    // MODE= takes any value, while TABLE= only replaces a table the sub-sensor already has.
    if (command.startsWith("MODE=")) {
        s.mode = command.mid(5);
        return done;
    }
    if (command.startsWith("TABLE=")) {
        if (s.table.isEmpty())
            return refused;
        s.table = command.mid(6);
        return done;
    }
    if (!sixAxis) {
        if (command == "MIN_VALUE=?")
            return TextAnswer(s.min);
        if (command == "MAX_VALUE=?")
            return TextAnswer(s.max);
        if (command == "CAPTION=?")
            return TextAnswer(s.caption);
        if (command == "UNITS=?")
            return TextAnswer(s.units);
    } else {
        if (command == "ACC_MIN_VALUE=?")
            return TextAnswer(s.accMin);
        if (command == "ACC_MAX_VALUE=?")
            return TextAnswer(s.accMax);
        if (command == "GYRO_MIN_VALUE=?")
            return TextAnswer(s.gyroMin);
        if (command == "GYRO_MAX_VALUE=?")
            return TextAnswer(s.gyroMax);
    }
    // ZERO only counts how often it was sent.
    if (command == "ZERO") {
        ++s.zeroCount;
        return done;
    }
    const qsizetype eq = command.indexOf('=');
    if (eq > 0) {
        const QByteArray key = command.left(eq);
        const QByteArray value = command.mid(eq + 1);
        // Only keys the sub-sensor was built with are read or written. Example: R687 knows
        // "VOLTAGE", so "VOLTAGE=?" answers "D", while an unknown key is refused.
        if (s.settings.contains(key)) {
            if (value == "?")
                return LetterAnswer(s.settings.value(key));
            s.settings[key] = value;
            return done;
        }
    }
    return refused;
}

PortStream HubSensor::Stream(qint64 periodUs, int decimals) const
{
    PortStream stream;
    stream.kind = PortStream::Kind::PackedDecimal;
    stream.periodUs = periodUs;
    stream.decimals = decimals;
    stream.channels = m_count;
    // Sample counters per channel live in the generator, which the stream calls in order of
    // the period index from every start anew.
    auto counts = std::make_shared<QMap<int, qint64>>();
    stream.generator = [this, counts, decimals](qint64 index, QByteArray &bytes,
                                                QList<QPair<int, double>> &samples) {
        // Index 0 is the first period after a start, so each start replays every channel's values
        // from the beginning.
        if (index == 0)
            counts->clear();
        std::lock_guard lock(m_mutex);
        for (auto it = m_subs.cbegin(); it != m_subs.cend(); ++it) {
            // A sub-sensor with every = 2 sends on periods 0, 2, 4 and so on, and its counters
            // advance only then.
            if (it->values.isEmpty() || index % it->every != 0)
                continue;
            for (int axis = 0; axis < it->Width(); ++axis) {
                const int channel = it.key() + axis;
                // Channels past the hub's count are dropped, even when a sub-sensor is wider.
                if (channel >= m_count)
                    break;
                const qint64 k = (*counts)[channel]++;
                const double value = it->values[int(k % it->values.size())] + 10.0 * axis;
                double decoded = 0;
                // Each sample is a marker (0xD0 plus the channel) and the packed value; samples
                // keeps the value the bytes decode to, which is what Sent returns.
                bytes += char(0xD0 + channel);
                bytes += EncodePackedDecimal(value, decimals, true, &decoded);
                samples.append({channel, decoded});
            }
        }
    };
    return stream;
}

std::shared_ptr<HubSensor> MakeHub(int ports, int n383Channel)
{
    QMap<int, SubSensor> subs;
    SubSensor r687 = sub("Напряжение", "R687", "-5", "5", "U", "В", "B", {1.5, -2.5, 3.0, 0.5}, 1);
    r687.settings["VOLTAGE"] = "D";
    subs.insert(0, r687);
    if (ports > 1) {
        SubSensor g881 = sub("Освещенность", "G881", "0", "100000", "E", "лк", "U", {1000, 10, 0, 100000}, 2);
        g881.settings["RANGE"] = "2";
        subs.insert(1, g881);
    }
    if (ports > 2) {
        SubSensor d147 = sub("Расстояние", "D147", "0", "200", "L", "см", "", {50, 100, 150}, 3);
        d147.settings["SCOPE"] = "1";
        subs.insert(2, d147);
    }
    // The hub has ports + 5 channels, so an N383 outside them is not added, and inside them it
    // replaces any sub-sensor at that key. Example: MakeHub(3, 1) puts N383 in place of G881 on
    // channel 1.
    if (n383Channel >= 0 && n383Channel < ports + 5) {
        SubSensor n383 = sub("Акселерометр", "N383", "", "", "", "", "", {1.0, 2.0}, 2);
        n383.settings["ACC_RANGE"] = "1";
        n383.settings["GYRO_RANGE"] = "2";
        subs.insert(n383Channel, n383);
    }
    return std::make_shared<HubSensor>(ports + 5, subs);
}

std::shared_ptr<HubSensor> MakeFixedHub(const QByteArray &model)
{
    QMap<int, SubSensor> subs;
    // L347 adds a channel after the first, shifting the others by one, so c ends at 5 instead of
    // 4.
    const bool full = model == "L347";
    int c = 0;
    // Fixed-hub sub-sensors have no name or model, so NAME=? and HW_NAME=? are refused on them.
    subs.insert(c++, sub({}, {}, "-20", "110", "t", "°С", "B", {20.5, 21.0, 21.5}, 1));
    if (full)
        subs.insert(c++, sub({}, {}, "0", "200", "P", "кПа", "B", {101.3, 100}, 1));
    subs.insert(c++, sub({}, {}, "0", "12", "pH", "", "U", {7.0, 6.5}, 1));
    subs.insert(c++, sub({}, {}, "0", "200000", "E", "лк", "", {1000, 0}, 1));
    subs.insert(c++, sub({}, {}, "0", "100", "H", "%", "B", {45.0, 50.0}, 1));
    return std::make_shared<HubSensor>(c, subs);
}

void InstallHub(SensorEmulator &engine, const QByteArray &code, const std::shared_ptr<HubSensor> &hub,
                int ports, qint64 periodUs)
{
    InfoFields info;
    info.name = code;
    info.ports = QByteArray::number(ports);
    engine.SetInfo(info);
    QList<PortConfig> list;
    for (int p = 0; p < ports; ++p)
        list.append(p == 0 ? PortConfig::Sensor(code, "00000100") : PortConfig::Empty());
    engine.SetPorts(list);
    engine.SetSensorModel(0, hub->Model());
    // The stream and the model share one hub object, so commands and samples work on the same
    // sub-sensors.
    engine.SetPortStream(0, hub->Stream(periodUs));
}

} // namespace emu
