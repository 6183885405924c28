#pragma once
// The measurement stream of an emulated device.
//  - Hub form: after "START <mask>\r\n" the hub announces "PACKET_SIZE=<n>" and sends
//    frames of exactly n bytes: 0xFE, counter, then for each port of the mask its marker
//    (0xF0 + port) and a value, then 0xF7 and 0xF7 filler up to the final 0xFF.
//  - Older form: after "S" a raw stream of values.
// Without sample streams (SetPortStream), every value is the running number of its frame
// (hub) or of itself (older form), encoded so that a test can prove that nothing was lost,
// duplicated or reordered: base-15 digits, most significant first, each digit d as
// (d << 4) | 0x01, except the last one, (d << 4) | 0x0C, which ends the value. No byte of
// a value is a marker (0xF0 and above).
//
// With sample streams set for ports, the device streams them instead (SampleStream.h):
//  - hub form: one frame every `frameIntervalUs`; frame k carries, for each port of the
//    mask, the bytes of the samples completed by (k + 1) * frameIntervalUs and not yet
//    sent, as far as the frame has room (the room is shared among the ports; a value may be
//    cut at the end of a frame and go on in the next); ports without a stream send nothing;
//  - older form: the samples of port 0, as they complete.
// Time runs from the start request, and the frames' contents depend only on the frame
// number, so a slow reader delays the stream but never changes it.
#include "emulator/SampleStream.h"

#include <QByteArray>
#include <QList>
#include <chrono>
#include <cstdint>
#include <map>
#include <optional>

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
    // Hub with sample streams: past frameLimit the hub goes on sending frames without
    // samples (filler only, not counted in FramesSent) instead of falling silent, as a
    // real hub does while it measures; a reader then never times out before its stop.
    bool idleAfterLimit = false;
    qint64 valueLimit = -1;         // older form: values to send, -1 without end
    qint64 cutFrame = -1;           // hub: this frame goes out only up to cutTo bytes, and the
    int cutTo = 0;                  //      stream then falls silent
    qint64 frameIntervalUs = 10000; // hub: one frame of sample streams per interval
    // Keep every sent sample for Sent(); a run by hand that may last hours turns it off.
    bool recordSent = true;
    // Hub with sample streams: this frame goes out as a frame's worth of bytes that are no
    // frame (no start byte), carrying no samples, and the stream then falls silent.
    qint64 garbageFrame = -1;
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

    // Sample streams (see above); a start request starts each anew.
    void SetPortStream(int port, const PortStream &stream);
    void ClearPortStreams() { m_portStreams.clear(); }
    bool HasPortStreams() const { return !m_portStreams.empty(); }
    // The sampling period of a port's stream from the next start on.
    void SetPeriod(int port, qint64 periodUs);
    std::optional<PortStream> PortStreamOf(int port) const;
    // The samples of a port's channel that the last start sent completely, in order.
    QList<double> Sent(int port, int channel) const;

private:
    QByteArray NextChunk(qint64 budget);
    QByteArray NextSampleChunk();
    QByteArray SampleFrame(qint64 number);
    QByteArray IdleFrame(qint64 number) const;
    void StartSources(uint8_t portMask);
    qint64 ElapsedUs() const;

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
    std::map<int, PortStream> m_portStreams;
    bool m_sampleMode = false;             // the running stream sends the sample streams
    qint64 m_sampleFrames = 0;             // frames of sample streams since the start
    std::map<int, SampleSource> m_sources; // of the ports the last start asked for
    std::chrono::steady_clock::time_point m_started;
};

} // namespace emu
