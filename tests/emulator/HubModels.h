#pragma once
// Hubs of sub-sensors as the emulator plays them.
//  - "SY47"/"SY41": a sub-sensor per port, addressed by "SRC_CHANNEL=c" (every later command
//    goes to the sub-sensor on channel c; "SRC_CHANNEL=?" answers the channel). A six-axis
//    sub-sensor (N383) answers on its first channel and streams that channel and the five
//    after it. The hub has its port count plus five channels.
//  - "L347"/"L341": the fixed sub-channels of a combined sensor (five and four), addressed the
//    same way, answering the single-sensor queries only.
// Every sub-sensor streams known values at its own rate: value k of channel c is
// Values[k mod size], sent every `Every` sampling periods, tagged with its channel.
#include "emulator/SensorEmulator.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <memory>
#include <mutex>

namespace emu
{

struct SubSensor {
    QByteArray name;  // "NAME=?"; empty: refused
    QByteArray model; // "HW_NAME=?"; empty: refused
    QByteArray min = "0", max = "100";
    QByteArray caption, units;
    QByteArray table = "B"; // "TABLE=?"; empty: refused (a sub-sensor without a table)
    QByteArray mode = "L";
    // Frame settings answered to "KEY=?" with one letter and changed by "KEY=v"
    // (VOLTAGE, RANGE, SCOPE, ACC_RANGE, GYRO_RANGE).
    QMap<QByteArray, QByteArray> settings;
    // Six-axis limits ("ACC_MIN_VALUE=?" ...); used when model is "N383".
    QByteArray accMin = "-20", accMax = "20", gyroMin = "-35", gyroMax = "35";
    int zeroCount = 0;    // "ZERO" commands received
    QList<double> values; // streamed in turn; for N383 per axis: values[k] + 10 * axis
    int every = 1;        // one value each `every` sampling periods
    int Width() const { return model == "N383" ? 6 : 1; }
};

class HubSensor
{
public:
    // channelCount channels; subs keyed by their (first) channel.
    HubSensor(int channelCount, QMap<int, SubSensor> subs);

    int Channel() const;
    SubSensor Sub(int channel) const;
    int ChannelCount() const { return m_count; }
    SensorModel Model();
    // The packed-decimal stream of every sub-sensor at the given sampling period.
    PortStream Stream(qint64 periodUs, int decimals = 1) const;
    // The value channel `channel` streams as its k-th sample.
    double ValueOf(int channel, qint64 k) const;
    // Whether channel `channel` streams at all.
    bool Streams(int channel) const;

private:
    std::optional<ModelReply> Answer(const QByteArray &command);
    const SubSensor *Owner(int channel, int *axis) const;

    int m_count;
    QMap<int, SubSensor> m_subs;
    int m_channel = 0;
    mutable std::mutex m_mutex;
};

// "SY47"/"SY41" with `ports` ports: R687 on channel 0, G881 on 1, a sub-sensor without a
// table ("D147") on 2 (as far as there are ports), and an N383 on channel n383Channel
// (none when negative), which streams as many of its six channels as the hub has.
std::shared_ptr<HubSensor> MakeHub(int ports, int n383Channel = 3);
// "L347" (five sub-channels) or "L341" (four).
std::shared_ptr<HubSensor> MakeFixedHub(const QByteArray &model);

// Sets up `engine` as a device named `deviceName` with one port carrying the hub `code`:
// the hub's INFO port count, the model and the stream at periodUs.
void InstallHub(SensorEmulator &engine, const QByteArray &code, const std::shared_ptr<HubSensor> &hub,
                int ports, qint64 periodUs);

} // namespace emu
