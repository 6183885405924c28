// The HID link over an emulated HID sensor: requests as output reports, replies gathered
// from input reports through the leftover buffer, and the open's failures.
#include "common/Bytes.h"
#include "StandInHidBackend.h"
#include "TestLog.h"
#include "core/Device.h"
#include "core/Exceptions.h"
#include "core/HidTransport.h"
#include "core/Settings.h"
#include <gtest/gtest.h>
#include <sys/eventfd.h>
#include <thread>
#include <unistd.h>

namespace {

const QString NodePath = QStringLiteral("/dev/hidraw-emu0");

struct HidFixture : ::testing::Test {
    InstalledHidStandIn standIn{NodePath};
    emu::HidStandIn &device = standIn.device;
    tSettings settings;
    HidTransport link;
    TestLog log;

    HidFixture() { settings.SetSettingByName("Timeout", "0"); }
    ~HidFixture() override { link.Close(); }
    // The report lengths are set on the device before the open, because the open reads them from
    // the device.
    void Open(int inLen = 64, int outLen = 64)
    {
        device.SetReports(inLen, outLen);
        link.Open(NodePath, &settings);
    }
    // Waits until the device has taken `count` output reports.
    QList<QByteArray> OutputReports(int count)
    {
        for (int i = 0; i < 200 && device.OutputReports().size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return device.OutputReports();
    }
    // With a null request of length 0 only the reply side of Exchange runs, gathered from input
    // reports and the leftover buffer.
    bool Read(uint8_t *reply, uint32_t length, uint32_t timeoutMs = 300)
    {
        return link.Exchange(nullptr, 0, reply, length, timeoutMs, true);
    }
};

TEST_F(HidFixture, OpenReadsReportLengthsAndClearsHubMode)
{
    Open(16, 9);
    EXPECT_EQ(link.InLen(), 16u);
    EXPECT_EQ(link.OutLen(), 9u);
    EXPECT_FALSE(link.HubMode());
    EXPECT_TRUE(log.Contains("IN: 16\tOUT: 9"));
}

// The exception text must carry both the node path and the system's error message.
TEST_F(HidFixture, OpenOfMissingNodeFailsWithTheSystemMessage)
{
    try {
        link.Open("/dev/hidraw-missing", &settings);
        FAIL() << "open succeeded";
    } catch (const Exception &e) {
        EXPECT_TRUE(e.message().contains("/dev/hidraw-missing")) << e.message().toStdString();
        EXPECT_TRUE(e.message().contains("No such file or directory")) << e.message().toStdString();
    }
}

TEST_F(HidFixture, RequestsAreCutIntoOutputReports)
{
    // Byte 0 of each 8-byte output report is the report id 2, which leaves 7 bytes for the
    // request.
    Open(64, 8);   // 7 request bytes per report
    // The deaf device records the reports but answers none, and with a null reply Exchange waits
    // for nothing.
    device.SetDeaf(true);
    struct Case {
        QByteArray request;
        QList<QByteArray> reports;
    } cases[] = {
        {"ABCDEFG", {Bytes({2, 'A', 'B', 'C', 'D', 'E', 'F', 'G'})}},
        {"ABCDEFGH", {Bytes({2, 'A', 'B', 'C', 'D', 'E', 'F', 'G'}), Bytes({2, 'H', 0, 0, 0, 0, 0, 0})}},
        {"", {}},
    };
    int seen = 0;
    for (const auto &c : cases) {
        const bool ok = link.Exchange(reinterpret_cast<const uint8_t *>(c.request.constData()),
                                      uint32_t(c.request.size()), nullptr, 0, 300, true);
        EXPECT_TRUE(ok) << c.request.constData();
        seen += c.reports.size();
        // Compares only the reports this case added: after the second case seen is 3, and mid(1)
        // gives its two reports, while the empty case compares mid(3), which is empty.
        EXPECT_EQ(OutputReports(seen).mid(seen - c.reports.size()), c.reports) << c.request.constData();
    }
    // Two log lines are expected, one for each non-empty request; the empty request logs nothing.
    EXPECT_EQ(log.Count("SEND: request written"), 2);
}

TEST_F(HidFixture, ReplySpanningSeveralReportsComesFromTheEmulator)
{
    // The three reports carry 14 + 14 + 12 bytes of the answer.
    Open(16, 16);   // 14 payload bytes per input report: the 40-byte INFO answer takes three
    const QByteArray request("I", 2);
    uint8_t reply[40] = {};
    ASSERT_TRUE(link.Exchange(reinterpret_cast<const uint8_t *>(request.constData()), 2, reply, 40, 500, true));
    EXPECT_EQ(reply[0], 0);
    EXPECT_EQ(QByteArray(reinterpret_cast<char *>(reply + 1), 39),
              emu::SensorEmulator::Pad39(device.Engine().Info().Text()));
    // The output report holds id 2, then I, its zero, and zeros padding it to the 16-byte output
    // length.
    EXPECT_EQ(OutputReports(1).first(), Bytes({2, 'I', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(HidFixture, PayloadBeyondAReplyWaitsForTheNextRequest)
{
    Open(8, 8);
    device.SetDeaf(true);
    device.InjectReport(Bytes({1, 3, 'a', 'b', 'c'}));
    device.InjectReport(Bytes({1, 0}));   // an empty report adds nothing
    device.InjectReport(Bytes({1, 3, 'd', 'e', 'f'}));
    uint8_t reply[4] = {};
    // Four bytes take all 3 of the first report and 1 of the third, and the empty report in
    // between is consumed without adding anything.
    ASSERT_TRUE(Read(reply, 4));
    EXPECT_EQ(QByteArray(reinterpret_cast<char *>(reply), 4), "abcd");
    EXPECT_EQ(link.Leftover(), std::vector<uint8_t>({'e', 'f'}));
    // Answered from the leftover buffer alone: nothing more is queued, so a read would fail.
    ASSERT_TRUE(Read(reply, 2, 50));
    EXPECT_EQ(QByteArray(reinterpret_cast<char *>(reply), 2), "ef");
    EXPECT_TRUE(link.Leftover().empty());
}

TEST_F(HidFixture, BrokenInputReportsFailTheRequest)
{
    struct Case {
        const char *name;
        QByteArray report;
        bool ok;
        size_t leftover;
    } cases[] = {
        {"count 255 is the whole report", Bytes({1, 255, 'a', 'b', 'c', 'd', 'e', 'f'}), true, 5},
        {"count past the report", Bytes({1, 7, 'a', 'b', 'c', 'd', 'e', 'f'}), false, 0},
        {"count 254 past the report", Bytes({1, 254, 'a', 'b', 'c', 'd', 'e', 'f'}), false, 0},
        {"other report id", Bytes({2, 1, 'a'}), false, 0},
    };
    Open(8, 8);
    device.SetDeaf(true);
    for (const auto &c : cases) {
        // The leftover buffer is emptied before each case, so the size checked comes from this
        // case's report only.
        link.ClearLeftover();
        device.InjectReport(c.report);
        uint8_t reply[1] = {};
        EXPECT_EQ(Read(reply, 1), c.ok) << c.name;
        EXPECT_EQ(link.Leftover().size(), c.leftover) << c.name;
    }
}

TEST_F(HidFixture, ReceiveReportIdComesFromTheSettings)
{
    Open(8, 8);
    device.SetDeaf(true);
    // The receive id is changed after the open and still applies to the reads that follow.
    settings.SetSettingByName("HID_RecvReportID", "2");
    device.InjectReport(Bytes({1, 1, 'a'}));
    uint8_t reply[1] = {};
    // Once the receive id is 2, the report with id 1 fails the read.
    EXPECT_FALSE(Read(reply, 1));
    device.InjectReport(Bytes({2, 1, 'b'}));
    EXPECT_TRUE(Read(reply, 1));
    EXPECT_EQ(reply[0], 'b');
}

TEST_F(HidFixture, MissingReplyTimesOutAndKeepsEarlierPayload)
{
    Open(8, 8);
    device.SetDeaf(true);
    device.InjectReport(Bytes({1, 2, 'x', 'y'}));
    uint8_t reply[3] = {};
    const auto start = std::chrono::steady_clock::now();
    // The read waits out the whole 100 ms, and the two bytes already received stay in the leftover
    // buffer instead of being lost.
    EXPECT_FALSE(Read(reply, 3, 100));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_TRUE(log.Contains("Read Error: Timeout"));
    EXPECT_EQ(link.Leftover(), std::vector<uint8_t>({'x', 'y'}));
}

TEST_F(HidFixture, ReadReportEndsAtOnceWhenCancelled)
{
    Open(8, 8);
    device.SetDeaf(true);
    // The eventfd turns readable once written, and ReadReport takes it as the descriptor that
    // cancels its wait.
    const int cancel = eventfd(0, EFD_CLOEXEC);
    std::thread stopper([cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // Each write to an eventfd must be one 8-byte integer, which is added to its counter.
        const uint64_t one = 1;
        (void)::write(cancel, &one, sizeof one);
    });
    uint8_t report[8];
    uint32_t transferred = 0;
    bool atOnce = false;
    QString error;
    const auto start = std::chrono::steady_clock::now();
    // The time-out is 10 s, but the cancel that comes after 50 ms must end the read in well under
    // 1 s.
    EXPECT_EQ(link.ReadReport(report, 10000, cancel, transferred, atOnce, error), HidTransport::IoResult::Cancelled);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1000));
    stopper.join();
    ::close(cancel);
}

} // namespace

namespace {

TEST_F(HidFixture, DrainAfterStopEndsAtTheLimitOrTheFirstFailedRead)
{
    Open(8, 8);
    device.SetDeaf(true);
    for (int i = 0; i < 10; ++i)
        device.InjectReport(Bytes({1, 6, 1, 2, 3, 4, 5, 6}));
    // With a limit of 3, reads #0 to #2 are logged and the limit message reports Counter=3;
    // drained data is not kept in the leftover buffer.
    link.DrainAfterStop(3);
    EXPECT_TRUE(log.Contains("HID Read After Stop #2"));
    EXPECT_FALSE(log.Contains("HID Read After Stop #3"));
    EXPECT_TRUE(log.Contains("Too many HID Read After Stop.  MaxPackets=3 Counter=3"));
    EXPECT_TRUE(link.Leftover().empty());

    // The rest of the queue was flushed: the next drain ends at its first read.
    link.DrainAfterStop(0);
    // Two #0 lines are expected, one from each drain, and the second drain logs no read beyond #0.
    EXPECT_EQ(log.Count("HID Read After Stop #0"), 2);
    EXPECT_FALSE(log.Contains("MaxPackets=100"));
}

TEST_F(HidFixture, DeviceOpensHidLinkAndNumbersItsHidDevices)
{
    device.SetReports(64, 64);
    tDevice first(NodePath, DeviceType::HID, &settings, false);
    QString message;
    ASSERT_TRUE(first.Init(message)) << message.toStdString();
    EXPECT_FALSE(first.IsHubMode());
    // The count taken after the first open gives the number in its display name, and the failed
    // open still takes the next number.
    const int number = tDevice::HIDDevicesOpened();
    EXPECT_EQ(first.GetDisplayName(), QStringLiteral("HID%1").arg(number));

    tDevice missing("/dev/hidraw-missing", DeviceType::HID, &settings, false);
    EXPECT_FALSE(missing.Init(message));
    EXPECT_TRUE(message.contains("/dev/hidraw-missing"));
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_EQ(missing.GetDisplayName(), QStringLiteral("HID%1").arg(number + 1));
}

} // namespace
