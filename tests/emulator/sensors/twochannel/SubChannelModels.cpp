/*
 * Layers per-channel extras over a TwoChannelSensor. Answer counts BALANCE first. It then tries
 * the gain or voltage commands of the channel the base has selected, and passes everything else to
 * the base model it stored at construction. The extras and the balance count share m_mutex. The
 * selected channel lives in the base under the base's own mutex. MakeSubChannelSensor returns an
 * empty pointer for an unknown model code.
 */
#include "emulator/sensors/twochannel/SubChannelModels.h"

#include "emulator/ModelReplies.h"

namespace emu
{

namespace
{
// Every record built here starts in mode L with table B. Caption and units pass through
// SensorCodePage.
TwoChannelRecord record(const char *min, const char *max, const char *caption, const char *units)
{
    return {min, max, "L", "B", SensorCodePage(caption), SensorCodePage(units)};
}
} // namespace

SubChannelSensor::SubChannelSensor(QByteArray channelKey, QList<TwoChannelRecord> channels,
                                   QList<SubChannelExtras> extras)
    : m_base(std::move(channelKey), std::move(channels)), m_extras(std::move(extras))
{
    // The stored model captures m_base, so forwarding reuses it without building a new one per
    // command.
    m_baseModel = m_base.Model();
}

SubChannelExtras SubChannelSensor::Extras(int channel) const
{
    std::lock_guard lock(m_mutex);
    // A channel beyond the extras list yields default extras: no gain ranges and an empty voltage.
    return m_extras.value(channel);
}

void SubChannelSensor::SetGainReply(int channel, const QByteArray &reply)
{
    std::lock_guard lock(m_mutex);
    // An out-of-range channel is ignored without error.
    if (channel >= 0 && channel < m_extras.size())
        m_extras[channel].gainReply = reply;
}

int SubChannelSensor::Balances() const
{
    std::lock_guard lock(m_mutex);
    return m_balances;
}

SensorModel SubChannelSensor::Model()
{
    // The model captures this, so the sensor must outlive every copy of the model.
    return [this](const QByteArray &command) { return Answer(command); };
}

std::optional<ModelReply> SubChannelSensor::Answer(const QByteArray &command)
{
    // The channel is read before m_mutex is taken, so the base's mutex is never held while waiting
    // for ours.
    const int channel = m_base.Channel();
    std::lock_guard lock(m_mutex);
    // BALANCE is counted on any channel, answered with an empty acceptance and never forwarded.
    if (command == "BALANCE") {
        ++m_balances;
        return ModelReply{false, {}};
    }
    // Channels without extras go straight to the base. This covers every channel of PD41, S147 and
    // D341.
    if (channel < m_extras.size()) {
        SubChannelExtras &e = m_extras[channel];
        if (!e.gainRanges.isEmpty()) {
            // A reply set through SetGainReply replaces the plain gain number.
            if (command == "GAIN=?")
                return LetterAnswer(e.gainReply.isEmpty() ? QByteArray::number(e.gain) : e.gainReply);
            if (command.startsWith("GAIN=")) {
                bool ok = false;
                // For "GAIN=3", mid(5) gives "3". "GAIN=5" with five ranges, or a non-number, is
                // refused and the gain stays as it was.
                const int gain = command.mid(5).toInt(&ok);
                if (!ok || gain < 0 || gain >= e.gainRanges.size())
                    return ModelReply{true, {}};
                e.gain = gain;
                return ModelReply{false, {}};
            }
            // The range follows the gain in force. R561 channel 0 starts at gain 1, which gives
            // "-3".."3", the same as its record.
            if (command == "MIN_VALUE=?")
                return TextAnswer(e.gainRanges[e.gain].first);
            if (command == "MAX_VALUE=?")
                return TextAnswer(e.gainRanges[e.gain].second);
        }
        if (!e.voltage.isEmpty()) {
            if (command == "VOLTAGE=?")
                return LetterAnswer(e.voltage);
            // Any other VOLTAGE value falls through to the base model.
            if (command == "VOLTAGE=D" || command == "VOLTAGE=A") {
                // mid(8) skips "VOLTAGE=", leaving "D" or "A".
                e.voltage = command.mid(8);
                return ModelReply{false, {}};
            }
            // In D the range queries fall through to the base record. In A, R629 channel 0 answers
            // "0".."250".
            if (e.voltage == "A" && command == "MIN_VALUE=?")
                return TextAnswer(e.alternatingRange.first);
            if (e.voltage == "A" && command == "MAX_VALUE=?")
                return TextAnswer(e.alternatingRange.second);
        }
    }
    return m_baseModel(command);
}

std::shared_ptr<SubChannelSensor> MakeSubChannelSensor(const QByteArray &model)
{
    if (model == "PD41")
        return std::make_shared<SubChannelSensor>(
            "SRC_CHANNEL",
            QList<TwoChannelRecord>{record("-500", "500", "F", "Н"), record("0", "40", "X", "мм")},
            QList<SubChannelExtras>{});
    // Each channel has five gain ranges. Channel 0 starts at gain 1 and channel 1 at gain 2,
    // matching their records' ranges.
    if (model == "R561") {
        const QList<QPair<QByteArray, QByteArray>> current = {
            {"-1", "1"}, {"-3", "3"}, {"-10", "10"}, {"-30", "30"}, {"-100", "100"}};
        const QList<QPair<QByteArray, QByteArray>> voltage = {
            {"-1", "1"}, {"-2", "2"}, {"-5", "5"}, {"-10", "10"}, {"-20", "20"}};
        return std::make_shared<SubChannelSensor>(
            "SUB_CHANNEL",
            QList<TwoChannelRecord>{record("-3", "3", "Ток", "мкА"), record("-5", "5", "Напряжение", "В")},
            QList<SubChannelExtras>{{current, 1, {}, {}, {}}, {voltage, 2, {}, {}, {}}});
    }
    if (model == "D341" || model == "R629") {
        QList<SubChannelExtras> extras;
        // D341 and R629 share the records. Only R629 gets voltage extras, both starting at D.
        if (model == "R629")
            extras = {{{}, 0, {}, "D", {"0", "250"}}, {{}, 0, {}, "D", {"0", "120"}}};
        return std::make_shared<SubChannelSensor>(
            "SUBCHANNEL",
            QList<TwoChannelRecord>{record("0", "100", "U", "В"), record("-50", "50", "U", "В")}, extras);
    }
    if (model == "S147")
        return std::make_shared<SubChannelSensor>(
            "SUB_CHANNEL",
            QList<TwoChannelRecord>{
                record("-40", "50", "Температура", "°C"), record("0", "100", "Влажность", "%"),
                record("600", "800", "Давление", "мм рт. ст."), record("0", "30", "Скорость ветра", "м/с"),
                record("0", "360", "Направление ветра", "°"), record("0", "50", "Уровень осадков", "мм")},
            QList<SubChannelExtras>{});
    return {};
}

} // namespace emu
