// Acquisition on a serial port whose far end is the emulator on a pseudo-terminal.
#include "CapturedLog.h"
#include "EmulatedDevice.h"
#include "PacketChecks.h"

#include <gtest/gtest.h>

using emu::ProtocolForm;
using emu::StreamConfig;

namespace
{

// The device number of a serial port is that of its device node.
int DeviceNumberOf(const EmulatedDevice &device)
{
    // This number is the wParam expected on the PacketQueued messages counted in the hub test.
    return device.device->GetDeviceNumber();
}

// The info fields are copied, given one port and the given speed, and written back to the engine.
void SetSpeed(emu::SensorEmulator &engine, const QByteArray &speed)
{
    emu::InfoFields info = engine.Info();
    info.ports = "1";
    info.speed = speed;
    engine.SetInfo(info);
}

// Opens the device and runs the info exchange, then clears the engine's request record, so later
// RequestCount checks count only requests after identification.
bool Identify(EmulatedDevice &emulated)
{
    if (!emulated.Open())
        return false;
    tDeviceInfo info;
    const bool identified = emulated.device->Info(info, false);
    emulated.engine().ClearRequests();
    return identified;
}

// Gives -1 when the device's transport is not a SerialLine.
int LineSpeed(EmulatedDevice &emulated)
{
    auto *line = dynamic_cast<SerialLine *>(emulated.device->GetTransport());
    return line ? line->BaudRate() : -1;
}

} // namespace

TEST(SerialMeasure, HubFramesArriveUnchangedInOrder)
{
    EmulatedDevice hub;
    StreamConfig stream;
    stream.packetSize = 64;
    // The stream is 20000 frames of 64 bytes, sent at 2000000 bytes per second.
    stream.frameLimit = 20000;
    stream.bytesPerSecond = 2000000;
    hub.engine().SetStream(stream);
    ASSERT_TRUE(Identify(hub));
    PostedMessages messages;
    ASSERT_TRUE(hub.device->Start(0x0F));
    const std::vector<QByteArray> packets = TakePackets(*hub.device, messages, 20000, 60000);
    // Taking the packets can finish before every PacketQueued message has been delivered, so this
    // waits up to 5 s for all 20000.
    EXPECT_TRUE(messages.WaitUntil([&] { return messages.Count(AppMsg::PacketQueued) >= 20000; }, 5000));
    ASSERT_EQ(packets.size(), 20000u);
    ExpectHubFrames(packets, 0x0F, 64);
    EXPECT_EQ(messages.Count(AppMsg::PacketQueued, DeviceNumberOf(hub)), 20000);
    hub.device->Stop();
    EXPECT_EQ(hub.engine().StopCount(), 1);
    EXPECT_EQ(LineSpeed(hub), 921600);
}

TEST(SerialMeasure, ShortHubReadIsNoticedAtOnce)
{
    EmulatedDevice hub;
    StreamConfig stream;
    stream.packetSize = 50;
    stream.cutFrame = 30; // frame 30 breaks off after 20 bytes, then the hub falls silent
    stream.cutTo = 20;
    hub.engine().SetStream(stream);
    ASSERT_TRUE(Identify(hub));
    CapturedLog log;
    PostedMessages messages;
    ASSERT_TRUE(hub.device->Start(1));
    std::vector<QByteArray> packets = TakePackets(*hub.device, messages, 30, 10000);
    EXPECT_TRUE(
        messages.WaitUntil([&] { return messages.Count(AppMsg::NoReplyOrReadFailed, 2) >= 1; }, 5000));
    TakeRest(*hub.device, packets);
    hub.device->Stop();
    // Frames 0 to 29 arrive whole, and the cut frame 30 is never queued.
    ASSERT_EQ(packets.size(), 30u);
    ExpectHubFrames(packets, 1, 50);
    EXPECT_TRUE(log.Lines().contains("RECV PACKET: ReadTimeout"));
}

TEST(SerialMeasure, OlderStreamSwitchesTheSpeedAndIsFramed)
{
    EmulatedDevice sensor(ProtocolForm::Older);
    // The idle line speed of 19200 comes from the settings, while the device reports 57600 as its
    // stream speed.
    sensor.config.SetSettingByName(QStringLiteral("DefCDCSpeed"), QStringLiteral("19200"));
    SetSpeed(sensor.engine(), "57600");
    StreamConfig stream;
    stream.bytesPerSecond = 5760;
    sensor.engine().SetStream(stream);
    ASSERT_TRUE(Identify(sensor));
    // Identification runs at the idle speed, before any switch.
    ASSERT_EQ(LineSpeed(sensor), 19200);
    PostedMessages messages;
    ASSERT_TRUE(sensor.device->Start(1));
    std::vector<QByteArray> packets = TakePackets(*sensor.device, messages, 12, 10000);
    // While the stream runs, the line has switched to the speed the device reported.
    EXPECT_EQ(LineSpeed(sensor), 57600);
    TakeRest(*sensor.device, packets);
    sensor.device->Stop();
    // 57600 * 1.05 / 100 bytes per frame; about 100 ms of the stream in each.
    EXPECT_GT(ExpectOlderFrames(packets, 604, false), 50);
    // One S request and one T request, counted from the end of identification.
    EXPECT_EQ(sensor.engine().RequestCount("S"), 1);
    EXPECT_EQ(sensor.engine().RequestCount("T"), 1);
    EXPECT_EQ(LineSpeed(sensor), 19200); // back at the idle speed
}

TEST(SerialMeasure, WithoutSpeedUpTheLineKeepsItsSpeed)
{
    EmulatedDevice sensor(ProtocolForm::Older);
    sensor.config.SetSettingByName(QStringLiteral("CDCSpeedUp"), QStringLiteral("0"));
    SetSpeed(sensor.engine(), "38400");
    StreamConfig stream;
    stream.bytesPerSecond = 3840;
    sensor.engine().SetStream(stream);
    ASSERT_TRUE(Identify(sensor));
    PostedMessages messages;
    ASSERT_TRUE(sensor.device->Start(1));
    std::vector<QByteArray> packets = TakePackets(*sensor.device, messages, 8, 10000);
    TakeRest(*sensor.device, packets);
    sensor.device->Stop();
    EXPECT_EQ(LineSpeed(sensor), 38400);
    // 38400 * 1.05 / 100 is 403.2, which truncates to 403; the number of values returned is not
    // checked here.
    ExpectOlderFrames(packets, 403, false);
}
