#pragma once
// The channel-keyed sensors whose commands go beyond ranges, modes and tables: PD41 (captions,
// units, "BALANCE"), R561 (five gains per channel, each with its own range), D341 and R629
// (two sub-channels; R629 keeps a direct or alternating voltage per sub-channel) and S147
// (six weather sub-channels). Commands of the channel key, ranges, modes, tables, captions and
// units go to a TwoChannelSensor; this layer answers the rest for the channel selected last.
#include "emulator/sensors/twochannel/TwoChannelModels.h"

#include <QPair>

namespace emu
{

struct SubChannelExtras {
    // R561: the range of each gain 0..4; "GAIN=?" answers `gainReply` when set.
    QList<QPair<QByteArray, QByteArray>> gainRanges;
    int gain = 0;
    QByteArray gainReply;
    // R629: 'D' or 'A', and the range the alternating voltage gives.
    QByteArray voltage;
    QPair<QByteArray, QByteArray> alternatingRange;
};

class SubChannelSensor
{
public:
    SubChannelSensor(QByteArray channelKey, QList<TwoChannelRecord> channels, QList<SubChannelExtras> extras);

    int Channel() const { return m_base.Channel(); }
    TwoChannelRecord Record(int channel) const { return m_base.Record(channel); }
    SubChannelExtras Extras(int channel) const;
    void SetGainReply(int channel, const QByteArray &reply);
    int Balances() const;
    SensorModel Model();

private:
    std::optional<ModelReply> Answer(const QByteArray &command);

    TwoChannelSensor m_base;
    SensorModel m_baseModel;
    QList<SubChannelExtras> m_extras;
    int m_balances = 0;
    mutable std::mutex m_mutex;
};

// PD41, R561, D341, R629 or S147 with known ranges, captions and units per channel.
std::shared_ptr<SubChannelSensor> MakeSubChannelSensor(const QByteArray &model);

} // namespace emu
