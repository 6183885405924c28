// Acquisition on a HID link over an emulated HID sensor: the start report, frames built
// report by report, rejected reports, and a stop that ends a pending read at once.
#include "common/Bytes.h"
#include "CapturedLog.h"
#include "PacketChecks.h"
#include "PostedMessages.h"
#include "StandInHidBackend.h"

#include "core/Device.h"
#include "core/HidTransport.h"
#include "core/MeasureThread.h"
#include "core/Settings.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>
#include <thread>

namespace {

const QString NodePath = QStringLiteral("/dev/hidraw-emu1");
// 38400 * 1.05 / 100 is 403.2, which truncates to 403; this is the length every built frame must
// have at the speed the fixture sets.
constexpr int PacketSize = 403;   // 38400 * 1.05 / 100

// Members are built in declaration order, so standIn is installed before hid refers to its device;
// each test gets fresh settings, a log capture and a receiver for posted messages.
struct HidMeasure : ::testing::Test {
    InstalledHidStandIn standIn{NodePath};
    emu::HidStandIn &hid = standIn.device;
    tSettings settings;
    CapturedLog log;
    PostedMessages messages;

    HidMeasure()
    {
        settings.SetSettingByName("Timeout", "0");
        // The info fields are copied, given the speed 38400 and written back, so the device
        // reports the speed from which PacketSize is derived.
        emu::InfoFields info = hid.Engine().Info();
        info.speed = "38400";
        hid.Engine().SetInfo(info);
    }

