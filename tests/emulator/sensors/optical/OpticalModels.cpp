/*
 * Wraps a StatefulSensor in a ScriptedSensor, which handles "READY=?" and "BALANCE" itself, counts
 * them, and passes every other command to the wrapped settings. READY=? answers come from a queue
 * used up one per query, then from a fixed fallback. The Make functions build preset optical,
 * turbidity and heater sensors on that base, each refusing caption and units queries so the window
 * keeps its own.
 */
#include "emulator/sensors/optical/OpticalModels.h"

#include "emulator/sensors/switches/SwitchModels.h"

namespace emu
{

namespace
{
// These sensors name neither their quantity nor its units: the window's caption stays.
void NamesNothing(StatefulSensor &sensor)
{
    // These exact commands get the refusal flag before any setting is consulted.
    sensor.Refuse("CAPTION=?");
    sensor.Refuse("UNITS=?");
}
} // namespace

// The settings are shared, so Settings() and the creator can change them after wrapping.
ScriptedSensor::ScriptedSensor(std::shared_ptr<StatefulSensor> settings) : m_settings(std::move(settings)) {}

void ScriptedSensor::ScriptReady(const QList<ReadyAnswer> &first, const ReadyAnswer &then)
{
    std::lock_guard lock(m_mutex);
    // Replaces whatever is left of the previous script; the query counters are not reset.
    m_script = first;
    m_then = then;
}

int ScriptedSensor::ReadyQueries() const
{
    std::lock_guard lock(m_mutex);
    return m_readyQueries;
}

int ScriptedSensor::BalanceRequests() const
{
    std::lock_guard lock(m_mutex);
    return m_balances;
}

SensorModel ScriptedSensor::Model()
{
    return [this](const QByteArray &command) { return Answer(command); };
}

std::optional<ModelReply> ScriptedSensor::Answer(const QByteArray &command)
{
    {
        std::lock_guard lock(m_mutex);
        if (command == "READY=?") {
            // Counted even when the answer turns out to be a refusal or silence.
            ++m_readyQueries;
            // takeFirst uses up the script: {Refuse(), Say("N")} with then "Y" gives a refusal,
            // then "N", then "Y" for every later query.
            const ReadyAnswer answer = m_script.isEmpty() ? m_then : m_script.takeFirst();
            switch (answer.kind) {
            case ReadyAnswer::Kind::Refused:
                return ModelReply{true, {}};
            case ReadyAnswer::Kind::Silent:
                // The acknowledgement without the answer byte the host waits for.
                return ModelReply{false, {}};
            case ReadyAnswer::Kind::Letter:
                break;
            }
            return ModelReply{false, SensorEmulator::ConnectAnswer(answer.letter.left(1), 1)};
        }
        if (command == "BALANCE") {
            // BALANCE never reaches the settings, so it is absent from their Commands log.
            ++m_balances;
            return ModelReply{false, {}};
        }
    }
    // The inner block has released this mutex, so the settings take their own lock without this
    // one held.
    return m_settings->Model()(command);
}

std::shared_ptr<ScriptedSensor> MakeOpticalSensor(const QByteArray &led)
{
    auto settings = MakeCalibratedSensor();
    NamesNothing(*settings);
    // LED_SELECT accepts only 0, 1 or 2 and answers in the text area.
    settings->Define("LED_SELECT", led, StatefulSensor::Shape::Text, {"0", "1", "2"});
    return std::make_shared<ScriptedSensor>(settings);
}

std::shared_ptr<ScriptedSensor> MakeTurbiditySensor()
{
    auto settings = std::make_shared<StatefulSensor>();
    NamesNothing(*settings);
    auto sensor = std::make_shared<ScriptedSensor>(settings);
    // Empty script, with "2" replacing the default fallback "Y".
    sensor->ScriptReady({}, ReadyAnswer::Say("2"));
    return sensor;
}

std::shared_ptr<StatefulSensor> MakeHeaterSensor(const QByteArray &mode, const QByteArray &held,
                                                 const QByteArray &low, const QByteArray &high)
{
    auto sensor = MakeCalibratedSensor();
    NamesNothing(*sensor);
    // HEAT_MODE refuses values other than 0 or 1; the three temperatures take any value.
    sensor->Define("HEAT_MODE", mode, StatefulSensor::Shape::Text, {"0", "1"});
    sensor->Define("TEMP_LIM", held, StatefulSensor::Shape::Text);
    sensor->Define("TEMP_LOW", low, StatefulSensor::Shape::Text);
    sensor->Define("TEMP_HIGH", high, StatefulSensor::Shape::Text);
    return sensor;
}

} // namespace emu
