// The BLE library table and the BLE link of a device over the stand-in library: binding and
// its failures, the open's checks, chunked writes and replies gathered from notifications.
#include "BleStandInDevice.h"
#include "CapturedLog.h"
#include "core/BleTransport.h"

#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace {

const QString NotUsable = QStringLiteral("Использование интерфейса BLE невозможно!");

BleTransport *Link(tDevice &device)
{
    return dynamic_cast<BleTransport *>(device.GetTransport());
}

bool Send(tDevice &device, const QByteArray &request, uint8_t *reply, uint32_t replyLength, uint32_t timeoutMs)
{
    return device.SendRequest(reinterpret_cast<const uint8_t *>(request.constData()), uint32_t(request.size()), reply,
                              replyLength, timeoutMs, true);
}

TEST(BLELibrary, AdapterChecksDecideWhetherTheTableIsLoaded)
{
    struct Case {
        bool on, lowEnergy;
        const char *reason;
    } cases[] = {{true, true, nullptr}, {false, false, "Bluetooth not found!"}, {true, false, "BLE not supported"}};
    for (const auto &c : cases) {
        CapturedLog log;
        BleStandIn standIn;
        standIn.SetAdapter(c.on, c.lowEnergy);
        EXPECT_EQ(tBLELibrary::Instance()->IsLoaded(), c.reason == nullptr);
        if (c.reason) {
            const QStringList lines = log.Texts();
            ASSERT_GE(lines.size(), 2);
            EXPECT_EQ(lines[lines.size() - 2], QString::fromUtf8(c.reason));
            EXPECT_EQ(lines.last(), NotUsable);
        }
    }
}

TEST(BLELibrary, MissingLibraryLeavesBleUnavailable)
{
    QTemporaryDir empty;
    CapturedLog log;
    BleStandIn binding(empty.path());
    EXPECT_FALSE(tBLELibrary::Instance()->IsLoaded());
    const QStringList lines = log.Texts();
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[lines.size() - 2].startsWith(
        QStringLiteral("Системная ошибка : Невозможно загрузить библиотеку libWCHBLEDLL.so.")));
    EXPECT_EQ(lines.last(), NotUsable);

    tSettings config;
    tDevice device(BleDevice::PortText(), DeviceType::BLE, &config, false);
    QString message;
    EXPECT_FALSE(device.Init(message));
    EXPECT_EQ(message, BLENotLoadedText());
    EXPECT_FALSE(device.Start(1));
    EXPECT_NO_THROW(device.Cleanup());
}

TEST(BLELibrary, OurLibraryBindsAndReportsAMissingAdapter)
{
    // Our library over Qt Bluetooth: every function binds; without an adapter (as on test
    // machines) the table logs the adapter check and BLE stays unavailable.
    CapturedLog log;
    BleStandIn binding(QStringLiteral(VELTRIN_BIN_DIR));
    if (tBLELibrary::Instance()->IsLoaded())
        GTEST_SKIP() << "a Bluetooth adapter is present";
    const QStringList lines = log.Texts();
    ASSERT_GE(lines.size(), 2);
    EXPECT_TRUE(lines[lines.size() - 2] == "Bluetooth not found!" || lines[lines.size() - 2] == "BLE not supported")
        << lines[lines.size() - 2].toStdString();
    EXPECT_EQ(lines.last(), NotUsable);
}

TEST(BleTransport, OpenChecksServiceCharacteristicsAndSubscribes)
{
    CapturedLog log;
    BleDevice ble;
    QString message;
    ASSERT_TRUE(ble.Open(&message)) << message.toStdString();
    EXPECT_FALSE(ble.device->IsHubMode());
    EXPECT_EQ(ble.device->GetDisplayName(), QString::fromLatin1(BleDevice::Name));
    EXPECT_EQ(Link(*ble.device)->Mtu(), 23);
    const QString id = QString::fromLatin1(BleDevice::Id);
    for (const QString &line : {QStringLiteral("BLE: Opening ") + id, QStringLiteral("BLE: ") + id + " has MTU=23.",
                                QStringLiteral("BLE: ") + id + " services: 'FFE0'.",
                                QStringLiteral("BLE: ") + id + " characteristic 'FFE1' for service FFE0.",
                                QStringLiteral("BLE: ") + id + ". Characteristic: FFE1. Service: FFE0. Actions: 00000007"})
        EXPECT_TRUE(log.Contains(line)) << line.toStdString();

    tDeviceInfo info;
    ASSERT_TRUE(ble.device->Info(info, true));   // "I" written, 40 bytes back in two notifications
    EXPECT_EQ(info.Name, QStringLiteral("EMUHUB"));
}

