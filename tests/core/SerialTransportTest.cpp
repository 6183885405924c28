// The serial-port link: its open, its request mechanics and traffic log, the port list.
#include "CapturedLog.h"
#include "EmulatedDevice.h"

#include "core/Exceptions.h"
#include "core/SerialPortList.h"
#include "core/SerialTransport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

using emu::Fault;
using emu::ProtocolForm;

namespace
{
// -1 when the device has no transport or one that is not serial, since dynamic_cast then gives
// null.
int BaudOf(tDevice &device)
{
    auto *serial = dynamic_cast<SerialTransport *>(device.GetTransport());
    return serial ? serial->BaudRate() : -1;
}
} // namespace

TEST(SerialTransport, HubRequestLogsEveryStepOfTheExchange)
{
    EmulatedDevice hub;
    ASSERT_TRUE(hub.Open());
    CapturedLog log;
    tDeviceInfo info;
    ASSERT_TRUE(hub.device->Info(info, true));
    // The reply text is 34 characters; Pad39 fills it to 39 bytes, which the expected HEX line
    // shows as five trailing 0x20 bytes.
    const QByteArray reply = emu::SensorEmulator::Pad39("EMUHUB,1.0,01.01.2024,4,00000001,0");
    // The exchange sends an empty command first to resynchronise, then the 5-byte request (INFO
    // and its zero byte), and reads exactly 39 bytes; the final empty entry comes from the last
    // line end.
    const QByteArrayList expected = {
        "FIX: Empty command",
        "FIX: write success",
        "FIX: read bytes 39",
        "SEND: purge comm",
        "SEND: write bytes 5",
        "SEND: HEX 0x49 0x4E 0x46 0x4F 0x00 ",
        QByteArray("SEND: BIN 'INFO") + '\0' + "'",
        "SEND: request written",
        "RECV: try to read bytes 39",
        "RECV: read bytes 39",
        "RECV: HEX 0x45 0x4D 0x55 0x48 0x55 0x42 0x2C 0x31 0x2E 0x30 0x2C 0x30 0x31 0x2E 0x30 0x31 0x2E 0x32 "
        "0x30 0x32 0x34 0x2C 0x34 0x2C 0x30 0x30 0x30 0x30 0x30 0x30 0x30 0x31 0x2C 0x30 0x20 0x20 0x20 0x20 "
        "0x20 ",
        "RECV: BIN '" + reply + "'",
        "",
    };
    EXPECT_EQ(log.Lines(), expected);
    // The resynchronisation byte, then the request, as the device received them.
    const QList<emu::Request> requests = hub.engine().Requests();
    // The device saw the resynchronisation as an empty request ahead of INFO.
    ASSERT_EQ(requests.size(), 2);
    EXPECT_EQ(requests[0].text, "");
    EXPECT_EQ(requests[1].text, "INFO");
}

TEST(SerialTransport, OlderFormSendsNoResynchronisationAndLogsShortReplies)
{
    // The older protocol form skips the empty resynchronising command, so no "FIX:" lines appear.
    EmulatedDevice sensor(ProtocolForm::Older);
    sensor.engine().SetFault("R", Fault::Silence());
    ASSERT_TRUE(sensor.Open());
    CapturedLog log;
    // Reset sends "R" and its zero byte and waits for one byte; the silenced device sends none, so
    // it fails.
    EXPECT_FALSE(sensor.device->Reset());
    const QByteArrayList expected = {
        "SEND: purge comm",      "SEND: write bytes 2",
        "SEND: HEX 0x52 0x00 ",  QByteArray("SEND: BIN 'R") + '\0' + "'",
        "SEND: request written", "RECV: try to read bytes 1",
        "RECV: read bytes 0",    "RECV: HEX ",
        "RECV: BIN ''",          "",
    };
    EXPECT_EQ(log.Lines(), expected);
    EXPECT_EQ(sensor.engine().Requests().size(), 1);
}

