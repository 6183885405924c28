/*
 * Turns dialog settings into an ordered command plan for the two oscilloscope families. Both plans
 * start with the channel, period and packet-size commands from Sweep and end with the trigger
 * commands from Trigger. The voltage plan puts its coupling and gain commands between them. Checks
 * throw through Refuse before a plan is returned, so a refused set-up produces no plan.
 */
#include "sensors/scopes/ScopeSetup.h"

#include "core/Functions.h"
#include "platform/NumberFormat.h"
#include "platform/StringTable.h"
#include "sensors/scopes/ScopeConversions.h"
#include "sensors/scopes/ScopeSweep.h"

#include <stdexcept>

namespace
{

[[noreturn]] void Refuse(const QString &text)
{
    throw std::runtime_error(text.toStdString());
}

int ChannelMask(const ScopeSettings &s)
{
    // Bit 0 is channel 0 and bit 1 is channel 1: both on give 3, neither gives 0.
    return (s.channel[0] ? 1 : 0) + (s.channel[1] ? 2 : 0);
}

// Commands both families share up to the trigger: channels, period, sweep length.
ScopeSetupPlan Sweep(const ScopeSettings &s)
{
    ScopeSetupPlan plan;
    const SweepChoice sweep = ChooseSweep(s.sweep, s.sweepText, s.channel[0] && s.channel[1], s.mode);
    plan.period = sweep.period;
    plan.packetSize = sweep.PacketSize();
    // The automatic mode keeps no history. Otherwise position 3 with a perDivision of 50 gives
    // 150.
    plan.historySize = s.mode == 0 ? 0 : s.startPosition * sweep.perDivision;
    // The typed level is kept as it is here; each planner replaces it when the trigger level is
    // used.
    plan.levelText = s.level;
    plan.commands.push_back({QStringLiteral("CHANNELS=") + QString::number(ChannelMask(s)), 0});
    plan.commands.push_back({QStringLiteral("FREQ=") + QString::number(plan.period), 0});
    plan.commands.push_back({QStringLiteral("PACKET_SIZE=") + QString::number(plan.packetSize), 0});
    return plan;
}

void Trigger(const ScopeSettings &s, ScopeSetupPlan &plan, const QString &levelCode)
{
    // The automatic mode names no trigger channel, sends a history of zero and ignores the level
    // code.
    if (s.mode == 0) {
        plan.commands.push_back({QStringLiteral("START_CHANNEL=N"), 0});
        plan.commands.push_back({QStringLiteral("HISTORY_SIZE=0"), 0});
        return;
    }
    plan.commands.push_back({QStringLiteral("HISTORY_SIZE=") + QString::number(plan.historySize), 0});
    plan.commands.push_back({QStringLiteral("START_CHANNEL=") + QString::number(s.startChannel), 0});
    plan.commands.push_back(
        {s.direction == 0 ? QStringLiteral("DIRECTION=U") : QStringLiteral("DIRECTION=D"), 0});
    plan.commands.push_back({QStringLiteral("START_LEVEL=") + levelCode, 0});
}

} // namespace

ScopeSetupPlan PlanTwoChannelSetup(const ScopeSettings &s)
{
    ScopeSetupPlan plan = Sweep(s);
    bool isInteger = false;
    // Text that is no integer becomes 2048. In the automatic mode even an out-of-range integer
    // passes, because it is never sent and the box keeps the typed text.
    int level = s.level.trimmed().toInt(&isInteger);
    if (!isInteger)
        level = 2048;
    if (s.mode != 0 && (level < 0 || level > 4095))
        Refuse(QStringLiteral("Уровень запуска должен быть целым числом от 0 до 4095."));
    if (s.mode != 0)
        plan.levelText = QString::number(level);
    Trigger(s, plan, QString::number(level));
    return plan;
}

ScopeSetupPlan PlanVoltageSetup(const ScopeSettings &s)
{
    ScopeSetupPlan plan = Sweep(s);
    for (int channel = 0; channel < 2; ++channel) {
        const QString n = QString::number(channel);
        // A coupling of -1 sends no CHANNEL command for that channel, and an invalid gain item
        // likewise sends no GAIN command.
        if (s.coupling[size_t(channel)] == 0)
            plan.commands.push_back({QStringLiteral("CHANNEL") + n + QStringLiteral("=D"), 0});
        else if (s.coupling[size_t(channel)] == 1)
            plan.commands.push_back({QStringLiteral("CHANNEL") + n + QStringLiteral("=A"), 0});
    }
    const auto gains = ScopeGains();
    for (int channel = 0; channel < 2; ++channel) {
        const int item = s.gain[size_t(channel)];
        if (item >= 0 && item < int(gains.size()))
            plan.commands.push_back({QStringLiteral("GAIN") + QString::number(channel) + QLatin1Char('=') +
                                         QString::number(gains[size_t(item)].code),
                                     0});
    }
    QString code;
    if (s.mode != 0) {
        // The trigger channel's range converts the level, and any startChannel other than 0 uses
        // channel 1.
        const int gainItem = s.gain[s.startChannel == 0 ? 0 : 1];
        if (gainItem < 0 || gainItem >= int(gains.size()))
            Refuse(QStringLiteral("Выберите чувствительность канала запуска."));
        // The decimal separator is normalised before parsing, and the typed text still sets how
        // many decimals are shown back.
        const QString typed = FixDecimalSeparator(s.level.trimmed());
        double volts = 0;
        if (!TryStrToFloatLocal(typed, volts))
            Refuse(LoadStr(1010));
        const double range = gains[size_t(gainItem)].range;
        // The level is truncated to a code and converted back, so the box shows what the sensor
        // uses. With a range of 5 and 1.23 typed, 6.23 × 409.5 gives code 2551, whose 1.2295 V
        // shows as 1.23.
        const int levelCode = VoltsToCode(range, volts);
        plan.levelText = TriggerLevelText(CodeToVolts(range, levelCode), typed, DecimalSeparator());
        code = QString::number(levelCode);
    }
    // In the automatic mode Trigger ignores the code.
    Trigger(s, plan, code);
    return plan;
}
