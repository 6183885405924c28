/*
 * Emulates a sensor with a list of per-channel records and a selected channel index, both guarded
 * by one mutex. Answer handles the channel key first, as a query or a switch. It then answers
 * range, mode, table, caption, units and readiness from the selected record, and lets MODE= and
 * TABLE= overwrite it. Commands it does not know return no reply. MakeTwoChannelSensor chooses the
 * records by the model code's prefix.
 */
#include "emulator/sensors/twochannel/TwoChannelModels.h"

#include "emulator/ModelReplies.h"

namespace emu
{

TwoChannelSensor::TwoChannelSensor(QByteArray channelKey, QList<TwoChannelRecord> channels)
    : m_key(std::move(channelKey)), m_channels(std::move(channels))
{
}

int TwoChannelSensor::Channel() const
{
    std::lock_guard lock(m_mutex);
    return m_channel;
}

TwoChannelRecord TwoChannelSensor::Record(int channel) const
{
    std::lock_guard lock(m_mutex);
    // An out-of-range channel yields a default record: "0".."100", L, B.
    return m_channels.value(channel);
}

SensorModel TwoChannelSensor::Model()
{
    return [this](const QByteArray &command) { return Answer(command); };
}

std::optional<ModelReply> TwoChannelSensor::Answer(const QByteArray &command)
{
    std::lock_guard lock(m_mutex);
    // For "SRC_CHANNEL=1" the value is "1". "SRC_CHANNEL=2" on a two-channel sensor is refused and
    // the selection stays.
    if (command.startsWith(m_key + '=')) {
        const QByteArray value = command.mid(m_key.size() + 1);
        if (value == "?")
            return TextAnswer(QByteArray::number(m_channel));
        bool ok = false;
        const int n = value.toInt(&ok);
        if (!ok || n < 0 || n >= m_channels.size())
            return ModelReply{true, {}};
        m_channel = n;
        return ModelReply{false, {}};
    }
    // m_channel is only ever set to an index checked against the list size, so this reference is
    // the selected record.
    TwoChannelRecord &r = m_channels[m_channel];
    // ADC_REF and ADC_DROP answer the same on every channel.
    if (command == "ADC_REF")
        return TextAnswer("3.3");
    if (command == "ADC_DROP")
        return TextAnswer("4096");
    if (command == "MIN_VALUE=?")
        return TextAnswer(r.min);
    if (command == "MAX_VALUE=?")
        return TextAnswer(r.max);
    if (command == "MODE=?")
        return LetterAnswer(r.mode);
    if (command == "TABLE=?")
        return LetterAnswer(r.table);
    if (command == "CAPTION=?")
        return TextAnswer(r.caption);
    if (command == "UNITS=?")
        return TextAnswer(r.units);
    if (command == "READY=?")
        return Ready.isEmpty() ? ModelReply{true, {}} : LetterAnswer(Ready);
    // The "MODE=?" query is matched above, so only settings reach here. The value is stored
    // without checks.
    if (command.startsWith("MODE=")) {
        r.mode = command.mid(5);
        return ModelReply{false, {}};
    }
    if (command.startsWith("TABLE=")) {
        r.table = command.mid(6);
        return ModelReply{false, {}};
    }
    // No reply leaves the command to the caller, for example a wrapping model.
    return std::nullopt;
}

std::shared_ptr<TwoChannelSensor> MakeTwoChannelSensor(const QByteArray &model)
{
    // Codes starting with "V6" get "0".."250" L and "-20".."110" S. Every other code gets
    // "-500".."500" and "0".."40".
    if (model.startsWith("V6"))
        return std::make_shared<TwoChannelSensor>(
            "SRC_CHANNEL",
            QList<TwoChannelRecord>{{"0", "250", "L", "B", {}, {}}, {"-20", "110", "S", "B", {}, {}}});
    return std::make_shared<TwoChannelSensor>(
        "SRC_CHANNEL",
        QList<TwoChannelRecord>{{"-500", "500", "L", "B", {}, {}}, {"0", "40", "L", "B", {}, {}}});
}

} // namespace emu
