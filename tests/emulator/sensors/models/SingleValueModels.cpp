/*
 * Emulates sensors that answer from a small mutex-guarded store: named settings that "KEY=?" reads
 * and "KEY=v" changes, fixed texts for whole commands, refused commands and a list of range pairs.
 * Tests configure a StatefulSensor through Define, SetText, Refuse and SetRanges, then attach it
 * to a port with InstallModel. Each command goes through Answer, which logs it and then tries
 * refusals, fixed texts, MINMAX, the active range's limits and the settings, in that order. Shaped
 * turns a setting into reply bytes according to its Shape. A std::nullopt from Answer leaves the
 * command to the emulator's own answers.
 */
#include "emulator/sensors/models/SingleValueModels.h"

namespace emu
{

namespace
{
// Width of every text reply: TextReply cuts the text to this many bytes and passes it as the area
// size.
constexpr int TextArea = 39;

// Never a refusal; a text longer than 39 bytes is cut, so it cannot overrun the area.
ModelReply TextReply(const QByteArray &text)
{
    return {false, SensorEmulator::ConnectAnswer(text.left(TextArea), TextArea)};
}
} // namespace

void StatefulSensor::Define(const QByteArray &key, const QByteArray &value, Shape shape,
                            const QSet<QByteArray> &accepted, bool echo)
{
    // An empty set leaves accepts empty, which Answer treats as taking any value. The lambda holds
    // its own copy of the set, so later changes to the caller's set have no effect.
    Accepts accepts;
    if (!accepted.isEmpty())
        accepts = [accepted](const QByteArray &v) { return accepted.contains(v); };
    Define(key, value, shape, std::move(accepts), echo);
}

void StatefulSensor::Define(const QByteArray &key, const QByteArray &value, Shape shape, Accepts accepts,
                            bool echo)
{
    std::lock_guard lock(m_mutex);
    // Redefining a key replaces the whole setting, including the value it currently holds.
    m_settings[key] = Setting{value, shape, std::move(accepts), echo};
}

void StatefulSensor::SetValue(const QByteArray &key, const QByteArray &value)
{
    std::lock_guard lock(m_mutex);
    // operator[] inserts a default Text setting (no test, no echo) for an undefined key, so from
    // then on "KEY=?" is answered for it.
    m_settings[key].value = value;
}

QByteArray StatefulSensor::Value(const QByteArray &key) const
{
    std::lock_guard lock(m_mutex);
    // An unknown key yields an empty array and, unlike SetValue, nothing is inserted.
    return m_settings.value(key).value;
}

void StatefulSensor::SetText(const QByteArray &command, const QByteArray &text)
{
    std::lock_guard lock(m_mutex);
    m_texts[command] = text;
}

void StatefulSensor::Refuse(const QByteArray &command)
{
    std::lock_guard lock(m_mutex);
    // A refused command gets the refusal flag before fixed texts or settings are looked at; Accept
    // undoes this.
    m_refused.insert(command);
}

void StatefulSensor::Accept(const QByteArray &command)
{
    std::lock_guard lock(m_mutex);
    m_refused.remove(command);
}

void StatefulSensor::SetRanges(const QList<QByteArray> &pairs, bool neverRefuses)
{
    std::lock_guard lock(m_mutex);
    // neverRefuses only affects MINMAX indexes past the end of the list.
    m_ranges = pairs;
    m_neverRefuses = neverRefuses;
}

QList<QByteArray> StatefulSensor::Commands() const
{
    std::lock_guard lock(m_mutex);
    return m_commands;
}

void StatefulSensor::ClearCommands()
{
    std::lock_guard lock(m_mutex);
    m_commands.clear();
}

SensorModel StatefulSensor::Model()
{
    // Captures the raw this, so the sensor must outlive the returned model; InstallModel keeps it
    // alive with a shared_ptr.
    return [this](const QByteArray &command) { return Answer(command); };
}

QByteArray StatefulSensor::Shaped(const Setting &setting)
{
    // Letter sends the first byte of the value. Number sends one byte holding the integer of the
    // text, so "2" becomes the byte 2, not the character '2', and non-numeric text gives byte 0.
    // Text falls through to the 39-byte area.
    switch (setting.shape) {
    case Shape::Letter:
        return SensorEmulator::ConnectAnswer(setting.value.left(1), 1);
    case Shape::Number:
        return SensorEmulator::ConnectAnswer(QByteArray(1, char(setting.value.toInt())), 1);
    case Shape::Text:
        break;
    }
    return TextReply(setting.value).answer;
}

std::optional<ModelReply> StatefulSensor::Answer(const QByteArray &command)
{
    std::lock_guard lock(m_mutex);
    // The command is logged before any check, so refused commands and those left to the emulator
    // also appear in Commands.
    m_commands.append(command);
    if (m_refused.contains(command))
        return ModelReply{true, {}};
    if (const auto text = m_texts.constFind(command); text != m_texts.constEnd())
        return TextReply(text.value());
    // "MINMAX=" and "MINMAX " are both 7 bytes long, so mid(7) is the index in either form.
    if (command.startsWith("MINMAX=") || command.startsWith("MINMAX ")) {
        bool number = false;
        const int index = command.mid(7).toInt(&number);
        // A non-numeric or negative index, or an empty list, is refused even when neverRefuses is
        // set. With pairs {"0,10","0,100"}, "MINMAX=1" answers "0,100"; "MINMAX=5" also answers
        // "0,100", but only with neverRefuses.
        if (!number || index < 0 || m_ranges.isEmpty())
            return ModelReply{true, {}};
        if (index < m_ranges.size())
            return TextReply(m_ranges[index]);
        return m_neverRefuses ? std::optional(TextReply(m_ranges.last()))
                              : std::optional(ModelReply{true, {}});
    }
    // contains is checked first, so the operator[] below never inserts RANGE. Without ranges or
    // RANGE these queries fall through to the setting lookup.
    if ((command == "MIN_VALUE=?" || command == "MAX_VALUE=?") && !m_ranges.isEmpty() &&
        m_settings.contains("RANGE")) {
        const int active = m_settings["RANGE"].value.toInt();
        // With RANGE "1" and pairs {"0,10","0,100"}, MIN gives "0" and MAX gives "100". A pair
        // without a comma gives an empty maximum. An active index outside the list falls through.
        if (active >= 0 && active < m_ranges.size()) {
            const QList<QByteArray> limits = m_ranges[active].split(',');
            return TextReply(command == "MIN_VALUE=?" ? limits.value(0) : limits.value(1));
        }
    }
    const qsizetype equals = command.indexOf('=');
    // Commands without '=' are not setting commands and go to the emulator.
    if (equals < 0)
        return std::nullopt;
    const QByteArray key = command.left(equals), value = command.mid(equals + 1);
    const auto setting = m_settings.find(key);
    if (setting == m_settings.end())
        return std::nullopt;
    // A query returns the current value in its shape and does not run the accept test.
    if (value == "?")
        return ModelReply{false, Shaped(*setting)};
    // A value is taken when there is no test or the test passes. With echo, G547's "MEASURE=X" is
    // answered with its held "N" as one byte. Without echo the reply is an empty acknowledgement
    // or a refusal.
    const bool taken = !setting->accepts || setting->accepts(value);
    if (taken)
        setting->value = value;
    if (setting->echo)
        return ModelReply{false, Shaped(*setting)};
    return taken ? ModelReply{false, {}} : ModelReply{true, {}};
}

std::shared_ptr<StatefulSensor> MakeS347()
{
    // ZERO, DIAMETER=, UP and DOWN are acknowledged; the diameter is kept.
    auto sensor = std::make_shared<StatefulSensor>();
    // ZERO, UP and DOWN contain no '=', so Answer returns nullopt for them and the emulator
    // answers.
    sensor->Define("DIAMETER", "10", StatefulSensor::Shape::Text);
    return sensor;
}

std::shared_ptr<StatefulSensor> MakeG547()
{
    using S = StatefulSensor::Shape;
    auto sensor = std::make_shared<StatefulSensor>();
    sensor->Define("MEASURE", "N", S::Letter, {"N", "R"}, true);
    sensor->Define("TYPE", "S", S::Letter, {"S", "T"}, true);
    return sensor;
}

std::shared_ptr<StatefulSensor> MakeS547()
{
    auto sensor = std::make_shared<StatefulSensor>();
    sensor->Define("READY", "Y", StatefulSensor::Shape::Letter);
    // The four keys each start at "100" with no test.
    for (const char *key : {"LIMIT", "STEPS", "HALL", "SPEED"})
        sensor->Define(key, "100", StatefulSensor::Shape::Text);
    return sensor;
}

std::shared_ptr<StatefulSensor> MakeRangeSensor(const QList<QByteArray> &ranges, int active)
{
    auto sensor = std::make_shared<StatefulSensor>();
    // RANGE accepts only the decimal indexes of the list. For example, three ranges accept "0" to
    // "2", and "RANGE=3" is refused. Queries answer as a Number byte.
    QSet<QByteArray> indexes;
    for (int i = 0; i < ranges.size(); ++i)
        indexes.insert(QByteArray::number(i));
    sensor->Define("RANGE", QByteArray::number(active), StatefulSensor::Shape::Number, indexes);
    sensor->SetRanges(ranges);
    return sensor;
}

std::shared_ptr<StatefulSensor> MakeW741()
{
    auto sensor = std::make_shared<StatefulSensor>();
    sensor->Define("POWER", "40", StatefulSensor::Shape::Text);
    sensor->Define("TIME", "10", StatefulSensor::Shape::Text);
    return sensor;
}

std::shared_ptr<StatefulSensor> MakeH888()
{
    auto sensor = std::make_shared<StatefulSensor>();
    sensor->SetText("ADC_REF", "3.3");
    sensor->SetText("ADC_DROP", "4096");
    return sensor;
}

std::shared_ptr<StatefulSensor> MakeHubChannel(const QByteArray &mode)
{
    auto sensor = MakeH888();
    // MODE keeps only "L" or "A"; other values are refused, and sets are not echoed.
    sensor->Define("MODE", mode, StatefulSensor::Shape::Letter, {"L", "A"});
    return sensor;
}

void InstallModel(SensorEmulator &engine, int port, const std::shared_ptr<StatefulSensor> &model)
{
    // The lambda owns a shared_ptr, so the model lives as long as the hook. Each call builds a
    // fresh Model() lambda around the same sensor.
    engine.SetSensorModel(port, [model](const QByteArray &command) { return model->Model()(command); });
}

} // namespace emu
