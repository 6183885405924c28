/*
 * Builds port streams and turns them into bytes over time. SampleSource adjusts its config once,
 * AdvanceTo queues each sample whose period has ended, Take hands queued bytes to the line, and
 * Sent reports only the samples whose last byte was taken. Each recorded sample keeps the stream
 * offset where its bytes end, and Take moves the taken offset forward, so comparing the two shows
 * which samples reached the host. Encoded streams queue the bytes from the unit callback and
 * record no samples.
 */
#include "emulator/SampleStream.h"

#include <algorithm>
#include <cmath>

namespace emu
{

PortStream PortStream::Ramp(double start, double step, int decimals, qint64 periodUs)
{
    PortStream stream;
    stream.rampStart = start;
    stream.rampStep = step;
    stream.decimals = decimals;
    stream.periodUs = periodUs;
    return stream;
}

PortStream PortStream::Table(const QList<double> &values, int decimals, qint64 periodUs)
{
    PortStream stream;
    stream.table = values;
    stream.decimals = decimals;
    stream.periodUs = periodUs;
    return stream;
}

PortStream PortStream::Binary(const QList<int> &states, qint64 periodUs, int channels)
{
    PortStream stream;
    stream.kind = Kind::BinaryStates;
    for (int state : states)
        stream.table.append(state);
    stream.periodUs = periodUs;
    stream.channels = channels;
    return stream;
}

QByteArray EncodePackedDecimal(double value, int decimals, bool endInLowNibble, double *decoded)
{
    // Decimals outside 0-9 are clamped, so a request for 12 digits gives 9.
    decimals = std::clamp(decimals, 0, 9);
    const double scale = std::pow(10.0, decimals);
    // Worked case: -3.14 with 1 decimal gives mantissa -31, integer 3, fraction 1, symbols A 3 B 1
    // C; five is odd, so a leading 0 makes the bytes 0x0A 0x3B 0x1C, and the decoded value is
    // -3.1.
    const long long mantissa = std::llround(value * scale);
    const bool negative = mantissa < 0;
    // Negating in unsigned arithmetic keeps the most negative mantissa defined.
    const unsigned long long magnitude = negative ? 0ULL - (unsigned long long)mantissa : mantissa;
    const unsigned long long unit = (unsigned long long)scale;
    const unsigned long long integer = magnitude / unit;
    const unsigned long long fraction = magnitude % unit;

    QList<uint8_t> symbols;
    if (negative)
        symbols.append(0xA);
    const QByteArray integerDigits = QByteArray::number(integer);
    for (char digit : integerDigits)
        symbols.append(uint8_t(digit - '0'));
    if (decimals > 0) {
        symbols.append(0xB);
        // Leading zeros of the fraction must stay: 3.05 with 2 decimals has fraction 5, which is
        // written as "05".
        const QByteArray fractionDigits = QByteArray::number(fraction).rightJustified(decimals, '0');
        for (char digit : fractionDigits)
            symbols.append(uint8_t(digit - '0'));
    }
    symbols.append(0xC);
    // Two symbols fill each byte, so an odd count gets a 0 at the front or at the back, depending
    // on which nibble should end the value.
    if (symbols.size() % 2 != 0) {
        if (endInLowNibble)
            symbols.prepend(0);
        else
            symbols.append(0);
    }
    QByteArray bytes;
    for (int i = 0; i < symbols.size(); i += 2)
        bytes.append(char(symbols[i] << 4 | symbols[i + 1]));
    if (decoded) {
        const double magnitudeValue = double(integer) + double(fraction) / scale;
        *decoded = negative ? -magnitudeValue : magnitudeValue;
    }
    return bytes;
}

QByteArray EncodeBinaryStates(int state, int channels)
{
    QByteArray bytes;
    // State 6 (channels 1 and 2 set) with four channels gives 0x2C and then 0x5C.
    bytes.append(char(0x0C | (state & 1) << 4 | (state >> 1 & 1) << 5));
    if (channels > 2)
        bytes.append(char(0x4C | (state >> 2 & 1) << 4 | (state >> 3 & 1) << 5));
    return bytes;
}

SampleSource::SampleSource(const PortStream &config, bool record) : m_config(config), m_record(record)
{
    // A period of at least 1 µs keeps AdvanceTo's loop from running forever at any time.
    m_config.periodUs = std::max<qint64>(m_config.periodUs, 1);
    const int most = m_config.kind == PortStream::Kind::BinaryStates ? 4 : 16;
    // Binary streams can only have 2 or 4 channels: a request for 1 becomes 2, and 3 becomes 4.
    m_config.channels = std::clamp(m_config.channels, 1, most);
    if (m_config.kind == PortStream::Kind::BinaryStates)
        m_config.channels = m_config.channels > 2 ? 4 : 2;
}

void SampleSource::AdvanceTo(qint64 timeUs)
{
    if (m_config.kind == PortStream::Kind::Encoded) {
        const qint64 pace = m_config.paceUs > 0 ? m_config.paceUs : m_config.periodUs;
        // Unit i is due once (i + 1) * pace has passed. A units count of -1 never ends the stream,
        // and a missing callback still counts units but queues no bytes.
        while ((m_config.units < 0 || m_nextIndex < m_config.units) && (m_nextIndex + 1) * pace <= timeUs) {
            const QByteArray bytes = m_config.unit ? m_config.unit(m_config.periodUs, m_nextIndex) : QByteArray();
            ++m_nextIndex;
            m_pending += bytes;
            m_queuedBytes += bytes.size();
        }
        return;
    }
    // With a 100000 µs period and timeUs 250000, samples 0 and 1 are queued and sample 2 waits
    // until 300000; later calls pick up at m_nextIndex.
    while ((m_nextIndex + 1) * m_config.periodUs <= timeUs)
        QueueSample(m_nextIndex++);
}

void SampleSource::QueueSample(qint64 index)
{
    const qsizetype count = m_config.table.size();
    // The index wraps around the table, so a table of three values repeats every three samples.
    const double tableValue = count > 0 ? m_config.table[qsizetype(index % count)] : 0;
    QByteArray bytes;
    if (m_config.kind == PortStream::Kind::BinaryStates) {
        // Without a table the states count through 0-15 in turn.
        const int state = count > 0 ? int(tableValue) : int(index % 16);
        bytes = EncodeBinaryStates(state, m_config.channels);
        m_pending += bytes;
        m_queuedBytes += bytes.size();
        for (int channel = 0; channel < m_config.channels; ++channel)
            if (m_record)
                m_samples.push_back({channel, double(state >> channel & 1), m_queuedBytes});
        return;
    }
    // A generator takes precedence over the table and the ramp, and any channel numbers it names
    // are recorded as given.
    if (m_config.generator) {
        QList<QPair<int, double>> samples;
        m_config.generator(index, bytes, samples);
        m_pending += bytes;
        m_queuedBytes += bytes.size();
        for (const auto &[channel, value] : samples) {
            if (m_record)
                m_samples.push_back({channel, value, m_queuedBytes});
        }
        return;
    }
    const double value = count > 0 ? tableValue : m_config.rampStart + double(index) * m_config.rampStep;
    const qsizetype order = m_config.channelOrder.size();
    // The channel order is masked to 0-15; without an order, channels take turns by index.
    const int channel =
        order > 0 ? m_config.channelOrder[qsizetype(index % order)] & 0x0F : int(index % m_config.channels);
    // A single channel with no order is sent bare, with no channel byte.
    if (m_config.channels > 1 || order > 0)
        bytes.append(char(0xD0 | channel));
    double decoded = 0;
    // The value recorded is the decoded one, rounded to the given decimals, so tests compare
    // against what a reader computes.
    bytes += EncodePackedDecimal(value, m_config.decimals, m_config.endInLowNibble, &decoded);
    m_pending += bytes;
    m_queuedBytes += bytes.size();
    if (m_record)
        m_samples.push_back({channel, decoded, m_queuedBytes});
}

QByteArray SampleSource::Take(int count)
{
    // A negative count takes nothing.
    const QByteArray bytes = m_pending.left(std::max(count, 0));
    m_pending.remove(0, bytes.size());
    m_takenBytes += bytes.size();
    return bytes;
}

QList<double> SampleSource::Sent(int channel) const
{
    QList<double> values;
    for (const Sample &sample : m_samples) {
        // Samples are kept in offset order, so the first one not fully taken ends the scan.
        if (sample.endOffset > m_takenBytes)
            break;
        if (sample.channel == channel)
            values.append(sample.value);
    }
    return values;
}

} // namespace emu
