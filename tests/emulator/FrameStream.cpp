/*
 * Builds the bytes an emulated device streams after a start request. StartHub or StartOlder reset
 * the pace and rebuild one SampleSource per requested port from the stored port streams. The link
 * then calls Produce repeatedly, which limits output to a byte-rate credit and hands off to
 * NextChunk. NextChunk either counts frames or values with EncodeValue when no port streams exist,
 * or builds sample frames timed from the start. Limits from StreamConfig end a run by clearing
 * m_running, after which Produce returns empty chunks.
 */
#include "emulator/FrameStream.h"

#include "emulator/SensorEmulator.h"

#include <chrono>

namespace emu
{

namespace
{
constexpr int HubValueDigits = 5;
constexpr qint64 UnpacedChunk = 16384; // bytes per call when no pace is set
// The longest one call builds sample frames: the link reads the host's requests between
// calls, and a stop must not wait behind a long backlog where building is slow (a
// sanitizer build, a loaded machine).
constexpr auto SampleChunkWork = std::chrono::milliseconds(20);
} // namespace

// Digits are produced least significant first and prepended. Example: 20 with minDigits 5 gives
// digits 0,0,0,1,5 and bytes 0x01 0x01 0x01 0x11 0x5C; a digit is at most 14, so no byte reaches
// 0xF0.
QByteArray EncodeValue(quint32 number, int minDigits)
{
    QByteArray digits;
    do {
        digits.prepend(char(number % 15));
        number /= 15;
    } while (number > 0);
    while (digits.size() < minDigits)
        digits.prepend(char(0));
    QByteArray bytes(digits.size(), '\0');
    for (int i = 0; i < digits.size(); ++i)
        bytes[i] = char((uint8_t(digits[i]) << 4) | (i + 1 == digits.size() ? 0x0C : 0x01));
    return bytes;
}

bool DecodeValues(const QByteArray &stream, QList<quint32> &values, QByteArray *rest)
{
    quint64 number = 0;
    int start = 0;
    for (int i = 0; i < stream.size(); ++i) {
        const uint8_t byte = uint8_t(stream[i]);
        const uint8_t low = byte & 0x0F;
        // Rejecting 0xF0 and above catches frame markers and filler (0xF7, 0xFE, 0xFF) inside a
        // value stream.
        if (byte >= 0xF0 || (low != 0x01 && low != 0x0C))
            return false;
        number = number * 15 + (byte >> 4);
        if (low == 0x0C) {
            values.append(quint32(number));
            number = 0;
            // start marks where an unfinished tail begins, so a value split across two reads is
            // completed by prepending rest to the next read.
            start = i + 1;
        }
    }
    if (rest)
        *rest = stream.mid(start);
    return true;
}

QByteArray FrameStream::HubStartReply() const
{
    const QByteArray text = m_config.announce.isEmpty()
                                ? "PACKET_SIZE=" + QByteArray::number(m_config.packetSize)
                                : m_config.announce;
    return SensorEmulator::Pad39(text);
}

QByteArray FrameStream::HubFrame(qint64 number, uint8_t portMask, int size)
{
    QByteArray frame;
    frame.reserve(size);
    frame += char(0xFE);
    frame += char(uint8_t(number));
    const QByteArray value = EncodeValue(quint32(number), HubValueDigits);
    if (portMask == 0)
        portMask = 1;
    for (int port = 0; port < 4; ++port) {
        if (portMask & (1 << port)) {
            frame += char(0xF0 + port);
            frame += value;
        }
    }
    frame += char(0xF7);
    // Cutting to size - 1 keeps room for the final 0xFF even when the values overflow a small
    // frame. Example: size 64, mask 0b0011 gives 2 + 6 + 6 + 1 = 15 bytes, then 48 filler bytes
    // and 0xFF make 64.
    frame = frame.left(size - 1);
    frame.append(QByteArray(size - 1 - frame.size(), char(0xF7)));
    frame += char(0xFF);
    return frame;
}

void FrameStream::StartHub(uint8_t portMask)
{
    m_hub = true;
    m_mask = portMask;
    m_running = true;
    // The credit and its clock start afresh; m_frames and m_values are not reset here, so they
    // continue across starts.
    m_credit = 0;
    m_last = std::chrono::steady_clock::now();
    StartSources(portMask);
}

void FrameStream::StartOlder()
{
    m_hub = false;
    m_burstLeft = -1;
    m_running = true;
    m_credit = 0;
    m_last = std::chrono::steady_clock::now();
    StartSources(1);
}

void FrameStream::StartSources(uint8_t portMask)
{
    m_sources.clear();
    // Sample mode is fixed at the start, so port streams set while running take effect at the next
    // start.
    m_sampleMode = HasPortStreams();
    m_sampleFrames = 0;
    m_started = std::chrono::steady_clock::now();
    // A hub frame addresses at most four ports (markers 0xF0-0xF3).
    for (const auto &[port, stream] : m_portStreams)
        if (port >= 0 && port < 4 && (portMask & (1u << port)))
            m_sources.emplace(port, SampleSource(stream, m_config.recordSent));
}

void FrameStream::SetPortStream(int port, const PortStream &stream)
{
    m_portStreams[port] = stream;
}

void FrameStream::SetPeriod(int port, qint64 periodUs)
{
    const auto found = m_portStreams.find(port);
    if (found != m_portStreams.end() && periodUs > 0)
        found->second.periodUs = periodUs;
}

std::optional<PortStream> FrameStream::PortStreamOf(int port) const
{
    const auto found = m_portStreams.find(port);
    if (found == m_portStreams.end())
        return std::nullopt;
    return found->second;
}

QList<double> FrameStream::Sent(int port, int channel) const
{
    const auto found = m_sources.find(port);
    return found == m_sources.end() ? QList<double>() : found->second.Sent(channel);
}

qint64 FrameStream::ElapsedUs() const
{
    return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_started)
        .count();
}

