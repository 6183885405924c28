#pragma once
// An FTDI USB serial adapter driven through the D2XX driver table: the serial-style
// primitives of SerialLine over the table's FT_W32 calls on the adapter's handle.
#include "core/DeviceTransport.h"
#include "platform/ftd2xx/D2xx.h"

class tFTDILibrary;
class tSettings;

class FtdiTransport : public SerialLine
{
public:
    FtdiTransport();
    ~FtdiTransport() override;

    // Opens the adapter at a USB location (the port text, a decimal location id; 0 when it
    // is not a number), sets RTS, clears any break, reads the carrier-detect line (clear:
    // hub form at 921600 baud, set: older form at 38400), waits the setting Timeout, sets
    // 8N1, the latency timer and USB transfer sizes (settings Latency, InSize, OutSize),
    // the time-outs and purges. Throws Exception with the user's message on failure; an
    // adapter opened before the failure stays open until Close().
    void Open(const QString &portText, tSettings *config);

    void Close() noexcept override;
    bool IsOpen() const override { return m_handle != FT_INVALID_HANDLE_VALUE; }

    bool Write(const uint8_t *data, uint32_t length, uint32_t &written) override;
    bool Read(uint8_t *buffer, uint32_t length, uint32_t &received) override;
    uint32_t ReadTimeout() const override;
    bool SetReadTimeout(uint32_t ms) override;
    bool Purge(uint32_t purgeFlags) override;
    bool SetRts(bool on) override;
    bool SetBreak(bool on) override;
    bool GetModemStatus(uint32_t &status) override;
    bool SetBaudRate(int baud) override;
    int BaudRate() const override;
    QString LastError() const override { return m_lastError; }

    FT_HANDLE Handle() const { return m_handle; }

private:
    bool Fail(); // keeps the system's message; returns false
    // The loaded table, or null (the failure then is the table's text).
    tFTDILibrary *Table();

    FT_HANDLE m_handle = FT_INVALID_HANDLE_VALUE;
    tFTDILibrary *m_table = nullptr;
    QString m_lastError;
};