TEST(BleTransport, OpenFailuresNameTheirCause)
{
    const QString id = QString::fromLatin1(BleDevice::Id);
    struct Case {
        const char *name;
        std::function<void(BleDevice &)> arrange;
        QString message;
    } cases[] = {
        {"unknown device", [](BleDevice &b) { b.config.SetSettingByName("unused", "1"); }, QString()},
        {"MTU query fails", [](BleDevice &b) { b.standIn.SetMtu(BleDevice::Id, 23, 5); },
         "Cannot get MTU for device " + id + ". ErrorCode: 5"},
        {"MTU without room for a byte", [](BleDevice &b) { b.standIn.SetMtu(BleDevice::Id, 3); },
         "BLE: " + id + " has too small MTU=3."},
        {"service missing", [](BleDevice &b) { b.standIn.SetService(BleDevice::Id, 0x1800, {0x2A00}, {2}); },
         "BLE: " + id + " can not find service FFE0"},
        {"subscribed characteristic missing",
         [](BleDevice &b) { b.config.SetSettingByName("BLESubscribeCharacteristic", "65506"); },
         "BLE: " + id + " can not find characteristic FFE1 or FFE2 for service FFE0."},
        {"write not allowed", [](BleDevice &b) { b.standIn.SetService(BleDevice::Id, 0xFFE0, {0xFFE1}, {0x05}); },
         "BLE: " + id + ". Characteristic: FFE1. Service: FFE0. Unsupported actions detected!"},
        {"notify not allowed",
         [](BleDevice &b) {
             b.standIn.SetService(BleDevice::Id, 0xFFE0, {0xFFE1, 0xFFE2}, {0x02, 0x02});
             b.config.SetSettingByName("BLESubscribeCharacteristic", "0xFFE2");
         },
         "BLE: " + id + ". Characteristic: FFE2. Service: FFE0. Unsupported actions detected!"},
    };
    for (const auto &c : cases) {
        BleDevice ble;
        c.arrange(ble);
        QString message;
        if (c.message.isEmpty()) {
            ble.device = std::make_unique<tDevice>(QStringLiteral("no tab"), DeviceType::BLE, &ble.config, false);
            EXPECT_FALSE(ble.device->Init(message));
            EXPECT_EQ(message, QStringLiteral("Cannot open BLE Device: ")) << c.name;
            continue;
        }
        EXPECT_FALSE(ble.Open(&message)) << c.name;
        EXPECT_EQ(message, c.message) << c.name;
        EXPECT_FALSE(ble.device->IsOpen()) << c.name;
    }
}

TEST(BleTransport, RequestsAreWrittenInChunksOfMtuMinusThree)
{
    BleDevice ble;
    ASSERT_TRUE(ble.Open());
    struct Case {
        int length;
        std::vector<std::pair<uint32_t, uint8_t>> chunks;   // length, response flag
    } cases[] = {{45, {{20, 0}, {20, 0}, {5, 1}}}, {20, {{20, 1}}}, {1, {{1, 1}}}, {40, {{20, 0}, {20, 1}}}};
    for (const auto &c : cases) {
        const size_t before = ble.standIn.Writes(BleDevice::Id).size();
        ASSERT_TRUE(Send(*ble.device, QByteArray(c.length, 'x'), nullptr, 0, 100));
        const auto writes = ble.standIn.Writes(BleDevice::Id);
        ASSERT_EQ(writes.size() - before, c.chunks.size()) << c.length;
        for (size_t i = 0; i < c.chunks.size(); ++i) {
            EXPECT_EQ(writes[before + i].length, c.chunks[i].first) << c.length;
            EXPECT_EQ(writes[before + i].withResponse, c.chunks[i].second) << c.length;
            EXPECT_EQ(writes[before + i].characteristic, 0xFFE1);
        }
    }
}

