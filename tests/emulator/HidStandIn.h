#pragma once
// An emulated HID sensor: serves the engine through input and output reports on one end of
// a packet socket pair, the other end standing in for a hidraw node (each read one input
// report, each write one output report whose first byte is the report id). Answers and
// streamed bytes go out in input reports [id, count, payload..., 0...].
#include "emulator/SensorEmulator.h"
#include <QByteArray>
#include <QList>
#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace emu {

class HidStandIn {
public:
    // The engine defaults to a sensor of the older protocol form.
    explicit HidStandIn(std::unique_ptr<SensorEmulator> engine = nullptr);
    ~HidStandIn();
    HidStandIn(const HidStandIn &) = delete;
    HidStandIn &operator=(const HidStandIn &) = delete;

    // Input and output report lengths, report id byte included (default 64 and 64), and
    // the ids the device uses (default 1 for input, 2 for output).
    void SetReports(int inLen, int outLen, uint8_t inputId = 1, uint8_t outputId = 2);
    int InLen() const { return m_inLen; }
    int OutLen() const { return m_outLen; }
    // The report descriptor that gives these lengths.
    QByteArray Descriptor() const;

    // Opens a host end (non-blocking) and serves it until the host closes it. One host at a
    // time: a new connection ends the previous one. -1 when the pair cannot be made.
    int Connect();

    // --- behaviour of the emulated device
    // Full reports carry the count 255 instead of their payload length.
    void SetFullCount255(bool on) { m_count255 = on; }
    // The id answers and streamed bytes go out with (default: the input id).
    void SetAnswerReportId(uint8_t id) { m_answerId = id; }
    // Payload bytes per input report, at most InLen - 2 (default the most).
    void SetPayloadPerReport(int bytes) { m_perReport = bytes; }
    // Sends this input report as it is (padded with zeros to InLen).
    void InjectReport(const QByteArray &report);
    // Ignores output reports: the device answers nothing.
    void SetDeaf(bool on) { m_deaf = on; }

    // --- observation
    QList<QByteArray> OutputReports() const;   // every output report received, in order
    SensorEmulator &Engine() { return *m_engine; }

private:
    void Serve(int fd, int wake);
    void SendPayload(int fd, const QByteArray &bytes);
    void SendReport(int fd, QByteArray report);
    void StopServing();

    std::unique_ptr<SensorEmulator> m_engine;
    int m_inLen = 64, m_outLen = 64;
    uint8_t m_inputId = 1, m_outputId = 2;
    std::atomic<uint8_t> m_answerId{1};
    std::atomic<bool> m_count255{false};
    std::atomic<int> m_perReport{0};
    std::atomic<bool> m_deaf{false};
    mutable std::mutex m_mutex;
    QList<QByteArray> m_outputReports;
    QList<QByteArray> m_injected;
    int m_deviceFd = -1;
    int m_wake = -1;
    std::thread m_thread;
};

} // namespace emu
