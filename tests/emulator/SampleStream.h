#pragma once
// The samples an emulated sensor streams on one port: known values, at the port's sampling
// period, in the sensor's own encoding, with a record of what went out so that a test can
// compare every sample a window received with the one sent.
//  - Packed decimal: two symbols per byte, high nibble first: digits 0-9, A minus, B the
//    decimal point, C the end of the value. With several channels each value is preceded by
//    its channel byte 0xD0 + channel, the channels taking the values in turn.
//  - Binary two states: per sample the byte of channels 0/1 (bits 2 and 3 set, bit 4 the
//    first sample, bit 5 the second) and, with four channels, the byte of channels 2/3
//    (bit 6 set as well).
#include <QByteArray>
#include <QList>
#include <QPair>
#include <cstdint>
#include <functional>
#include <vector>

namespace emu
{

struct PortStream {
    // Encoded: the bytes of unit i come from `unit` (given the port's period when the stream
    // starts), one unit every `paceUs` of the stream's time (the period when 0), `units`
    // units in all (-1 without end); a model's own encoding, with no record of samples.
    enum class Kind { PackedDecimal, BinaryStates, Encoded };
    Kind kind = Kind::PackedDecimal;
    qint64 periodUs = 100000; // sampling period
    int channels = 1;         // packed: 1-16; binary: 2 or 4
    int decimals = 1;         // packed: digits after the point
    // Packed: the values sent in turn, repeated; binary: the 4-bit states (bit c = channel c).
    // Empty: packed values rampStart + i * rampStep, binary states i mod 16.
    QList<double> table;
    double rampStart = 0;
    double rampStep = 1;
    // Packed: a value with an odd number of symbols gets a leading 0 so that its last byte
    // holds the end symbol in its low nibble (what the link's framing expects of a value);
    // false puts the end symbol in the high nibble of a last byte 0xC0 instead.
    bool endInLowNibble = true;
    std::function<QByteArray(qint64 periodUs, qint64 index)> unit;
    qint64 units = -1;
    qint64 paceUs = 0;
    // Packed: the channel of each value in turn, repeated (any channel 0-15, a channel may
    // be left out for a while); empty: 0, 1 .. channels - 1 in turn.
    QList<int> channelOrder;
    // Packed: a device of its own makes the bytes of sample period `index` (any number of
    // values, with their channel bytes) and names the (channel, value) pairs they carry;
    // the table and ramp are then unused.
    using Generator = std::function<void(qint64 index, QByteArray &bytes, QList<QPair<int, double>> &samples)>;
    Generator generator;

    static PortStream Ramp(double start, double step, int decimals, qint64 periodUs);
    static PortStream Table(const QList<double> &values, int decimals, qint64 periodUs);
    static PortStream Binary(const QList<int> &states, qint64 periodUs, int channels = 4);
};

// One packed-decimal value: its bytes, and the value a reader computes from them
// (integer part + fraction part / 10^decimals, signed).
QByteArray EncodePackedDecimal(double value, int decimals, bool endInLowNibble, double *decoded = nullptr);
// One binary sample of four channels (bit c of `state` = channel c); two channels: one byte.
QByteArray EncodeBinaryStates(int state, int channels);

class SampleSource
{
public:
    // `record`: keep the samples for Sent() (false: Sent() stays empty).
    explicit SampleSource(const PortStream &config, bool record = true);

    const PortStream &Config() const { return m_config; }
    // Queues the bytes of every sample completed by `timeUs` after the start (sample i
    // completes at (i + 1) * period).
    void AdvanceTo(qint64 timeUs);
    int Pending() const { return int(m_pending.size()); }
    // Takes up to `count` queued bytes for sending.
    QByteArray Take(int count);
    qint64 SamplesQueued() const { return qint64(m_samples.size()); }
    // The samples of a channel whose bytes were all taken, in order.
    QList<double> Sent(int channel) const;

private:
    struct Sample {
        int channel;
        double value;
        qint64 endOffset; // stream offset just after the sample's last byte
    };
    void QueueSample(qint64 index);

    PortStream m_config;
    QByteArray m_pending;
    qint64 m_queuedBytes = 0; // stream offset of the end of m_pending
    qint64 m_takenBytes = 0;
    qint64 m_nextIndex = 0;
    std::vector<Sample> m_samples;
    bool m_record = true;
};

} // namespace emu