TEST(SerialTransport, ReadOnlyExchangeWritesNothing)
{
    EmulatedDevice hub;
    ASSERT_TRUE(hub.Open());
    CapturedLog log;
    uint8_t reply[4] = {};
    // With no request bytes there is no purge and no resynchronisation, yet "request written" is
    // still logged; nothing arrives within the 50 wait, so the call fails.
    EXPECT_FALSE(hub.device->SendRequest(nullptr, 0, reply, 4, 50, true));
    EXPECT_TRUE(hub.engine().Requests().isEmpty());
    EXPECT_FALSE(log.Contains("FIX: Empty command"));
    EXPECT_FALSE(log.Contains("SEND: purge comm"));
    EXPECT_TRUE(log.Contains("SEND: request written"));
    EXPECT_TRUE(log.Contains("RECV: read bytes 0"));

    // A reply one byte short within the time-out fails and logs the count.
    hub.engine().SetFault("INFO", Fault::Short(38));
    log.Clear();
    tDeviceInfo info;
    EXPECT_FALSE(hub.device->Info(info, true));
    EXPECT_TRUE(log.Contains("RECV: read bytes 38"));
}

TEST(SerialTransport, OpenChoosesTheProtocolAndTheLineSpeed)
{
    struct Case {
        const char *ignoreCD, *defSpeed, *speedUp;
        bool hub;
        int baud;
    };
    // An empty IgnoreCD gives hub mode at 921600 whatever DefCDCSpeed says; with "1" a sensor link
    // uses DefCDCSpeed when it reads as a number, and 38400 when it is absent or, like "fast", not
    // a number.
    const Case cases[] = {
        {nullptr, "57600", "0", true, 921600}, // hub: DefCDCSpeed is not read
        {"1", nullptr, nullptr, false, 38400},
        {"1", "57600", nullptr, false, 57600},
        {"1", "fast", nullptr, false, 38400},
        {"1", "250000", "0", false, 250000}, // any speed, not only the standard ones
    };
    for (const Case &c : cases) {
        EmulatedDevice link;
        link.config.SetSettingByName("IgnoreCD", c.ignoreCD ? c.ignoreCD : "");
        if (c.defSpeed)
            link.config.SetSettingByName("DefCDCSpeed", c.defSpeed);
        if (c.speedUp)
            link.config.SetSettingByName("CDCSpeedUp", c.speedUp);
        ASSERT_TRUE(link.Open());
        EXPECT_EQ(link.device->IsHubMode(), c.hub);
        EXPECT_EQ(BaudOf(*link.device), c.baud);
    }
}

TEST(SerialTransport, OpenFailuresGiveTheUsersMessage)
{
    tSettings config;
    config.SetSettingByName("Timeout", "-100"); // a negative wait is no wait
    tDevice missing("/dev/veltrin-no-such-port", DeviceType::COM, &config, false);
    QString message;
    EXPECT_FALSE(missing.Init(message));
    EXPECT_EQ(message, QStringLiteral("Невозможно открыть устройство '/dev/veltrin-no-such-port'.\r\n"
                                      "Система сообщает: No such file or directory"));
    EXPECT_FALSE(missing.IsOpen());

    // A port already held by another device object is not shared.
    EmulatedDevice hub;
    ASSERT_TRUE(hub.Open());
    // The same pty path, still held by the hub's device, must be refused; once that device is
    // reset the port opens.
    tDevice second(hub.pty.Path(), DeviceType::COM, &config, false);
    EXPECT_FALSE(second.Init(message));
    EXPECT_TRUE(message.startsWith(QStringLiteral("Невозможно открыть устройство '") + hub.pty.Path()));
    hub.device.reset();
    EXPECT_TRUE(second.Init(message)) << message.toStdString();
}

TEST(Device, UnknownTypesAndRepeatedCleanup)
{
    // Type 7 is no known device type: Init fails with a fixed message, SendRequest throws, and
    // Cleanup may be called twice.
    tDevice odd("1", 7, nullptr, false);
    QString message;
    EXPECT_FALSE(odd.Init(message));
    EXPECT_EQ(message, "tDevice::Init: Unknown device type");
    EXPECT_THROW(odd.SendRequest(nullptr, 0, nullptr, 0, 0, false), Exception);
    odd.Cleanup();
    odd.Cleanup();

    EmulatedDevice hub;
    ASSERT_TRUE(hub.Open());
    hub.device->Cleanup();
    EXPECT_FALSE(hub.device->IsOpen());
    tDeviceInfo info;
    // A device already cleaned up fails a request instead of throwing.
    EXPECT_FALSE(hub.device->Info(info, false)); // a closed device answers nothing
    hub.device->Cleanup();
}

