#pragma once
// Serves an emulated sensor or hub on the far end of a pseudo-terminal: the host opens
// Path() like any serial port and talks to the engine, which a thread of this object feeds.
// A pseudo-terminal has no modem lines, so a host sees the carrier-detect line clear.
#include "emulator/SensorEmulator.h"

#include <QString>
#include <atomic>
#include <memory>
#include <thread>

namespace emu
{

class PtyEmulator
{
public:
    // The engine defaults to a hub; pass another (e.g. a subclass) to serve it instead.
    explicit PtyEmulator(std::unique_ptr<SensorEmulator> engine = nullptr);
    ~PtyEmulator();
    PtyEmulator(const PtyEmulator &) = delete;
    PtyEmulator &operator=(const PtyEmulator &) = delete;

    // Opens the pseudo-terminal and starts serving. False with `error` set on failure.
    bool Start(QString *error = nullptr);
    // Stops serving and closes the pseudo-terminal; the path goes away.
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }

    QString Path() const { return m_path; } // e.g. /dev/pts/7
    SensorEmulator &Engine() { return *m_engine; }
    // Total bytes received from the host and sent to it so far.
    qint64 BytesReceived() const { return m_received; }
    qint64 BytesSent() const { return m_sent; }

private:
    void Serve();

    std::unique_ptr<SensorEmulator> m_engine;
    int m_master = -1;
    int m_slaveHold = -1; // keeps the pty alive between the host's opens
    int m_wake = -1;      // eventfd that ends Serve()
    QString m_path;
    std::thread m_thread;
    std::atomic<qint64> m_received{0};
    std::atomic<qint64> m_sent{0};
};

} // namespace emu
