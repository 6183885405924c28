#pragma once
// One open connection to a sensor or hub over one link: FTDI adapter (0), serial port (1),
// HID device (2) or Bluetooth LE device (3). It keeps the identity of the last INFO reply,
// forms every request of the device protocol in its hub form and its older single-letter
// form, and hands each one to the link (DeviceTransport) opened for it.
// A device is used by one thread at a time.
#include "core/DeviceTransport.h"
#include "core/MeasureThread.h"

#include <QString>
#include <cstdint>
#include <map>
#include <memory>

class tSettings;

// The six fields of an INFO reply.
struct tDeviceInfo {
    QString Name;
    QString Version;
    QString Date;
    uint8_t Ports = 0;
    QString Serial;
    QString Speed;
};
// One port of a hub, as LIST and ID describe it.
using tInfo = tDeviceInfo;

namespace DeviceType {
constexpr uint8_t FTDI = 0;
constexpr uint8_t COM = 1;
constexpr uint8_t HID = 2;
constexpr uint8_t BLE = 3;
} // namespace DeviceType

class tDevice {
public:
    // port: FTDI the adapter's location id in decimal; serial port its device path;
    // HID the device path; BLE the device name, a TAB and the device id. Opens nothing.
    tDevice(const QString &port, uint8_t deviceType, tSettings *config, bool bluetooth);
    virtual ~tDevice();
    tDevice(const tDevice &) = delete;
    tDevice &operator=(const tDevice &) = delete;

    // Opens the link. False with the reason in `message`; the device is then closed again.
    bool Init(QString &message);
    // Closes the link. Never throws; safe to call again.
    virtual void Cleanup() noexcept;

    // The request contract of every link (see DeviceTransport::Exchange). False when the
    // device is not open; an unknown device type throws Exception.
    bool SendRequest(const uint8_t *request, uint32_t length, uint8_t *reply, uint32_t replyLength,
                     uint32_t timeoutMs, bool log);

    // --- requests of the device protocol
    bool Info(tDeviceInfo &info, bool log);
    bool List(const tDeviceInfo &info, std::map<uint8_t, tInfo> &ports);
    bool Reset();
    bool SetFreq(int port, int value);
    // replyWord: what the sensor sends after the acknowledgement: -1 a length byte and
    // that many bytes; 0 nothing (older form: a length byte); n in 1..129 a length byte and
    // n bytes of which the first "length" count.
    bool Connect(int port, const QString &command, QString &reply, int replyWord);
    QString Test();
    bool Boot(int number, const QString &data, QString &reply);
    void SetSerial(const QString &serial);
    bool Request(const QString &text, uint32_t replyLength, QString &reply, uint32_t timeoutMs);
    // One packet on request, FTDI links only: false on any other link, while measuring, or
    // when no packet came. Throws Exception when the FTDI driver table is not loaded.
    bool Once(uint8_t portMask, tPacket &packet);

    // --- measurement
    // Starts the measurement thread on the open link; false when there is no link.
    bool Start(uint8_t portMask);
    // Ends the thread, sends the stop request, returns the line to its idle speed and
    // purges it. Never throws.
    void Stop() noexcept;
    bool IsMeasuring() const;
    int GetPacketCount() const;
    // The oldest queued packet (Data null, Size 0 when none); the caller frees Data.
    void GetPacket(tPacket &packet);
    // One notification of a BLE link, on a thread of the BLE library: to the measurement
    // thread while one runs, otherwise into the link's receive buffer.
    void OnBLEData(const uint8_t *data, uint32_t count);

    // --- accessors
    QString GetName() const { return Name; }
    QString GetSerial() const { return Serial; }
    QString GetPort() const { return Port; }
    uint8_t GetDeviceType() const { return DeviceType; }
    bool IsBluetooth() const { return Bluetooth; }
    bool IsHubMode() const { return HubMode; }
    int GetPortCount(bool force) const { return force || HubMode ? Ports : 1; }
    int GetSpeed() const { return Speed; }
    QString GetDisplayName() const;
    bool IsOpen() const { return Transport && Transport->IsOpen(); }
    // The number that identifies this device in WM_APP+102: the port text when it is a
    // decimal number (an FTDI location id); otherwise, when the port text is the path of a
    // character device, its device number (major << 20 | minor); otherwise 0.
    int GetDeviceNumber() const;
    // The open link, owned by the device (null while closed).
    DeviceTransport *GetTransport() const { return Transport.get(); }

    // How many HID devices have been opened since the program started.
    static int HIDDevicesOpened();

protected:
    // The opens of the four links; each throws Exception with the user's message.
    void OpenCOM(const QString &portName, tSettings *config);
    void OpenFTDI(const QString &port, tSettings *config);
    void OpenHID(const QString &path, tSettings *config);
    void OpenBLE(const QString &port, tSettings *config);

    uint8_t DeviceType;
    std::unique_ptr<DeviceTransport> Transport;   // the open link ("handle")
    std::unique_ptr<tMeasureThread> Thread;        // while measuring; ends before the link closes
    QString Port;
    bool HubMode = true;
    int Speed = 0;
    int SerialSpeed = 38400;
    bool SpeedUp = true;
    bool Bluetooth;
    int Ports = 0;
    QString Name;
    QString Serial;
    tSettings *Config;
    int HIDNumber = 0;

private:
    bool SendText(const QByteArray &text, uint8_t *reply, uint32_t replyLength, uint32_t timeoutMs,
                  bool log = true);
    bool ReadStatus(const QByteArray &text, uint32_t timeoutMs, uint8_t &status);
};
