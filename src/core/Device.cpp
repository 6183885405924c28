/*
 * Opens a device by choosing the open for its type, and turns any Exception from that open into a
 * false result with the message, after closing whatever was opened. Once a link exists, its hub
 * flag replaces the device's own. SendRequest is the single path from a request to the link, and
 * it refuses when the FTDI driver table is absent or no link is open. Cleanup is shared by the
 * destructor and the failure path. It ends a running measurement before it closes the link.
 */
#include "core/Device.h"

#include "core/Exceptions.h"
#include "core/FTDILibrary.h"
#include "core/LogFile.h"

#include <atomic>
#include <sys/stat.h>
#include <sys/sysmacros.h>

namespace
{
// Shared by every device. Each HID open takes the next value, so the first HID device opened gets
// 1. It is atomic because detectors create and open devices on their own threads.
std::atomic<int> HIDCounter{0};
}

tDevice::tDevice(const QString &port, uint8_t deviceType, tSettings *config, bool bluetooth)
    : DeviceType(deviceType), Port(port), Bluetooth(bluetooth), Config(config)
{
}

tDevice::~tDevice()
{
    Cleanup();
}

int tDevice::HIDDevicesOpened()
{
    return HIDCounter.load();
}

bool tDevice::Init(QString &message)
{
    message.clear();
    try {
        switch (DeviceType) {
        case DeviceType::FTDI:
            OpenFTDI(Port, Config);
            break;
        case DeviceType::COM:
            // The port text of a serial port is its device path.
            OpenCOM(Port, Config);
            break;
        case DeviceType::HID:
            // The number is taken before the open, so a failed HID open still uses one up.
            HIDNumber = ++HIDCounter;
            OpenHID(Port, Config);
            break;
        case DeviceType::BLE:
            OpenBLE(Port, Config);
            break;
        default:
            throw Exception(QStringLiteral("tDevice::Init: Unknown device type"));
        }
    } catch (const Exception &error) {
        Cleanup();
        message = error.message();
        return false;
    }
    if (Transport)
        HubMode = Transport->HubMode();
    return true;
}

void tDevice::Cleanup() noexcept
{
    // The measurement thread reads from the link, so it must end before the link is closed.
    if (IsMeasuring())
        Stop();
    if (Transport) {
        Transport->Close();
        Transport.reset();
    }
}

bool tDevice::SendRequest(const uint8_t *request, uint32_t length, uint8_t *reply, uint32_t replyLength,
                          uint32_t timeoutMs, bool log)
{
    if (DeviceType > DeviceType::BLE)
        throw Exception(QStringLiteral("tDevice::SendRequest: Unknown device type"));
    // Without the FTDI driver table an FTDI device cannot be reached at all.
    if (DeviceType == DeviceType::FTDI && !tFTDILibrary::Instance()->IsLoaded()) {
        if (log)
            LogToProgramLog(FTDINotLoadedText());
        return false;
    }
    if (!Transport)
        return false;
    return Transport->Exchange(request, length, reply, replyLength, timeoutMs, log);
}

QString tDevice::GetDisplayName() const
{
    switch (DeviceType) {
    case DeviceType::HID:
        LogToProgramLog(QStringLiteral("HID%1: %2").arg(HIDNumber).arg(Port));
        return QStringLiteral("HID%1").arg(HIDNumber);
    case DeviceType::COM:
        return Bluetooth ? QStringLiteral("BT-") + Port : Port;
    case DeviceType::BLE: {
        const int tab = Port.indexOf(QLatin1Char('\t'));
        // The BLE port text is a name, a TAB and an id. For example, "Sensor\tAB12" is shown as
        // "Sensor", and text without a TAB is shown whole.
        return tab < 0 ? Port : Port.left(tab);
    }
    default:
        return Port;
    }
}

int tDevice::GetDeviceNumber() const
{
    bool isNumber = false;
    const int number = Port.toInt(&isNumber, 10);
    if (isNumber)
        return number;
    struct stat node {
    };
    // For example, a character node with major 188 and minor 0 gives 188 << 20 = 197132288. The
    // minor keeps only its low 20 bits.
    if (!Port.isEmpty() && stat(Port.toLocal8Bit().constData(), &node) == 0 && S_ISCHR(node.st_mode))
        return int((uint32_t(major(node.st_rdev)) << 20) | (uint32_t(minor(node.st_rdev)) & 0xFFFFF));
    return 0;
}
