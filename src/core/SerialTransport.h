#pragma once
// A serial port (on-board, USB CDC, Bluetooth rfcomm, pseudo-terminal) driven through
// termios: raw 8N1 at any speed (termios2), reads and writes with deadlines by poll.
// A port without modem lines (a pseudo-terminal) reports them all clear.
#include "core/DeviceTransport.h"

#include <functional>
#include <sys/types.h>

class SerialTransport : public SerialLine
{
public:
    SerialTransport() = default;
    ~SerialTransport() override;

    // Opens the port for exclusive use. Throws Exception with string 1007 (the path and
    // the system's message) when it cannot.
    void OpenPort(const QString &path);
    QString Path() const { return m_path; }

    void Close() noexcept override;
    bool IsOpen() const override { return m_fd >= 0; }

    bool Write(const uint8_t *data, uint32_t length, uint32_t &written) override;
    bool Read(uint8_t *buffer, uint32_t length, uint32_t &received) override;
    uint32_t ReadTimeout() const override { return m_readTimeoutMs; }
    bool SetReadTimeout(uint32_t ms) override;
    bool Purge(uint32_t purgeFlags) override;
    bool SetRts(bool on) override;
    bool SetBreak(bool on) override;
    bool GetModemStatus(uint32_t &status) override;
    bool SetBaudRate(int baud) override;
    int BaudRate() const override { return m_baud; }
    QString LastError() const override { return m_lastError; }

    // The write time-out (Write gives up after it with what was taken).
    void SetWriteTimeout(uint32_t ms) { m_writeTimeoutMs = ms; }

private:
    bool Fail(); // keeps the system's message of errno; returns false
    // Moves length bytes through step (one read or write call from the given offset), waiting
    // up to timeoutMs in all for the port to be ready for event (POLLIN or POLLOUT) between
    // partial transfers. false on a port error; a time-out ends it with what was moved.
    bool Transfer(short event, uint32_t timeoutMs, uint32_t length, uint32_t &done,
                  const std::function<ssize_t(uint32_t)> &step);

    int m_fd = -1;
    QString m_path;
    uint32_t m_readTimeoutMs = 500;
    uint32_t m_writeTimeoutMs = 500;
    int m_baud = 0;
    QString m_lastError;
};
