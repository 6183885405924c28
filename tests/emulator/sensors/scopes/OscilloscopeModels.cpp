/*
 * Emulates oscilloscope sensors. A ScopeModel keeps a mutex-guarded map of settings that answers
 * queries and takes "KEY=value" sets. Its Generate method turns the emulator's running sample
 * index into complete sweeps of PACKET_SIZE samples per enabled channel. ScopeSample defines the
 * waveform, so tests can compute expected values independently. InstallScope registers the port,
 * default sensor settings, a command hook and a stream generator on the engine. The hook leaves
 * FREQ= sets to the engine and answers F347's FREQ=? from the engine's period. Generate reads
 * PacketSize and Channels before taking the lock, because both lock the same mutex.
 */
#include "emulator/sensors/scopes/OscilloscopeModels.h"

#include <QtMath>
#include <cmath>

namespace emu
{

namespace
{

bool IsOneOf(const QByteArray &model, std::initializer_list<const char *> codes)
{
    for (const char *code : codes)
        if (model == code)
            return true;
    return false;
}

QByteArray Text(const QByteArray &text)
{
    // Cuts to 39 bytes, then fills the text area.
    return SensorEmulator::ConnectAnswer(text.left(39), 39);
}

QByteArray Char(const QByteArray &one)
{
    return SensorEmulator::ConnectAnswer(one.left(1), 1);
}

} // namespace

double ScopeSample(const QByteArray &model, qint64 sweep, int channel, int j, int n, bool countSweeps)
{
    // Phase runs from 0 to 1 across the sweep; a sweep of one sample uses phase 0 and avoids
    // dividing by zero.
    const double phase = n > 1 ? double(j) / (n - 1) : 0;
    if (model == "F347") {
        // Sample 0 carries the sweep count mod 100. The rest is two sine periods of amplitude 4
        // rounded to hundredths: phase 0.125 gives sin(π/2) = 1, so 4.00.
        if (j == 0 && countSweeps)
            return double(sweep % 100);
        return std::round(200 * 2 * std::sin(2 * M_PI * 2 * phase)) / 100;
    }
    // Mod 4096 keeps the count within the 0–4095 codes the port reports.
    if (j == 0 && countSweeps)
        return double(sweep % 4096);
    // Two sine periods around 2048 with amplitude 1500, so codes stay within 548–3548.
    if (channel == 0)
        return 2048 + std::round(1500 * std::sin(2 * M_PI * 2 * phase));
    // A triangle of three periods on channel 1.
    const double t = std::fmod(3 * phase, 1.0);
    return 2048 + std::round(1200 * (t < 0.5 ? 4 * t - 1 : 3 - 4 * t));
}

ScopeModel::ScopeModel(QByteArray model, const ScopeOptions &options)
    : m_model(std::move(model)), m_options(options)
{
    // Answer only queries or sets keys present here, so this list fixes which settings the model
    // knows.
    m_settings["PACKET_SIZE"] = QByteArray::number(options.packetSize);
    // CHANNELS is a bit mask: 3 enables both channels, 1 only channel 0.
    m_settings["CHANNELS"] = TwoChannels() ? "3" : "1";
    m_settings["HISTORY_SIZE"] = "0";
    m_settings["START_CHANNEL"] = "N";
    m_settings["START_LEVEL"] = "2048";
    m_settings["DIRECTION"] = "U";
    m_settings["LEVEL"] = options.integrating ? "1" : "0";
    m_settings["GAIN0"] = "2";
    m_settings["GAIN1"] = "2";
    m_settings["CHANNEL0"] = "D";
    m_settings["CHANNEL1"] = "D";
    m_settings["SAMPLE"] = "100";
    m_settings["SCOPE"] = "0";
    m_settings["MODE"] = "N";
    m_settings["THRESHOLD"] = "0";
    m_settings["HISTORY"] = "0";
    m_settings["ZERO"] = "2048";
    for (int i = 0; i < 8; ++i) {
        // LIMIT_i is 25/2^i with three decimals: i = 0 gives "25.000" and i = 3 gives "3.125".
        // ADC_i is 4000 + i.
        m_settings["LIMIT_" + QByteArray::number(i)] = QByteArray::number(25.0 / (1 << i), 'f', 3);
        m_settings["ADC_" + QByteArray::number(i)] = QByteArray::number(4000 + i);
    }
}

bool ScopeModel::TwoChannels() const
{
    return IsOneOf(m_model, {"S941", "S981", "S961", "F341", "F541", "R541"});
}

int ScopeModel::PacketSize() const
{
    std::lock_guard lock(m_mutex);
    const int size = m_settings.value("PACKET_SIZE").toInt();
    // A zero, negative or non-numeric PACKET_SIZE counts as 1, so a sweep never has zero samples.
    return size > 0 ? size : 1;
}

int ScopeModel::Channels() const
{
    std::lock_guard lock(m_mutex);
    // The mask is cut to what the model has. A one-channel model with CHANNELS=3 sends channel 0;
    // with CHANNELS=2 it sends nothing.
    const int mask = m_settings.value("CHANNELS").toInt() & (TwoChannels() ? 3 : 1);
    return mask;
}

QByteArray ScopeModel::Setting(const QByteArray &key) const
{
    std::lock_guard lock(m_mutex);
    return m_settings.value(key);
}

std::optional<QByteArray> ScopeModel::Answer(const QByteArray &command)
{
    std::lock_guard lock(m_mutex);
    // Fixed answers come first; these keys are not in the settings map.
    if (command == "MIN_VALUE0=?" || command == "MIN_VALUE1=?")
        return Text("0");
    if (command == "MAX_VALUE0=?" || command == "MAX_VALUE1=?")
        return Text("4095");
    if (command == "ADC_REF")
        return Text("3.3");
    if (command == "ADC_DROP")
        return Text("4096");
    if (m_model == "F347" && command == "FREQ=?")
        return std::nullopt; // the window's FREQ=? goes to the period, padded below
    if (command.startsWith("MINMAX ")) {
        const int range = command.mid(7).toInt();
        // Ranges above 5 answer "None."; range 2 answers "-5.0,5.0", halving 20 per step with one
        // decimal.
        if (range > 5)
            return Text("None.");
        const QByteArray limit = QByteArray::number(20.0 / (1 << range), 'f', 1);
        return Text("-" + limit + "," + limit);
    }
    if (command.endsWith("=?")) {
        const QByteArray key = command.left(command.size() - 2);
        // A query for an unknown key returns nullopt, so the emulator's usual answer applies.
        if (!m_settings.contains(key))
            return std::nullopt;
        const QByteArray value = m_settings.value(key);
        // One-character answers.
        if (IsOneOf(key, {"START_CHANNEL", "DIRECTION", "CHANNELS", "GAIN0", "GAIN1", "CHANNEL0", "CHANNEL1",
                          "SCOPE", "MODE"}))
            return Char(value);
        if (key == "LEVEL")
            return m_options.levelAsByte ? Char(QByteArray(1, char(value.toInt()))) : Char(value);
        return Text(value);
    }
    const qsizetype equals = command.indexOf('=');
    // equals > 0 skips commands that begin with '='. Any value is stored unchecked and
    // acknowledged with an empty answer.
    if (equals > 0) {
        const QByteArray key = command.left(equals);
        if (m_settings.contains(key)) {
            m_settings[key] = command.mid(equals + 1);
            return QByteArray();
        }
    }
    return std::nullopt;
}

void ScopeModel::EmitSweep(qint64 sweep, int channel, int n, QByteArray &bytes,
                           QList<QPair<int, double>> &samples) const
{
    const bool volts = m_model == "F347";
    // Each block starts with 0xD0 OR the channel: 0xD0 for channel 0 and 0xD1 for channel 1.
    bytes.append(char(0xD0 | channel));
    for (int j = 0; j < n; ++j) {
        const double value = ScopeSample(m_model, sweep, channel, j, n, !m_options.plainSweeps);
        double decoded = 0;
        // samples records the value the encoder reports through decoded, not the raw value: volts
        // keep two decimals and codes keep none.
        bytes += EncodePackedDecimal(value, volts ? 2 : 0, true, &decoded);
        samples.append({channel, decoded});
    }
}

void ScopeModel::Generate(qint64 index, QByteArray &bytes, QList<QPair<int, double>> &samples)
{
    // Read before taking m_mutex, since both take it themselves.
    const int n = PacketSize();
    const int mask = Channels();
    std::lock_guard lock(m_mutex);
    // Index 0 restarts counting, so a restarted stream begins again at sweep 0.
    if (index == 0) {
        m_sweepStart = 0;
        m_sweep = 0;
    }
    // With n = 101 and sweepStart 0, indexes 0–99 emit nothing. Index 100 emits sweep 0 and moves
    // sweepStart to 101.
    if (index - m_sweepStart + 1 < n)
        return;
    // The sweep is complete: its channels' blocks go out together.
    if (mask & 1)
        EmitSweep(m_sweep, 0, n, bytes, samples);
    if (mask & 2) {
        // With lagChannel1, channel 1 sends the previous sweep and nothing during sweep 0.
        if (!m_options.lagChannel1)
            EmitSweep(m_sweep, 1, n, bytes, samples);
        else if (m_sweep > 0)
            EmitSweep(m_sweep - 1, 1, n, bytes, samples);
    }
    ++m_sweep;
    m_sweepStart = index + 1;
}

std::shared_ptr<ScopeModel> InstallScope(SensorEmulator &engine, int port, const QByteArray &model,
                                         const ScopeOptions &options)
{
    auto scope = std::make_shared<ScopeModel>(model, options);
    QList<PortConfig> ports = engine.Ports();
    while (ports.size() <= port)
        ports.append(PortConfig::Empty());
    ports[port] = PortConfig::Sensor(model);
    engine.SetPorts(ports);

    SensorSettings sensor;
    sensor.minPeriod = 10;
    sensor.maxPeriod = 100000;
    sensor.period = options.period;
    // F347 reports ±20 in volts; other models report the 0–4095 code range that MIN_VALUE and
    // MAX_VALUE answer.
    sensor.minValue = model == "F347" ? "-20" : "0";
    sensor.maxValue = model == "F347" ? "20" : "4095";
    sensor.caption = model == "F347" ? "U" : "Value";
    sensor.units = model == "F347" ? "B" : "";
    engine.SetSensor(port, sensor);

    // The engine is held by pointer so the hook reads its current period when FREQ=? arrives.
    SensorEmulator *owner = &engine;
    engine.SetSensorModel(port, [scope, port, owner](const QByteArray &command) -> std::optional<ModelReply> {
        // Period settings are the engine's: it keeps the stream's period.
        if (command.startsWith("FREQ=") && command != "FREQ=?")
            return std::nullopt;
        // F347 pads its period to the full 39 characters (the model runs under the
        // emulator's own lock, which the same thread may take again).
        if (command == "FREQ=?" && scope->IsF347())
            return ModelReply{false,
                              Text(QByteArray::number(owner->Sensor(port).period).leftJustified(39, ' '))};
        const std::optional<QByteArray> answer = scope->Answer(command);
        if (!answer)
            return std::nullopt;
        return ModelReply{false, *answer};
    });
    PortStream stream;
    // The stream shares the same scope as the hook, so settings changed by commands shape the next
    // sweeps.
    stream.periodUs = options.period;
    stream.generator = [scope](qint64 index, QByteArray &bytes, QList<QPair<int, double>> &samples) {
        scope->Generate(index, bytes, samples);
    };
    engine.SetPortStream(port, stream);
    return scope;
}

} // namespace emu
