#pragma once
// More two-channel sensors as the emulator plays them: the pressure-and-temperature sensor
// K347 (channel key SUBCHANNEL, a resolution setting DS_MODE), the pressure-and-pulsation
// sensor Y887 (SRC_CHANNEL), the sixteen-channel force sensor E345, and the stream of two
// channels of known values where one channel lags behind the other.
#include "emulator/SampleStream.h"
#include "emulator/sensors/twochannel/TwoChannelModels.h"

#include <functional>

namespace emu
{

// A two-channel sensor that also answers its channel query with one digit and keeps a
// resolution setting "DS_MODE" (0..3; "DS_MODE=?" answers it as one digit).
class ResolutionSensor
{
public:
    ResolutionSensor(QByteArray channelKey, QList<TwoChannelRecord> channels);

    QByteArray Resolution = "3"; // answer to "DS_MODE=?"
    TwoChannelSensor &Channels() { return m_channels; }
    SensorModel Model();

private:
    QByteArray m_key;
    TwoChannelSensor m_channels;
    mutable std::mutex m_mutex;
};

std::shared_ptr<ResolutionSensor> MakeK347();
std::shared_ptr<TwoChannelSensor> MakeY887();
// One calibrated channel: range, table and mode queries, caption "F", units "Н" (cp1251).
std::shared_ptr<TwoChannelSensor> MakeE345();
SensorSettings E345Settings();

// Two channels of known values on one port, packed decimal with channel bytes: sample i of
// channel c is value(c, i). Channel 1 is silent for its first `lag` sampling periods and
// then sends two samples a period until it has caught up, so for a while the window holds
// several blocks of channel 0 with nothing to pair them with.
PortStream LaggingPair(qint64 periodUs, int lag, int decimals,
                       std::function<double(int channel, qint64 index)> value);

} // namespace emu
