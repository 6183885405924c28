// Acquisition on an FTDI link (the stand-in driver library over the emulator): hub frames,
// the older form's framed stream, failures, single shots and the stop.
#include "CapturedLog.h"
#include "FtdiStandInDevice.h"
#include "PacketChecks.h"

#include "EmulatedDevice.h"
#include "core/AppParams.h"
#include "core/Exceptions.h"
#include "core/SerialTransport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using emu::Fault;
using emu::ProtocolForm;
using emu::StreamConfig;

namespace
{

// The adapter's location as an int: the wParam that PacketQueued notices carry for this device.
constexpr int DeviceNumber = int(FtdiDevice::Location);

// A hub stream with only the frame size chosen; announce, frame limit and the other fields keep
// StreamConfig's defaults.
StreamConfig HubStream(int packetSize)
{
    StreamConfig stream;
    stream.packetSize = packetSize;
    return stream;
}

// An older-form device that reports `speed` in its INFO reply.
void SetSpeed(emu::SensorEmulator *engine, const QByteArray &speed)
{
    // Starts from the emulator's current INFO fields so that only ports and speed change; every
    // caller gets ports set to 1.
    emu::InfoFields info = engine->Info();
    info.ports = "1";
    info.speed = speed;
    engine->SetInfo(info);
}

} // namespace

// 20000 frames of 64 bytes, started with argument 0x05, must come out of GetPacket byte for byte
// and in order, with exactly one PacketQueued notice per frame.
TEST(FtdiMeasure, HubFramesAreQueuedUnchangedInOrderOneNoticeEach)
{
    FtdiDevice ftdi;
    StreamConfig stream = HubStream(64);
    stream.frameLimit = 20000;
    ftdi.engine->SetStream(stream);
    ASSERT_TRUE(ftdi.Open());
    PostedMessages messages;
    ASSERT_TRUE(ftdi.device->Start(0x05));
    EXPECT_TRUE(ftdi.device->IsMeasuring());
    std::vector<QByteArray> packets = TakePackets(*ftdi.device, messages, 20000, 60000);
    ASSERT_EQ(packets.size(), 20000u);
    ExpectHubFrames(packets, 0x05, 64);
    // The stream has ended; the thread now waits for a frame that does not come.
    EXPECT_TRUE(messages.WaitUntil([&] { return messages.Count(AppMsg::PacketQueued) >= 20000; }, 5000));
    EXPECT_EQ(messages.Count(AppMsg::PacketQueued, DeviceNumber), 20000);
    // Every queued frame has been taken, so the queue is empty before the stop.
    EXPECT_EQ(ftdi.device->GetPacketCount(), 0);

    ftdi.device->Stop();
    EXPECT_FALSE(ftdi.device->IsMeasuring());
    EXPECT_EQ(ftdi.engine->Requests().front().text, ""); // the resynchronisation
    EXPECT_EQ(ftdi.engine->RequestCount("START"), 1);
    EXPECT_EQ(ftdi.engine->StopCount(), 1);
    // The stop purges both directions, aborting and clearing both transmit and receive.
    EXPECT_EQ(ftdi.Line().lastPurgeFlags,
              FT_PURGE_TXABORT | FT_PURGE_RXABORT | FT_PURGE_TXCLEAR | FT_PURGE_RXCLEAR);
    // GetPacket on an empty queue leaves Data null and Size zero.
    tPacket none;
    ftdi.device->GetPacket(none);
    EXPECT_EQ(none.Data, nullptr);
    EXPECT_EQ(none.Size, 0);
}

