#pragma once
// The link below tDevice: one open device handle per connection, whatever carries it
// (serial port, FTDI adapter, HID device, BLE device). tDevice forms every request once
// and hands it to Exchange(); the measurement thread reads the same handle while a
// measurement runs. Opening is the job of each link's own class, which throws an
// exception carrying the user's message on failure; what stays open is this.
#include <QString>
#include <cstdint>

// Purge flags, with the values the device code passes ("flags 15", "flags 12", "flags 8").
namespace PurgeFlag
{
constexpr uint32_t TxAbort = 0x01;
constexpr uint32_t RxAbort = 0x02;
constexpr uint32_t TxClear = 0x04;
constexpr uint32_t RxClear = 0x08;
constexpr uint32_t All = TxAbort | RxAbort | TxClear | RxClear;
} // namespace PurgeFlag

// Modem-status bits as the links report them.
namespace ModemLine
{
constexpr uint32_t ClearToSend = 0x10;
constexpr uint32_t DataSetReady = 0x20;
constexpr uint32_t Ring = 0x40;
constexpr uint32_t CarrierDetect = 0x80;
} // namespace ModemLine

class DeviceTransport
{
public:
    virtual ~DeviceTransport() = default;
    DeviceTransport() = default;
    DeviceTransport(const DeviceTransport &) = delete;
    DeviceTransport &operator=(const DeviceTransport &) = delete;

    // Closes the link the way the link closes (serial port: RTS off; FTDI: RTS off, then
    // a break). Never throws; a second call does nothing.
    virtual void Close() noexcept = 0;
    virtual bool IsOpen() const = 0;

    // One request and its fixed-length reply:
    //  - length 0 sends nothing (only reads); otherwise exactly `length` bytes are sent;
    //  - replyLength 0 reads nothing (`reply` may be null); otherwise reads until exactly
    //    replyLength bytes arrived or timeoutMs passed, into `reply`;
    //  - true only when the whole request was written and the whole reply arrived;
    //  - never throws for a failed write or read;
    //  - with `log` set, writes the request and reply dumps to the program log.
    virtual bool Exchange(const uint8_t *request, uint32_t length, uint8_t *reply, uint32_t replyLength,
                          uint32_t timeoutMs, bool log) = 0;

    // The protocol form the open chose: the hub form (true) or the older single-letter form.
    bool HubMode() const { return m_hubMode; }
    void SetHubMode(bool hub) { m_hubMode = hub; }

protected:
    bool m_hubMode = true;
};

// A link driven like a serial port: the serial port itself and the FTDI adapter. The
// request exchange is written once here over the primitives below; the measurement
// thread's serial and FTDI loops use the same primitives.
class SerialLine : public DeviceTransport
{
public:
    // One write call; `written` is what the link took (less than `length` is a short write).
    virtual bool Write(const uint8_t *data, uint32_t length, uint32_t &written) = 0;
    // One read call: returns when `length` bytes have arrived or ReadTimeout() ms have
    // passed since the call began, whichever is first. False only when the link reports
    // an error; a time-out with fewer bytes is a success with the smaller `received`.
    virtual bool Read(uint8_t *buffer, uint32_t length, uint32_t &received) = 0;
    virtual uint32_t ReadTimeout() const = 0; // the read total time-out, ms
    virtual bool SetReadTimeout(uint32_t ms) = 0;
    virtual bool Purge(uint32_t purgeFlags) = 0; // PurgeFlag bits
    virtual bool SetRts(bool on) = 0;
    virtual bool SetBreak(bool on) = 0;
    // ModemLine bits; false when the link has no modem lines to report.
    virtual bool GetModemStatus(uint32_t &status) = 0;
    // Line speed in baud, 8 data bits, no parity, one stop bit, RTS enabled; every
    // other line setting stays as it was.
    virtual bool SetBaudRate(int baud) = 0;
    virtual int BaudRate() const = 0;
    // The system's message for the last failed primitive.
    virtual QString LastError() const = 0;

    // The request exchange of both serial-style links: in the hub form a 0x00 byte
    // resynchronises first and the request goes one byte per write call; in the older
    // form it goes in one call.
    bool Exchange(const uint8_t *request, uint32_t length, uint8_t *reply, uint32_t replyLength,
                  uint32_t timeoutMs, bool log) override;
};
