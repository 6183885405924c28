#include "emulator/FrameStream.h"

#include "emulator/SensorEmulator.h"

namespace emu
{

namespace
{
constexpr int HubValueDigits = 5;
constexpr qint64 UnpacedChunk = 16384; // bytes per call when no pace is set
} // namespace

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
        if (byte >= 0xF0 || (low != 0x01 && low != 0x0C))
            return false;
        number = number * 15 + (byte >> 4);
        if (low == 0x0C) {
            values.append(quint32(number));
            number = 0;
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
    m_credit = 0;
    m_last = std::chrono::steady_clock::now();
}

void FrameStream::StartOlder()
{
    m_hub = false;
    m_burstLeft = -1;
    m_running = true;
    m_credit = 0;
    m_last = std::chrono::steady_clock::now();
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
        budget = qint64(m_credit);
    }
    const QByteArray chunk = NextChunk(budget);
    if (m_config.bytesPerSecond > 0)
        m_credit -= chunk.size();
    return chunk;
}

QByteArray FrameStream::NextChunk(qint64 budget)
{
    QByteArray chunk;
    if (m_hub) {
        const int size = m_config.packetSize;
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
    m_burstLeft = bytes;
}

} // namespace emu