TEST(FtdiMeasure, OlderStreamIsFramedWithoutSplittingValues)
{
    FtdiDevice ftdi(ProtocolForm::Older);
    // The INFO speed of 115200 becomes the device's speed and, while measuring, the line's baud
    // rate.
    SetSpeed(ftdi.engine, "115200");
    ASSERT_TRUE(ftdi.Open());
    ASSERT_EQ(ftdi.device->GetSpeed(), 115200);
    PostedMessages messages;
    ASSERT_TRUE(ftdi.device->Start(1));
    std::vector<QByteArray> packets = TakePackets(*ftdi.device, messages, 3000, 60000);
    // The line is read while the measurement is still running, because the stop puts the baud rate
    // back to 38400.
    const FtdiStandInLine measuring = ftdi.Line();
    TakeRest(*ftdi.device, packets);
    ftdi.device->Stop();
    messages.Deliver();

    // 115200 baud, 100 ms per read: 115200 * 1.05 / 100 bytes per frame.
    EXPECT_EQ(measuring.baudRate, 115200u);
    EXPECT_EQ(measuring.timeouts.ReadTotalTimeoutConstant, 100u);
    // 115200 * 1.05 / 100 is 1209.6, and the checked frame size is 1209, so the fraction is
    // dropped.
    EXPECT_GT(ExpectOlderFrames(packets, 1209, true), 100000);
    // Byte 1 of each frame counts frames; uint8_t(i) wraps at 256, matching that counter.
    for (size_t i = 0; i < packets.size(); ++i)
        ASSERT_EQ(uint8_t(packets[i][1]), uint8_t(i)) << "counter of frame " << i;
    // Packets still queued at the stop are freed with the thread; each one had its notice.
    EXPECT_GE(messages.Count(AppMsg::PacketQueued, DeviceNumber), int(packets.size()));

    // The stop: "T", then the line back at 38400 with RTS enabled, and a full purge.
    EXPECT_EQ(ftdi.engine->RequestCount("T"), 1);
    const FtdiStandInLine stopped = ftdi.Line();
    EXPECT_EQ(stopped.baudRate, 38400u);
    EXPECT_EQ(stopped.rtsControl, FT_RTS_CONTROL_ENABLE);
    EXPECT_EQ(stopped.lastPurgeFlags, 15u);
}

TEST(FtdiMeasure, FailedHubReadsPostAtOnceAndTheStreamGoesOn)
{
    FtdiDevice ftdi;
    ftdi.engine->SetStream(HubStream(40));
    ASSERT_TRUE(ftdi.Open());
    PostedMessages messages;
    ASSERT_TRUE(ftdi.device->Start(1));
    std::vector<QByteArray> packets = TakePackets(*ftdi.device, messages, 10, 10000);
    // Three reads fail after the first ten frames. In the hub form each failure posts its own
    // NoReplyOrReadFailed with wParam 2 straight away.
    ftdi.standIn.FailReads(FtdiDevice::Location, 3);
    ASSERT_TRUE(
        messages.WaitUntil([&] { return messages.Count(AppMsg::NoReplyOrReadFailed, 2) == 3; }, 10000));
    const std::vector<QByteArray> more = TakePackets(*ftdi.device, messages, 10, 10000);
    packets.insert(packets.end(), more.begin(), more.end());
    TakeRest(*ftdi.device, packets);
    ftdi.device->Stop();
    // A failed read takes nothing from the link: no frame is lost.
    ExpectHubFrames(packets, 1, 40);
    // Exactly three notices: the good reads that follow post nothing.
    EXPECT_EQ(messages.Count(AppMsg::NoReplyOrReadFailed, 2), 3);
}

// At 38400 baud a frame is 38400 * 1.05 / 100 = 403.2 bytes, so 403, the size the checks at the
// end use.
TEST(FtdiMeasure, BuiltFramesNoticeFailuresFromThe300thInARow)
{
    FtdiDevice ftdi(ProtocolForm::Older);
    SetSpeed(ftdi.engine, "38400");
    ASSERT_TRUE(ftdi.Open());
    PostedMessages messages;
    ASSERT_TRUE(ftdi.device->Start(1));
    std::vector<QByteArray> packets = TakePackets(*ftdi.device, messages, 5, 10000);
    auto failAndResume = [&](int failures) {
        const int reads = ftdi.Line().readCalls;
        ftdi.standIn.FailReads(FtdiDevice::Location, failures);
        // Wait until the failures were used up and good reads follow again.
        EXPECT_TRUE(messages.WaitUntil([&] { return ftdi.Line().readCalls >= reads + failures + 3; }, 20000));
        const std::vector<QByteArray> more = TakePackets(*ftdi.device, messages, 3, 10000);
        packets.insert(packets.end(), more.begin(), more.end());
    };
    // 299 failures in a row stay one short of the notice, so nothing is posted.
    failAndResume(299);
    messages.Deliver();
    // Deliver first, so that any notices still queued would be counted.
    EXPECT_EQ(messages.Count(AppMsg::NoReplyOrReadFailed, 2), 0);
    failAndResume(302); // the good reads before reset the count: 300th, 301st, 302nd post
    TakeRest(*ftdi.device, packets);
    ftdi.device->Stop();
    messages.Deliver();
    EXPECT_EQ(messages.Count(AppMsg::NoReplyOrReadFailed, 2), 3);
    // The failed reads delivered nothing: the values go on without a gap, while the
    // dropped frames used up their counter values.
    ExpectOlderFrames(packets, 403, true);
}