QByteArray FrameStream::NextSampleChunk()
{
    QByteArray chunk;
    if (!m_hub) {
        auto source = m_sources.find(0);
        if (source == m_sources.end())
            return chunk;
        // The older form has no frames: port 0's source is advanced to the current time and up to
        // 16384 completed bytes go out.
        source->second.AdvanceTo(ElapsedUs());
        return source->second.Take(int(UnpacedChunk));
    }
    // due is the number of frames whose interval has ended: with 10000 µs and 35 ms elapsed,
    // frames 0 to 2 are due. The clamp keeps a zero interval from dividing by zero.
    const qint64 interval = std::max<qint64>(m_config.frameIntervalUs, 1);
    const qint64 due = ElapsedUs() / interval;
    const auto stopBuilding = std::chrono::steady_clock::now() + SampleChunkWork;
    // Building stops at the first of: stream stopped, no frame due, the byte cap or the time cap;
    // the next call resumes at m_sampleFrames.
    while (m_running && m_sampleFrames < due && chunk.size() < UnpacedChunk &&
           std::chrono::steady_clock::now() < stopBuilding) {
        if (m_config.frameLimit >= 0 && m_sampleFrames >= m_config.frameLimit) {
            if (!m_config.idleAfterLimit) {
                m_running = false;
                break;
            }
            // Idle frames advance m_sampleFrames so their counter keeps counting, but not
            // m_frames, which FramesSent reports.
            chunk += IdleFrame(m_sampleFrames++);
            continue;
        }
        if (m_sampleFrames == m_config.garbageFrame) {
            chunk += QByteArray(m_config.packetSize, char(0x55));
            m_running = false;
            break;
        }
        QByteArray frame = SampleFrame(m_sampleFrames);
        if (m_sampleFrames == m_config.cutFrame) {
            frame = frame.left(m_config.cutTo);
            m_running = false;
        }
        chunk += frame;
        ++m_sampleFrames;
        ++m_frames;
    }
    return chunk;
}

QByteArray FrameStream::IdleFrame(qint64 number) const
{
    QByteArray frame;
    frame += char(0xFE);
    frame += char(uint8_t(number));
    frame += QByteArray(std::max(m_config.packetSize - 3, 0), char(0xF7));
    frame += char(0xFF);
    return frame;
}