TEST(Device, DisplayNamesAndNumbers)
{
    struct Case {
        const char *port;
        uint8_t type;
        bool bluetooth;
        QString display;
    };
    // A Bluetooth serial port gets a "BT-" prefix, and a BLE name is cut at the tab that precedes
    // its address.
    const Case cases[] = {
        {"/dev/rfcomm0", DeviceType::COM, true, "BT-/dev/rfcomm0"},
        {"/dev/ttyUSB0", DeviceType::COM, false, "/dev/ttyUSB0"},
        {"Sensor 1\tAA:BB", DeviceType::BLE, false, "Sensor 1"},
        {"Sensor 2", DeviceType::BLE, false, "Sensor 2"},
        {"4626", DeviceType::FTDI, false, "4626"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tDevice(c.port, c.type, nullptr, c.bluetooth).GetDisplayName(), c.display) << c.port;

    // An FTDI name is read as the number; a BLE entry gives 0.
    EXPECT_EQ(tDevice("4626", DeviceType::FTDI, nullptr, false).GetDeviceNumber(), 4626);
    EXPECT_EQ(tDevice("Sensor\tid", DeviceType::BLE, nullptr, false).GetDeviceNumber(), 0);
    // Serial ports: the device number of the node, distinct for each open port.
    emu::PtyEmulator a, b;
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(b.Start());
    struct stat node {
    };
    ASSERT_EQ(stat(a.Path().toLocal8Bit().constData(), &node), 0);
    const int number = tDevice(a.Path(), DeviceType::COM, nullptr, false).GetDeviceNumber();
    // The number packs major and minor as (major << 20) | minor: major 136, minor 5 gives
    // 142606336 + 5 = 142606341.
    EXPECT_EQ(number, int((major(node.st_rdev) << 20) | minor(node.st_rdev)));
    EXPECT_NE(number, tDevice(b.Path(), DeviceType::COM, nullptr, false).GetDeviceNumber());
}

TEST(SerialPortList, SysfsPortsThenTheConfiguredPaths)
{
    QTemporaryDir sys;
    // Makes sysfs-like entries: a folder per port, a "device" subfolder when hardware stands
    // behind it, and an optional "type" file.
    auto add = [&](const QString &name, bool device, const char *type = nullptr) {
        QDir(sys.path()).mkpath(name + (device ? "/device" : ""));
        if (type) {
            QFile file(sys.filePath(name + "/type"));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(type);
        }
    };
    // Type 4 keeps ttyS0; ttyS1, type 0, is left out.
    add("ttyS0", true, "4\n");
    add("ttyS1", true, "0\n"); // registered, no hardware
    add("ttyUSB0", true);
    add("ttyUSB1", false); // no device behind it
    add("ttyACM10", true);
    add("ttyACM2", true);
    // Kept although it has no "device" folder, and marked Bluetooth.
    add("rfcomm0", false);
    add("tty0", true); // not a serial port
    add("console", true);

    tSettings config;
    // Entries are split at ";", blanks trimmed, empty ones skipped, and "/dev/ttyUSB0", already
    // listed from sysfs, is not repeated.
    config.SetSettingByName("SerialPorts", " /dev/pts/5 ;;/dev/rfcomm7;/dev/ttyUSB0");
    QStringList paths, bluetooth;
    for (const SerialPortEntry &port : ListSerialPorts(&config, sys.path(), "/dev")) {
        paths.append(port.Path);
        if (port.Bluetooth)
            bluetooth.append(port.Path);
    }
    // Sysfs ports come first, with digits compared as numbers (ttyACM2 before ttyACM10), then the
    // configured paths in their given order.
    EXPECT_EQ(paths, (QStringList{"/dev/rfcomm0", "/dev/ttyACM2", "/dev/ttyACM10", "/dev/ttyS0",
                                  "/dev/ttyUSB0", "/dev/pts/5", "/dev/rfcomm7"}))
        << paths.join(' ').toStdString();
    EXPECT_EQ(bluetooth, (QStringList{"/dev/rfcomm0", "/dev/rfcomm7"}));
    // Without a configuration only the five sysfs ports remain.
    EXPECT_EQ(ListSerialPorts(nullptr, sys.path(), "/dev").size(), 5);
    // A sysfs folder that does not exist gives an empty list, not an error.
    EXPECT_TRUE(ListSerialPorts(nullptr, sys.filePath("missing"), "/dev").isEmpty());
}