TEST(FtdiMeasure, StartByBytesWritesTheRequestOneByteAtATime)
{
    for (bool byBytes : {false, true}) {
        FtdiDevice ftdi;
        ftdi.engine->SetStream(HubStream(32));
        ASSERT_TRUE(ftdi.Open());
        // The option is set after Open and before Start, and the write count shows that Start
        // reads it: nine single-byte writes instead of one write.
        SetCommandLine(byBytes ? QStringList{QStringLiteral("-START_BY_BYTES")} : QStringList{});
        PostedMessages messages;
        const int before = ftdi.Line().writeCalls;
        ASSERT_TRUE(ftdi.device->Start(3));
        TakePackets(*ftdi.device, messages, 2, 10000);
        const int writes = ftdi.Line().writeCalls - before;
        ftdi.device->Stop();
        // Cleared at once, so the next pass and later tests run without the option.
        ResetCommandLine();
        // The resynchronisation byte, then "START 3\r\n" (9 bytes).
        EXPECT_EQ(writes, byBytes ? 1 + 9 : 1 + 1) << byBytes;
        ASSERT_FALSE(ftdi.engine->Requests().isEmpty());
        EXPECT_EQ(ftdi.engine->RequestCount("START"), 1);
    }
}

// In each case the measurement thread ends before any frame arrives. The case's notice must be the
// only message posted, the queue must stay empty, and the log must show the named reason when one
// is given.
TEST(FtdiMeasure, BadStartsEndTheThreadWithTheirNotice)
{
    struct Case {
        const char *what;
        ProtocolForm form;
        QByteArray speed;
        QByteArray announce; // hub reply text
        Fault fault;         // on the start request
        int failWrites;
        int message;
        int wParam;
        const char *logged;
    };
    // The hub cases reject a missing, zero, too small, too large or negative PACKET_SIZE. For the
    // older form the size comes from the speed: 300 * 1.05 / 100 = 3.15, so three bytes, too few
    // for a frame.
    const Case cases[] = {
        {"request not written", ProtocolForm::Hub, "0", {}, {}, 2, AppMsg::StartNotWritten, 0, nullptr},
        {"no reply",
         ProtocolForm::Hub,
         "0",
         {},
         Fault::Silence(),
         0,
         AppMsg::NoReplyOrReadFailed,
         1,
         "First read timeout :"},
        {"no size",
         ProtocolForm::Hub,
         "0",
         "HELLO",
         {},
         0,
         AppMsg::NoReplyOrReadFailed,
         1,
         "Invalid first response :"},
        {"size 0",
         ProtocolForm::Hub,
         "0",
         "PACKET_SIZE=0",
         {},
         0,
         AppMsg::NoReplyOrReadFailed,
         1,
         "Invalid first response :"},
        {"size too small for a frame",
         ProtocolForm::Hub,
         "0",
         "PACKET_SIZE=4",
         {},
         0,
         AppMsg::NoReplyOrReadFailed,
         1,
         "Invalid first response :"},
        {"size too large",
         ProtocolForm::Hub,
         "0",
         "PACKET_SIZE=99999999",
         {},
         0,
         AppMsg::NoReplyOrReadFailed,
         1,
         "Invalid first response :"},
        {"negative size",
         ProtocolForm::Hub,
         "0",
         "PACKET_SIZE=-64",
         {},
         0,
         AppMsg::NoReplyOrReadFailed,
         1,
         "Invalid first response :"},
        {"older status 1",
         ProtocolForm::Older,
         "38400",
         {},
         Fault::WithStatus(1),
         0,
         AppMsg::NoReplyOrReadFailed,
         1,
         "First read timeout :"},
        {"older speed too low for a frame",
         ProtocolForm::Older,
         "300",
         {},
         {},
         0,
         AppMsg::NoReplyOrReadFailed,
         1,
         "Invalid first response :"},
    };
    for (const Case &c : cases) {
        FtdiDevice ftdi(c.form);
        SetSpeed(ftdi.engine, c.speed);
        StreamConfig stream = HubStream(64);
        stream.announce = c.announce;
        ftdi.engine->SetStream(stream);
        // The fault goes on the start request of each form: START for the hub form, S for the
        // older one.
        ftdi.engine->SetFault(c.form == ProtocolForm::Hub ? "START" : "S", c.fault);
        ASSERT_TRUE(ftdi.Open()) << c.what;
        CapturedLog log;
        PostedMessages messages;
        // Only the first case fails writes; every other case passes 0.
        ftdi.standIn.FailWrites(FtdiDevice::Location, c.failWrites);
        // Start still returns true; the failure arrives only as a message posted by the thread.
        ASSERT_TRUE(ftdi.device->Start(1)) << c.what;
        EXPECT_TRUE(messages.WaitUntil([&] { return messages.Count(c.message, c.wParam) == 1; }, 20000))
            << c.what;
        ftdi.device->Stop();
        messages.Deliver();
        EXPECT_EQ(messages.messages.size(), 1u) << c.what;
        EXPECT_EQ(ftdi.device->GetPacketCount(), 0) << c.what;
        if (c.logged) {
            bool found = false;
            for (const QByteArray &line : log.Lines())
                found = found || line.startsWith(c.logged);
            EXPECT_TRUE(found) << c.what;
        }
    }
}

