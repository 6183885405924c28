#pragma once
// The two-channel sensors as the emulator plays them (V627 and its kin, PD47, PD41, R561,
// K347, Y887, D341, R629, S147, E345): a channel switch "KEY=n" selects the channel whose
// range, interpolation letter, table letter, caption and units the queries that follow
// answer; "MODE=x" and "TABLE=x" change the selected channel's settings.
#include "emulator/SensorEmulator.h"

#include <QByteArray>
#include <QList>
#include <memory>
#include <mutex>

namespace emu
{

struct TwoChannelRecord {
    QByteArray min = "0", max = "100";
    QByteArray mode = "L", table = "B";
    QByteArray caption, units;
};

class TwoChannelSensor
{
public:
    TwoChannelSensor(QByteArray channelKey, QList<TwoChannelRecord> channels);

    QByteArray Ready = "Y"; // answer to "READY=?"; empty: refused
    int Channel() const;
    TwoChannelRecord Record(int channel) const;
    SensorModel Model();

private:
    std::optional<ModelReply> Answer(const QByteArray &command);

    QByteArray m_key;
    QList<TwoChannelRecord> m_channels;
    int m_channel = 0;
    mutable std::mutex m_mutex;
};

// The sensor of a model code with its form's channel key and known ranges per channel.
std::shared_ptr<TwoChannelSensor> MakeTwoChannelSensor(const QByteArray &model);

} // namespace emu