QByteArray FrameStream::SampleFrame(qint64 number)
{
    const int size = m_config.packetSize;
    QByteArray frame;
    frame.reserve(size);
    frame += char(0xFE);
    frame += char(uint8_t(number));
    // Frame k holds what completed by the end of its own interval, whenever it is built, so a late
    // reader gets the same frames.
    const qint64 frameEnd = (number + 1) * std::max<qint64>(m_config.frameIntervalUs, 1);
    int waiting = 0;
    for (auto &[port, source] : m_sources) {
        source.AdvanceTo(frameEnd);
        waiting += source.Pending() > 0 ? 1 : 0;
    }
    // The room between the counter and the final 0xFF is shared among the ports with data;
    // a port that needs less than its share leaves the rest to the ports after it.
    int room = size - 3;
    for (auto &[port, source] : m_sources) {
        if (source.Pending() == 0)
            continue;
        // Example: size 64 leaves room 61; with two ports waiting the first gets a share of 30
        // (marker plus up to 29 bytes), and if it takes all 29 the second gets 31. A share under 2
        // has no space for a marker and a byte, so that port waits.
        const int share = room / waiting--;
        if (share < 2)
            continue;
        const QByteArray bytes = source.Take(share - 1);
        frame += char(0xF0 + port);
        frame += bytes;
        room -= 1 + int(bytes.size());
    }
    if (room > 0)
        frame += QByteArray(room, char(0xF7));
    frame += char(0xFF);
    return frame;
}

QByteArray FrameStream::Produce()
{
    if (!m_running)
        return {};
    qint64 budget = std::max<qint64>(UnpacedChunk, m_config.packetSize);
    if (m_config.bytesPerSecond > 0) {
        const auto now = std::chrono::steady_clock::now();
        m_credit += std::chrono::duration<double>(now - m_last).count() * m_config.bytesPerSecond;
        m_last = now;
        // A link that was not read for a while does not get a burst of the backlog.
        m_credit = std::min(m_credit, double(m_config.bytesPerSecond) / 10 + m_config.packetSize);
        // Example: 6400 bytes/s with 64-byte frames caps the credit at 704 bytes, about 11 frames
        // at once.
        budget = qint64(m_credit);
    }
    const QByteArray chunk = NextChunk(budget);
    // Only bytes actually produced are charged; sample mode builds by time and does not look at
    // the budget.
    if (m_config.bytesPerSecond > 0)
        m_credit -= chunk.size();
    return chunk;
}

QByteArray FrameStream::NextChunk(qint64 budget)
{
    if (m_sampleMode)
        return NextSampleChunk();
    QByteArray chunk;
    if (m_hub) {
        const int size = m_config.packetSize;
        // Hub frames go out only whole, so a budget below packetSize produces nothing until more
        // credit builds up.
        while (m_running && chunk.size() + size <= budget) {
            if (m_config.frameLimit >= 0 && m_frames >= m_config.frameLimit) {
                m_running = false;
                break;
            }
            QByteArray frame = HubFrame(m_frames, m_mask, size);
            if (m_frames == m_config.cutFrame) {
                frame = frame.left(m_config.cutTo);
                m_running = false;
            }
            chunk += frame;
            ++m_frames;
        }
        return chunk;
    }
    while (m_running && chunk.size() < budget) {
        if ((m_config.valueLimit >= 0 && m_values >= m_config.valueLimit) || m_burstLeft == 0) {
            m_running = false;
            break;
        }
        const QByteArray value = EncodeValue(quint32(m_values));
        // Values are never split: one that does not fit waits for the next call.
        if (chunk.size() + value.size() > budget)
            break;
        chunk += value;
        ++m_values;
        if (m_burstLeft > 0)
            m_burstLeft = std::max<qint64>(0, m_burstLeft - value.size());
    }
    return chunk;
}

QByteArray FrameStream::OnceHubFrame(uint8_t portMask)
{
    return HubFrame(m_onceFrames++, portMask, m_config.packetSize);
}

void FrameStream::StartOlderBurst(int bytes)
{
    StartOlder();
    // Must follow StartOlder, which sets sample mode from the port streams and m_burstLeft to -1.
    m_sampleMode = false; // a single shot sends the counting values
    m_burstLeft = bytes;
}

} // namespace emu