TEST(FtdiMeasure, HubStartReplyIsLoggedTrimmed)
{
    // Blanks and control characters at either end are not part of the reply's text.
    struct Case {
        const char *what;
        QByteArray reply; // 39 bytes
    };
    // Each reply pads the 16-character text out to 39 bytes. Both the frame size and the logged
    // text must come from the trimmed value.
    const QByteArray text = "PACKET_SIZE=1024";
    const Case cases[] = {
        {"blanks", text + QByteArray(39 - text.size(), ' ')},
        {"CR LF, then NULs", text + "\r\n" + QByteArray(39 - text.size() - 2, '\0')},
        {"NUL first, blanks after", '\0' + text + QByteArray(39 - 1 - text.size(), ' ')},
    };
    for (const Case &c : cases) {
        FtdiDevice ftdi;
        StreamConfig stream = HubStream(1024);
        stream.announce = c.reply;
        ftdi.engine->SetStream(stream);
        ASSERT_TRUE(ftdi.Open()) << c.what;
        CapturedLog log;
        PostedMessages messages;
        ASSERT_TRUE(ftdi.device->Start(1)) << c.what;
        const std::vector<QByteArray> packets = TakePackets(*ftdi.device, messages, 3, 10000);
        ftdi.device->Stop();
        ASSERT_EQ(packets.size(), 3u) << c.what;
        // The padded reply still yields a frame size of 1024.
        EXPECT_EQ(packets[0].size(), 1024) << c.what;
        EXPECT_TRUE(log.Lines().contains("RECV START: PACKET_SIZE=1024")) << c.what;
    }
}

