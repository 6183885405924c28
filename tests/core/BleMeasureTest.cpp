// Acquisition on a BLE link over the stand-in library: the start request, frames built from
// notifications, bad starts, and notifications racing a stop.
#include "BleStandInDevice.h"
#include "CapturedLog.h"
#include "PacketChecks.h"
#include "PostedMessages.h"

#include "core/MeasureThread.h"

#include <QElapsedTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

constexpr int PacketSize = 1209;

void Stream(emu::SensorEmulator *engine, int bytesPerSecond, qint64 values = -1)
{
    emu::StreamConfig stream;
    stream.bytesPerSecond = bytesPerSecond;
    stream.valueLimit = values;
    engine->SetStream(stream);
}

TEST(BleMeasure, StreamArrivesByNotificationAndRequestsWorkAfterTheStop)
{
    CapturedLog log;
    PostedMessages messages;
    BleDevice ble;
    Stream(ble.engine, 4000);
    ASSERT_TRUE(ble.Open());
    ASSERT_TRUE(ble.device->Start(1));
    std::vector<QByteArray> packets = TakePackets(*ble.device, messages, 8, 20000);
    ble.device->Stop();
    TakeRest(*ble.device, packets);
    EXPECT_GT(ExpectOlderFrames(packets, PacketSize, true), 100);
    EXPECT_EQ(messages.Count(AppMsg::NoReplyOrReadFailed), 0);
    for (const char *line : {"BLE START!", "BLE Thread: START WRITTEN", "BLE Thread: STARTED"})
        EXPECT_TRUE(log.Contains(line)) << line;
    EXPECT_EQ(ble.engine->StopCount(), 1);

    // After the stop notifications are the device's again.
    tDeviceInfo info;
    EXPECT_TRUE(ble.device->Info(info, false));
}

TEST(BleMeasure, BadStartsEndTheThreadWithTheirNotice)
{
    struct Case {
        const char *name;
        std::function<void(BleDevice &)> arrange;
        int message;
        std::intptr_t wParam;
        const char *logged;
    } cases[] = {
        {"start not written", [](BleDevice &b) { b.standIn.FailWrites(BleDevice::Id, 0, 9); }, AppMsg::StartNotWritten,
         0, "BLE Thread: Write Error! ErrorCode: 9"},
        {"status 1", [](BleDevice &b) { b.engine->SetFault("S", emu::Fault::WithStatus(1)); },
         AppMsg::NoReplyOrReadFailed, 1, nullptr},
        {"no reply", [](BleDevice &b) { b.engine->SetFault("S", emu::Fault::Silence()); }, AppMsg::NoReplyOrReadFailed,
         1, nullptr},
    };
    for (const auto &c : cases) {
        CapturedLog log;
        PostedMessages messages;
        BleDevice ble;
        ASSERT_TRUE(ble.Open());
        c.arrange(ble);
        ASSERT_TRUE(ble.device->Start(1));
        // The notice is posted before the reason is logged: wait for both.
        EXPECT_TRUE(messages.WaitUntil(
            [&] { return messages.Count(c.message, c.wParam) == 1 && (!c.logged || log.Contains(c.logged)); }, 20000))
            << c.name;
        EXPECT_EQ(messages.Count(c.message, c.wParam), 1) << c.name;
        ble.device->Stop();
    }
}

TEST(BleMeasure, WaitBLEDataTakesWhatIsThereAndLeavesTheRest)
{
    // A thread of an unknown link type ends at once; its BLE buffer still works.
    PostedMessages messages;
    tMeasureThread thread(1, nullptr, 0, 9, 0, false);
    thread.WaitFor();
    const uint8_t ten[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    thread.OnBLEData(ten, 10);
    uint8_t out[20] = {};
    uint32_t taken = 0;
    QElapsedTimer timer;
    timer.start();
    EXPECT_TRUE(thread.WaitBLEData(out, 1, 300, taken));
    EXPECT_LT(timer.elapsed(), 150);   // one look, one 50 ms sleep
    EXPECT_EQ(taken, 1u);
    EXPECT_EQ(out[0], 1);
    timer.restart();
    EXPECT_TRUE(thread.WaitBLEData(out, 20, 100, taken));
    EXPECT_GE(timer.elapsed(), 140);   // 150 ms: three looks for 100 ms
    EXPECT_EQ(taken, 9u);
    EXPECT_EQ(out[8], 10);
    EXPECT_FALSE(thread.WaitBLEData(out, 5, 0, taken));
    EXPECT_EQ(taken, 0u);
}

// Notifications keep arriving, from the stand-in's thread, while measurements start and
// stop: none may reach a thread that is being stopped or freed. Run it under
// ThreadSanitizer (scripts/tsan.sh) to see the hand-over checked for races.
TEST(BleMeasure, NotificationsDuringStopNeverReachAFreedThread)
{
    PostedMessages messages;
    BleDevice ble;
    Stream(ble.engine, 50000);
    ASSERT_TRUE(ble.Open());
    std::atomic<bool> running{true};
    std::thread injector([&] {
        const QByteArray bytes(3, char(0x0C));
        while (running) {
            ble.standIn.Notify(BleDevice::Id, bytes);
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    });
    const int before = ble.standIn.Delivered(BleDevice::Id);
    for (int cycle = 0; cycle < 6; ++cycle) {
        ASSERT_TRUE(ble.device->Start(1));
        std::this_thread::sleep_for(std::chrono::milliseconds(20 * (cycle % 3)));
        ble.device->Stop();
        std::vector<QByteArray> rest;
        TakeRest(*ble.device, rest);
        EXPECT_FALSE(ble.device->IsMeasuring());
    }
    running = false;
    injector.join();
    EXPECT_GT(ble.standIn.Delivered(BleDevice::Id), before + 100);
    messages.Deliver();
}

} // namespace