    // A stream of `bytesPerSecond`; 0 values: the device falls silent after its start reply.
    void Stream(int bytesPerSecond, qint64 values = -1)
    {
        emu::StreamConfig stream;
        stream.bytesPerSecond = bytesPerSecond;
        stream.valueLimit = values;
        hid.Engine().SetStream(stream);
    }
    // Messages posted by the acquisition thread are delivered while the condition is polled; after
    // timeoutMs the last check is returned.
    bool WaitFor(const std::function<bool()> &done, int timeoutMs = 3000)
    {
        return messages.WaitUntil(done, timeoutMs);
    }
};

TEST_F(HidMeasure, StreamIsFramedReportByReportWithoutLoss)
{
    Stream(20000);
    tDevice device(NodePath, DeviceType::HID, &settings, false);
    QString message;
    ASSERT_TRUE(device.Init(message)) << message.toStdString();
    tDeviceInfo info;
    ASSERT_TRUE(device.Info(info, false));
    ASSERT_TRUE(device.Start(1));
    // Takes up to 150 packets within 20 s, and TakeRest after Stop collects what was still queued,
    // so the counter check covers every frame.
    std::vector<QByteArray> packets = TakePackets(device, messages, 150, 20000);
    device.Stop();
    TakeRest(device, packets);
    // At least 101 consecutive values must be carried, starting at value 0 because fromStart is
    // true.
    EXPECT_GT(ExpectOlderFrames(packets, PacketSize, true), 100);
    // Byte 1 of each frame is a counter that wraps at 256, so frame 300 must hold 300 mod 256 =
    // 44.
    for (size_t i = 0; i < packets.size(); ++i)
        ASSERT_EQ(uint8_t(packets[i][1]), uint8_t(i)) << "counter of frame " << i;
    EXPECT_EQ(messages.Count(AppMsg::NoReplyOrReadFailed), 0);
    EXPECT_TRUE(log.Contains("SEND: start report written."));
    const auto reports = hid.OutputReports();
    // Report 0 is the info request and report 1 the start request; at least one more report must
    // follow them.
    ASSERT_GE(reports.size(), 3);
    EXPECT_EQ(reports[1].left(3), Bytes({2, 'S', 0}));   // after "I": the start report
    EXPECT_EQ(hid.Engine().StopCount(), 1);
    EXPECT_TRUE(log.Contains("HID Read After Stop #0"));
}

TEST_F(HidMeasure, ReportsAreTakenByTheirCountOrRejected)
{
    // The device falls silent after its start reply, so the only input reports are the four
    // injected below.
    Stream(0, 0);
    HidTransport link;
    hid.SetReports(64, 64);
    link.Open(NodePath, &settings);
    // The thread begins on construction and sends the start request itself, and the wait that
    // follows keeps the injections after that request.
    auto thread = std::make_unique<tMeasureThread>(1, &link, 38400, DeviceType::HID, 0, true);
    ASSERT_TRUE(WaitFor([&] { return hid.Engine().RequestCount("S") == 1; }));
    // In a 64-byte report the id and count take two bytes, so count 255 takes all 62 payload
    // bytes.
    hid.InjectReport(Bytes({1, 255}) + QByteArray(62, char(0x0C)));   // 255: the whole report
    hid.InjectReport(Bytes({2, 1, 0x0C}));                            // another report id
    // 63 exceeds the 62 bytes a 64-byte report can carry, so this report is rejected with the "Too
    // Many Data" line checked below.
    hid.InjectReport(Bytes({1, 63, 0x0C}));                           // count past the report
    hid.InjectReport(Bytes({1, 2, 0x1C, 0x2C}));
    // Two packets are expected, one for each accepted report; the two rejected reports produce no
    // packet.
    ASSERT_TRUE(WaitFor([&] { return thread->GetPacketCount() == 2; }));
    thread->Stop();
    thread->WaitFor();

    // GetPacket hands over Data, which is copied into a QByteArray and then freed here with
    // delete[].
    tPacket first = thread->GetPacket(), second = thread->GetPacket();
    ASSERT_NE(first.Data, nullptr);
    ASSERT_NE(second.Data, nullptr);
    const QByteArray a(reinterpret_cast<char *>(first.Data), first.Size);
    const QByteArray b(reinterpret_cast<char *>(second.Data), second.Size);
    delete[] first.Data;
    delete[] second.Data;
    // Frame 0 holds the three head bytes with counter 0, the 62 payload bytes at offsets 3 to 64,
    // and then 0xF7 at offset 65.
    EXPECT_EQ(a.mid(0, 3), Bytes({0xFE, 0, 0xF0}));
    EXPECT_EQ(a.mid(3, 62), QByteArray(62, char(0x0C)));
    EXPECT_EQ(uint8_t(a[65]), 0xF7);
    // The two rejected reports used up counters 1 and 2.
    EXPECT_EQ(b.mid(0, 6), Bytes({0xFE, 3, 0xF0, 0x1C, 0x2C, 0xF7}));
    EXPECT_TRUE(log.Contains("First byte in report is 0x02"));
    EXPECT_TRUE(log.Contains("Too Many Data"));
}

TEST_F(HidMeasure, StopEndsAPendingReadWithinMilliseconds)
{
    Stream(0, 0);
    HidTransport link;
    link.Open(NodePath, &settings);
    tMeasureThread thread(1, &link, 38400, DeviceType::HID, 0, true);
    ASSERT_TRUE(WaitFor([&] { return log.Contains("SEND: start report written."); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));   // the read is pending now
    QElapsedTimer timer;
    timer.start();
    // The timer covers Stop and WaitFor together, and the pending read must end within 200 ms of
    // them.
    thread.Stop();
    thread.WaitFor();
    EXPECT_LT(timer.elapsed(), 200);   // not the read's 10 s time-out
    EXPECT_TRUE(log.Contains("Terminating..."));
    // A stop is not treated as a failure, so no packet is queued and no NoReplyOrReadFailed is
    // posted.
    EXPECT_EQ(thread.GetPacketCount(), 0);
    EXPECT_EQ(messages.Count(AppMsg::NoReplyOrReadFailed), 0);
}

TEST_F(HidMeasure, BadStartsEndTheThreadWithTheirNotice)
{
    // arrange sets up the fault; speed and open feed the thread and the link; logged is the line
    // expected, or null when no log line is checked.
    struct Case {
        const char *name;
        std::function<void()> arrange;
        int32_t speed;
        bool open;
        const char *logged;
    } cases[] = {
        {"status 1", [this] { hid.Engine().SetFault("S", emu::Fault::WithStatus(1)); }, 38400, true,
         "ERR in[2]: 1"},
        {"no reply", [this] { hid.SetDeaf(true); }, 38400, true, "Read Error: Timeout"},
        {"speed 0", [] {}, 0, true, nullptr},
        {"report lengths unknown", [] {}, 38400, false, "MEASURE: Unable to get HID preparsed data."},
    };
    for (const auto &c : cases) {
        // Faults, deafness and the stream are reset first, and messages and log are cleared after
        // arrange, so the checks see only this case.
        hid.Engine().ClearFaults();
        hid.SetDeaf(false);
        Stream(0, 0);
        c.arrange();
        messages.messages.clear();
        log.Clear();
        HidTransport link;
        // When the link is left closed it has no report lengths, and the thread logs that it
        // cannot get the preparsed data.
        if (c.open)
            link.Open(NodePath, &settings);
        tMeasureThread thread(1, &link, c.speed, DeviceType::HID, 0, true);
        EXPECT_TRUE(WaitFor([&] { return thread.IsFinished(); })) << c.name;
        // A final delivery picks up the notice that the thread posted just before it finished.
        messages.Deliver();
        // Each bad start must post NoReplyOrReadFailed with wParam 1 exactly once.
        EXPECT_EQ(messages.Count(AppMsg::NoReplyOrReadFailed, 1), 1) << c.name;
        if (c.logged) {
            EXPECT_TRUE(log.Contains(c.logged)) << c.name;
        }
        link.Close();
    }
}

} // namespace