TEST(BleTransport, FailedChunkEndsTheRequestWithoutReading)
{
    CapturedLog log;
    BleDevice ble;
    ASSERT_TRUE(ble.Open());
    ble.standIn.FailWrites(BleDevice::Id, 1, 7);
    uint8_t reply[4];
    EXPECT_FALSE(Send(*ble.device, QByteArray(45, 'x'), reply, 4, 1000));
    EXPECT_TRUE(log.Contains("BLE SEND: Failed. ErrorCode: 7"));
    EXPECT_FALSE(log.Contains("BLE RECV: Timeout."));
    EXPECT_EQ(ble.standIn.Writes(BleDevice::Id).size(), 2u);   // the third chunk was never tried
}

TEST(BleTransport, ReplyCompleteAtTheLastLookIsTakenAndAPartialOneIsKept)
{
    CapturedLog log;
    BleDevice ble;
    ASSERT_TRUE(ble.Open());
    // A wait of T ms looks at the buffer right after the write and every 50 ms up to the
    // last whole multiple of 50 within T, sleeping 50 ms after each look. A status byte
    // complete at a look is taken; one arriving after the last look fails the request and
    // stays in the buffer.
    struct Case {
        int answerDelayMs;
        uint32_t timeoutMs;
        bool ok;
    } cases[] = {
        {160, 200, true},    // complete at the last look (200 ms)
        {45, 49, false},     // below 50 ms: one look, right after the write
        {280, 200, false},   // after the last look
    };
    for (const auto &c : cases) {
        ble.standIn.SetAnswerDelay(BleDevice::Id, c.answerDelayMs);
        log.Clear();
        uint8_t status = 0xFF;
        EXPECT_EQ(Send(*ble.device, QByteArray("R", 2), &status, 1, c.timeoutMs), c.ok) << c.answerDelayMs;
        EXPECT_EQ(log.Contains("BLE RECV: Timeout."), !c.ok) << c.answerDelayMs;
        EXPECT_TRUE(log.Contains(QStringLiteral("BLE RECV: read bytes %1").arg(c.ok ? 1 : 0))) << c.answerDelayMs;
        if (c.ok) {
            EXPECT_EQ(status, 0);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(c.answerDelayMs + 50 - int(c.timeoutMs)));
        EXPECT_EQ(Link(*ble.device)->Buffered(), c.ok ? 0u : 1u) << c.answerDelayMs;
        if (!c.ok) {   // the late status byte is the next reading request's reply
            EXPECT_TRUE(Send(*ble.device, QByteArray(), &status, 1, 100)) << c.answerDelayMs;
            EXPECT_EQ(status, 0);
        }
    }
    ble.standIn.SetAnswerDelay(BleDevice::Id, 0);

    // Two bytes wanted, one there: the request fails, the log counts the byte that was
    // there, and it stays for the next request.
    ble.standIn.Notify(BleDevice::Id, QByteArray("a"));
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    uint8_t reply[2] = {};
    log.Clear();
    EXPECT_FALSE(Send(*ble.device, QByteArray(), reply, 2, 100));
    EXPECT_TRUE(log.Contains("BLE RECV: Timeout."));
    EXPECT_TRUE(log.Contains("BLE RECV: read bytes 1"));
    EXPECT_EQ(Link(*ble.device)->Buffered(), 1u);
    ble.standIn.Notify(BleDevice::Id, QByteArray("b"));
    EXPECT_TRUE(Send(*ble.device, QByteArray(), reply, 2, 300));
    EXPECT_EQ(QByteArray(reinterpret_cast<char *>(reply), 2), "ab");

    // Bytes that no request took are purged by the next request that writes.
    ble.standIn.Notify(BleDevice::Id, QByteArray("zz"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ble.standIn.SetAnswerDelay(BleDevice::Id, 0);
    uint8_t status = 0xFF;
    EXPECT_TRUE(Send(*ble.device, QByteArray("R", 2), &status, 1, 500));
    EXPECT_EQ(status, 0);
}

} // namespace
