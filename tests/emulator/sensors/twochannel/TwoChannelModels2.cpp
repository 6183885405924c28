/*
 * Adds a channel-digit query and a DS_MODE resolution setting over a TwoChannelSensor, and
 * provides the K347, Y887 and E345 factories. E345Settings carries the same range, caption and
 * units as MakeE345. LaggingPair builds a PortStream whose generator writes one channel-0 sample
 * per period and catches channel 1 up after its lag.
 */
#include "emulator/sensors/twochannel/TwoChannelModels2.h"

#include <algorithm>

namespace emu
{

namespace
{
ModelReply digit(const QByteArray &value)
{
    // Only the first byte is sent as a one-byte answer, so "12" would answer "1".
    return {false, SensorEmulator::ConnectAnswer(value.left(1), 1)};
}
} // namespace

// m_key is declared before m_channels, so it copies the key before the key is moved into the
// wrapped sensor.
ResolutionSensor::ResolutionSensor(QByteArray channelKey, QList<TwoChannelRecord> channels)
    : m_key(channelKey), m_channels(std::move(channelKey), std::move(channels))
{
}

SensorModel ResolutionSensor::Model()
{
    // The wrapped model is taken once and captured by value in the returned model.
    SensorModel channels = m_channels.Model();
    return [this, channels](const QByteArray &command) -> std::optional<ModelReply> {
        // Answered before the base sees it, as one digit instead of the base's text answer.
        // Channel() takes the base's own lock.
        if (command == m_key + "=?")
            return digit(QByteArray::number(m_channels.Channel()));
        // Guards Resolution. The base model is then called with this lock held.
        std::lock_guard lock(m_mutex);
        if (command == "DS_MODE=?")
            return digit(Resolution);
        if (command.startsWith("DS_MODE=")) {
            bool ok = false;
            const int n = command.mid(8).toInt(&ok);
            // "DS_MODE=4" or a non-number is refused and Resolution stays as it was.
            if (!ok || n < 0 || n > 3)
                return ModelReply{true, {}};
            Resolution = QByteArray::number(n);
            return ModelReply{false, {}};
        }
        return channels(command);
    };
}

std::shared_ptr<ResolutionSensor> MakeK347()
{
    return std::make_shared<ResolutionSensor>(
        "SUBCHANNEL",
        QList<TwoChannelRecord>{{"80", "120", "L", "B", {}, {}}, {"-10", "60", "L", "B", {}, {}}});
}

std::shared_ptr<TwoChannelSensor> MakeY887()
{
    return std::make_shared<TwoChannelSensor>(
        "SRC_CHANNEL",
        QList<TwoChannelRecord>{{"700", "800", "L", "B", {}, {}}, {"-5", "5", "S", "B", {}, {}}});
}

std::shared_ptr<TwoChannelSensor> MakeE345()
{
    return std::make_shared<TwoChannelSensor>("SRC_CHANNEL",
                                              QList<TwoChannelRecord>{{"0", "50", "L", "B", "F", "\xcd"}});
}

SensorSettings E345Settings()
{
    SensorSettings settings;
    settings.caption = "F";
    settings.units = "\xcd"; // "Н" in cp1251
    settings.minValue = "0";
    settings.maxValue = "50";
    settings.period = 10000;
    settings.maxPeriod = 1000000;
    return settings;
}

PortStream LaggingPair(qint64 periodUs, int lag, int decimals, std::function<double(int, qint64)> value)
{
    PortStream stream;
    stream.periodUs = periodUs;
    stream.channels = 2;
    stream.decimals = decimals;
    stream.generator = [lag, decimals, value](qint64 index, QByteArray &bytes,
                                              QList<QPair<int, double>> &samples) {
        // Each sample is a channel byte 0xD0 | channel followed by the packed value. The decoded
        // value is recorded with the sample.
        auto put = [&](int channel, qint64 i) {
            double decoded = 0;
            bytes.append(char(0xD0 | channel));
            bytes += EncodePackedDecimal(value(channel, i), decimals, true, &decoded);
            samples.append({channel, decoded});
        };
        put(0, index);
        // Samples of channel 1 sent in the periods before period k: none during the lag,
        // then two a period until it is level with channel 0, then one a period.
        auto sentBefore = [lag](qint64 k) { return k <= lag ? qint64(0) : std::min(k, 2 * (k - lag)); };
        // With lag 2, sentBefore gives 0, 0, 0, 2, 4, 5 for k = 0..5. Periods 0 and 1 send
        // nothing, periods 2 and 3 send two samples each, and period 4 sends sample 4, level with
        // channel 0.
        for (qint64 i = sentBefore(index); i < sentBefore(index + 1); ++i)
            put(1, i);
    };
    return stream;
}

} // namespace emu
