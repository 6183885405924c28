#pragma once
// The acquisition thread of one device while it measures. It alone reads the device's link:
// it sends the start request, reads the stream, turns every read into one framed packet
// (hub frames as the hub sent them; frames it builds itself for the older protocol), queues
// the packet and posts a notice to the application window:
//   WM_APP+100: the start request could not be written (the thread ends);
//   WM_APP+101 wParam 1: no valid start reply, or the thread failed (the thread ends);
//   WM_APP+101 wParam 2: failed reads (the thread goes on);
//   WM_APP+102 wParam device number: a packet was queued.
// The user-interface thread takes the packets with GetPacket() and stops the thread with
// Stop() followed by WaitFor() (or by deleting it).
#include "core/FrameBuilder.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class DeviceTransport;
class SerialLine;

class tMeasureThread {
public:
    // transport: the device's open link, owned by the device, which keeps it open until
    // the thread has ended. speedWord: 0 selects the hub form; otherwise the older form's
    // speed (serial: negative means "use without switching the line"). The thread starts
    // at once.
    tMeasureThread(uint8_t portMask, DeviceTransport *transport, int32_t speedWord, uint8_t deviceType,
                   int32_t deviceNumber, bool fixWine);
    // Stops the thread, waits for it and frees every queued packet.
    virtual ~tMeasureThread();
    tMeasureThread(const tMeasureThread &) = delete;
    tMeasureThread &operator=(const tMeasureThread &) = delete;

    // The oldest packet, or Data null and Size 0; the caller frees Data with delete[].
    tPacket GetPacket();
    int GetPacketCount() const;
    // Asks the thread to end; does not wait.
    void Stop();
    void WaitFor();
    bool IsFinished() const { return m_finished.load(); }
    // Notification bytes of a BLE link, appended to the thread's buffer.
    void OnBLEData(const uint8_t *data, uint32_t count);
    // Takes up to `wanted` bytes of the BLE buffer into `destination`, looking every 50 ms
    // until that many are there or `timeoutMs` has passed; true when it took any.
    bool WaitBLEData(uint8_t *destination, uint32_t wanted, uint32_t timeoutMs, uint32_t &taken);

    // The start request of the hub form for a port mask: "START <mask>\r\n".
    static QByteArray HubStartRequest(uint8_t portMask);
    // A hub's text reply without the blanks and control characters at either end.
    static QByteArray TrimReply(const QByteArray &reply);
    // The packet size a hub's 39-byte start reply announces, 0 when it announces none or
    // one outside the sane range of a frame.
    static int HubPacketSize(const QByteArray &reply);
    // The frame size of the older form at a speed and read time-out; 0 when it leaves no
    // room for a frame or is beyond the sane range.
    static int OlderPacketSize(int64_t speed, int timeoutMs);

protected:
    void Execute();
    void ExecuteCOM();
    void ExecuteFTDI();
    void ExecuteHID();
    void ExecuteBLE();
    // Becomes readable when Stop() is called; a blocked HID read waits on it too.
    int StopEvent() const { return m_stopEvent; }
    bool Terminated() const { return m_terminated.load(); }
    void QueuePacket(const tPacket &packet);
    int32_t SpeedWord() const { return m_speedWord; }
    uint8_t PortMask() const { return m_portMask; }
    DeviceTransport *Transport() const { return m_transport; }

private:
    void Run();
    // The serial and FTDI loops are one procedure; `ftdi` selects the FTDI differences.
    void ExecuteSerialLine(SerialLine &line, bool ftdi);
    void ReadHubFrames(SerialLine &line, int packetSize);
    void ReadOlderStream(SerialLine &line, int packetSize);
    // Built frames over a read step of the HID and BLE loops: the step reads at most `room`
    // bytes at `target` and tells how it went; an abandoned read (a stop) drops its frame
    // without counting it.
    enum class ReadStep { Succeeded, Failed, Abandoned };
    using ReadStepFunction = std::function<ReadStep(uint8_t *target, uint32_t room, uint32_t &received)>;
    void ReadBuiltFrames(int packetSize, const ReadStepFunction &read);

    const uint8_t m_portMask;
    DeviceTransport *const m_transport;
    const int32_t m_speedWord;
    const uint8_t m_deviceType;
    const int32_t m_deviceNumber;
    const bool m_fixWine;

    mutable std::mutex m_queueLock;
    std::deque<tPacket> m_queue;
    std::mutex m_bleLock;
    std::vector<uint8_t> m_bleBuffer;

    const int m_stopEvent;   // eventfd, signalled by Stop() and never reset
    std::atomic<bool> m_terminated{false};
    std::atomic<bool> m_finished{false};
    std::thread m_thread;
};
