#pragma once
// Emulated optical, turbidity and heater sensors: the readiness answers to "READY=?" given
// by a script (a list of answers in turn, then one answer for ever; an answer may be a
// letter, a refusal or no answer at all), the set-up request BALANCE, the light source
// LED_SELECT and the heater settings HEAT_MODE and TEMP_LIM, TEMP_LOW, TEMP_HIGH.
#include "emulator/sensors/models/SingleValueModels.h"

namespace emu
{

struct ReadyAnswer {
    enum class Kind { Letter, Refused, Silent };
    Kind kind = Kind::Letter;
    QByteArray letter;
    static ReadyAnswer Say(const QByteArray &letter) { return {Kind::Letter, letter}; }
    static ReadyAnswer Refuse() { return {Kind::Refused, {}}; }
    static ReadyAnswer Silence() { return {Kind::Silent, {}}; }
};

class ScriptedSensor
{
public:
    explicit ScriptedSensor(std::shared_ptr<StatefulSensor> settings);

    // READY=? answers `first` in turn, then `then` for every further query.
    void ScriptReady(const QList<ReadyAnswer> &first, const ReadyAnswer &then);
    int ReadyQueries() const;
    int BalanceRequests() const;
    StatefulSensor &Settings() { return *m_settings; }
    SensorModel Model();

private:
    std::optional<ModelReply> Answer(const QByteArray &command);

    std::shared_ptr<StatefulSensor> m_settings;
    mutable std::mutex m_mutex;
    QList<ReadyAnswer> m_script;
    ReadyAnswer m_then = ReadyAnswer::Say("Y");
    int m_readyQueries = 0;
    int m_balances = 0;
};

// A calibrated optical sensor with LED_SELECT (0, 1 or 2); ready ("Y") unless scripted.
std::shared_ptr<ScriptedSensor> MakeOpticalSensor(const QByteArray &led = "0");
// The turbidity sensor of the first generation: BALANCE; READY=? answers "2" unless scripted.
std::shared_ptr<ScriptedSensor> MakeTurbiditySensor();
// The heater: HEAT_MODE (0 or 1) and the three temperatures, kept as sent.
std::shared_ptr<StatefulSensor> MakeHeaterSensor(const QByteArray &mode, const QByteArray &held,
                                                 const QByteArray &low, const QByteArray &high);

} // namespace emu