TEST(FtdiMeasure, ThreadFailuresAreLoggedAndNoticed)
{
    // The measurement thread of an FTDI device whose driver table is missing, and one of a
    // device type that does not exist: neither may end silently.
    EmulatedDevice serial;
    ASSERT_TRUE(serial.Open());
    QTemporaryDir empty;
    FtdiStandIn missing(empty.path());
    struct Case {
        uint8_t deviceType;
        const char *logged;
    };
    // Both cases must post NoReplyOrReadFailed with wParam 1 and leave their line in the log.
    const Case cases[] = {
        {DeviceType::FTDI, "??? Thread: Библиотека доступа через интерфейс FTDI не загружена!"},
        {4, "tMeasureThread::Execute: Unknown device type"},
    };
    for (const Case &c : cases) {
        CapturedLog log;
        PostedMessages messages;
        {
            // The thread lives in its own block, so it is destroyed before the log is checked.
            tMeasureThread thread(1, serial.device->GetTransport(), 0, c.deviceType, 7, true);
            EXPECT_TRUE(messages.WaitUntil(
                [&] { return messages.Count(AppMsg::NoReplyOrReadFailed, 1) == 1; }, 5000));
        }
        EXPECT_TRUE(log.Contains(QString::fromUtf8(c.logged))) << c.logged;
    }
}

TEST(FtdiOnce, FramedFormReturnsTheHubsFrame)
{
    FtdiDevice ftdi;
    ftdi.engine->SetStream(HubStream(48));
    ASSERT_TRUE(ftdi.Open());
    tPacket packet;
    // Once hands back a buffer that the caller owns and frees with delete[], as done just below.
    ASSERT_TRUE(ftdi.device->Once(0x03, packet));
    const QByteArray frame(reinterpret_cast<const char *>(packet.Data), packet.Size);
    delete[] packet.Data;
    EXPECT_EQ(frame, emu::FrameStream::HubFrame(0, 0x03, 48));
    ASSERT_FALSE(ftdi.engine->Requests().isEmpty());
    // The single shot goes out as the request O 3.
    EXPECT_EQ(ftdi.engine->Requests().back().text, "O 3");
}

TEST(FtdiOnce, SingleLetterFormBuildsTheFrameAndRestoresTheSpeed)
{
    FtdiDevice ftdi(ProtocolForm::Older);
    SetSpeed(ftdi.engine, "38400");
    ASSERT_TRUE(ftdi.Open());
    tPacket packet;
    // The older form's single shot is one 403-byte frame, and afterwards the line is back at 38400
    // baud.
    ASSERT_TRUE(ftdi.device->Once(1, packet));
    const QByteArray frame(reinterpret_cast<const char *>(packet.Data), packet.Size);
    delete[] packet.Data;
    EXPECT_GT(ExpectOlderFrames({frame}, 403, true), 50);
    EXPECT_EQ(ftdi.engine->RequestCount("O"), 1);
    EXPECT_EQ(ftdi.Line().baudRate, 38400u);
}

TEST(FtdiOnce, RefusesBadSizesForeignLinksAndARunningMeasurement)
{
    // PACKET_SIZE 0 and 70000 are both refused, each leaving packet.Data null and logging the ONCE
    // error.
    for (const QByteArray &announce : {QByteArray("PACKET_SIZE=0"), QByteArray("PACKET_SIZE=70000")}) {
        FtdiDevice ftdi;
        StreamConfig stream = HubStream(64);
        stream.announce = announce;
        ftdi.engine->SetStream(stream);
        ASSERT_TRUE(ftdi.Open());
        CapturedLog log;
        tPacket packet;
        EXPECT_FALSE(ftdi.device->Once(1, packet));
        EXPECT_EQ(packet.Data, nullptr);
        bool logged = false;
        for (const QByteArray &line : log.Lines())
            logged = logged || line.startsWith("ONCE: Invalid first response :");
        EXPECT_TRUE(logged) << announce.constData();
    }

    FtdiDevice ftdi;
    ftdi.engine->SetStream(HubStream(64));
    ASSERT_TRUE(ftdi.Open());
    PostedMessages messages;
    ASSERT_TRUE(ftdi.device->Start(1));
    tPacket packet;
    // Once is refused while a measurement is running on the same device.
    EXPECT_FALSE(ftdi.device->Once(1, packet));
    ftdi.device->Stop();

    EmulatedDevice serial;
    ASSERT_TRUE(serial.Open());
    // A device on the serial emulator refuses Once without sending O.
    EXPECT_FALSE(serial.device->Once(1, packet));
    EXPECT_EQ(serial.engine().RequestCount("O"), 0);
}
