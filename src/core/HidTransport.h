#pragma once
// The USB HID link of a device: requests go out as output reports, replies come back in
// input reports whose second byte counts the payload; payload beyond what a request asked
// for waits in the leftover buffer for the next request. The node is non-blocking and
// every wait is a poll with a deadline; the measurement thread's reads can also be ended
// at once through a cancel descriptor (an eventfd).
#include "core/DeviceTransport.h"
#include "core/HidBackend.h"
#include <QString>
#include <memory>
#include <vector>

class tSettings;

class HidTransport : public DeviceTransport {
public:
    enum class IoResult {
        Done,        // the report went out or came in
        Timeout,     // nothing within the deadline
        Cancelled,   // the cancel descriptor became readable first
        WaitError,   // the wait itself failed
        Error,       // the device refused the call (see the error text)
    };

    HidTransport();
    ~HidTransport() override;

    // Opens the node, waits the setting Timeout (ms) and reads the report lengths.
    // Raises Exception with the user's message on failure; the node then stays open until
    // Close().
    void Open(const QString &path, const tSettings *config);
    void Close() noexcept override;
    bool IsOpen() const override { return m_fd >= 0; }
    bool Exchange(const uint8_t *request, uint32_t length, uint8_t *reply, uint32_t replyLength,
                  uint32_t timeoutMs, bool log) override;

    uint32_t InLen() const { return m_inLen; }
    uint32_t OutLen() const { return m_outLen; }

    // One output report of OutLen() bytes, byte 0 the report id. `atOnce`: the device took
    // it without a wait.
    IoResult WriteReport(const uint8_t *report, int timeoutMs, uint32_t &transferred, bool &atOnce,
                         QString &error);
    // One input report into `report` (InLen() bytes, byte 0 the report id, zero-padded).
    // `cancelFd` (or -1) ends the wait when it becomes readable.
    IoResult ReadReport(uint8_t *report, int timeoutMs, int cancelFd, uint32_t &transferred, bool &atOnce,
                        QString &error);
    // The log line of a report transfer that did not succeed: "<what> Error: Timeout",
    // "<what> Error: Wait Error", or "<what> Error: " and the error text.
    static QString IoErrorText(const char *what, IoResult result, const QString &error);
    // Discards every input report the device has queued.
    void FlushQueue();
    // After a measurement: reads input reports (InLen() - 2 payload bytes per read, 500 ms
    // each) until one read fails or `maxPackets` reads were made (below 1: 100), then
    // empties the leftover buffer and the device's queue.
    void DrainAfterStop(int maxPackets);
    // Payload bytes received and not handed out yet.
    const std::vector<uint8_t> &Leftover() const { return m_leftover; }
    void ClearLeftover();

    // The payload count of an input report of `inLen` bytes: byte 1, 255 standing for
    // inLen - 2. -1 when it does not fit into the report.
    static int PayloadCount(const uint8_t *report, uint32_t inLen);

private:
    std::shared_ptr<tHidBackend> m_backend;
    const tSettings *m_config = nullptr;
    int m_fd = -1;
    uint32_t m_inLen = 0;
    uint32_t m_outLen = 0;
    bool m_numbered = true;
    std::vector<uint8_t> m_leftover;
};
