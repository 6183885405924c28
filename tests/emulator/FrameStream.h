#pragma once
// The measurement stream of an emulated device.
//  - Hub form: after "START <mask>\r\n" the hub announces "PACKET_SIZE=<n>" and sends
//    frames of exactly n bytes: 0xFE, counter, then for each port of the mask its marker
//    (0xF0 + port) and a value, then 0xF7 and 0xF7 filler up to the final 0xFF.
//  - Older form: after "S" a raw stream of values.
// Every value is the running number of its frame (hub) or of itself (older form), encoded
// so that a test can prove that nothing was lost, duplicated or reordered: base-15 digits,
// most significant first, each digit d as (d << 4) | 0x01, except the last one, (d << 4) |
// 0x0C, which ends the value. No byte of a value is a marker (0xF0 and above).
#include <QByteArray>
#include <QList>
#include <chrono>
#include <cstdint>

namespace emu
{

QByteArray EncodeValue(quint32 number, int minDigits = 1);
// Splits a stream into values. Returns false at the first byte that is not part of the
// encoding; the bytes of an unfinished value at the end are left in `rest`.
bool DecodeValues(const QByteArray &stream, QList<quint32> &values, QByteArray *rest = nullptr);

struct StreamConfig {
    int packetSize = 64;    // hub frames, announced in the START and O replies
    QByteArray announce;    // replaces "PACKET_SIZE=<packetSize>" in those replies
    int bytesPerSecond = 0; // pace; 0: as fast as the link takes them
    qint64 frameLimit = -1; // hub: frames to send, -1 without end
    qint64 valueLimit = -1; // older form: values to send, -1 without end
    qint64 cutFrame = -1;   // hub: this frame goes out only up to cutTo bytes, and the
    int cutTo = 0;          //      stream then falls silent
};

class FrameStream
{
public:
    void Configure(const StreamConfig &config) { m_config = config; }
    const StreamConfig &Config() const { return m_config; }

    // The reply to a hub's START or O request (39 bytes).
    QByteArray HubStartReply() const;
    void StartHub(uint8_t portMask);
    void StartOlder();
    void Stop() { m_running = false; }
    bool Running() const { return m_running; }

    // The bytes due now; called by the link between its reads.
    QByteArray Produce();
    // One hub frame for a single-shot request (its own counter).
    QByteArray OnceHubFrame(uint8_t portMask);
    // A single-shot request of the older form: the stream runs for about `bytes` bytes of
    // whole values, then falls silent.
    void StartOlderBurst(int bytes);

    qint64 FramesSent() const { return m_frames; }
    qint64 ValuesSent() const { return m_values; }

    static QByteArray HubFrame(qint64 number, uint8_t portMask, int size);

private:
    QByteArray NextChunk(qint64 budget);

    StreamConfig m_config;
    bool m_running = false;
    bool m_hub = true;
    uint8_t m_mask = 1;
    qint64 m_frames = 0;
    qint64 m_values = 0;
    qint64 m_onceFrames = 0;
    qint64 m_burstLeft = -1; // bytes of a single-shot burst still to send; -1: no burst
    double m_credit = 0;     // bytes allowed by the pace and not yet sent
    std::chrono::steady_clock::time_point m_last;
};

} // namespace emu
