// The acquisition loop of a Bluetooth LE link: the start request written to the
// characteristic, the status byte, then built frames of what the notifications brought.
#include "core/MeasureThread.h"

#include "core/BLELibrary.h"
#include "core/BleTransport.h"
#include "core/Exceptions.h"
#include "core/LogFile.h"
#include "core/ThreadAffinity.h"
#include "platform/AppMessage.h"

#include <chrono>
#include <thread>

namespace {

// The buffer is polled every PollMs. A frame of the read loop is 1209 bytes, the start reply gets
// about 1 s and each later read about 300 ms.
constexpr int PollMs = 50;
constexpr int BLEPacketSize = 1209;
constexpr uint32_t StartReplyTimeoutMs = 1000;
constexpr uint32_t ReadTimeoutMs = 300;

// Only the low 16 bits, as four upper-case hexadecimal digits: 42 gives "002A".
QString Hex4(uint32_t value)
{
    return QStringLiteral("%1").arg(value & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}

} // namespace

bool tMeasureThread::WaitBLEData(uint8_t *destination, uint32_t wanted, uint32_t timeoutMs, uint32_t &taken)
{
    size_t noted = 0;
    // The size is noted before each 50 ms sleep. The loop ends once 50·k exceeds the time-out or
    // the noted size reaches wanted: with timeoutMs 300 that is at most 7 sleeps, 350 ms. Bytes
    // that arrive during the last sleep stay in the buffer for the next call.
    for (uint32_t k = 1;; ++k) {
        {
            std::lock_guard<std::mutex> lock(m_bleLock);
            noted = m_bleBuffer.size();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
        if (uint64_t(PollMs) * k > timeoutMs || noted >= wanted)
            break;
    }
    // Only the noted count is taken, and the buffer still holds at least that many bytes because
    // OnBLEData only appends.
    taken = uint32_t(std::min<size_t>(noted, wanted));
    std::lock_guard<std::mutex> lock(m_bleLock);
    std::copy_n(m_bleBuffer.begin(), taken, destination);
    m_bleBuffer.erase(m_bleBuffer.begin(), m_bleBuffer.begin() + taken);
    return taken > 0;
}

void tMeasureThread::ExecuteBLE()
{
    LogToProgramLog(QStringLiteral("BLE Thread: Int Thread!"));
    RestrictToFirstProcessor();
    tBLELibrary *ble = tBLELibrary::Instance();
    if (!ble->IsLoaded())
        throw Exception(QStringLiteral("??? Thread: Библиотека доступа через интерфейс BLE не загружена!"));
    LogToProgramLog(QStringLiteral("BLE Thread: Library Loaded!"));

    auto *link = dynamic_cast<BleTransport *>(Transport());
    // The speed word carries the service in its high half and the characteristic in its low half:
    // 0x00120034 gives service 0x0012 and characteristic 0x0034.
    const uint16_t service = uint16_t(uint32_t(SpeedWord()) >> 16);
    const uint16_t characteristic = uint16_t(uint32_t(SpeedWord()) & 0xFFFF);
    const uint8_t start[2] = {'S', 0};
    BLE_STATUS status = BLE_ERR_FAILED;
    // Any exception here, the missing link included, is caught, logged with both ids and counted
    // as a failed write. The window then gets StartNotWritten.
    try {
        if (!link || !link->Handle())
            throw Exception(QStringLiteral("no open BLE device"));
        status = ble->WCHBLEWriteCharacteristic(link->Handle(), service, characteristic, 0, start, 2);
    } catch (...) {
        LogToProgramLog(QStringLiteral("BLE Thread: EXCEPT! SVC:%1 CHAR: %2").arg(Hex4(service), Hex4(characteristic)));
        status = BLE_ERR_FAILED;
    }
    LogToProgramLog(QStringLiteral("BLE Thread: Write ErrorCode: %1").arg(status));
    if (status != BLE_OK) {
        PostAppMessage(AppMsg::StartNotWritten, 0, 0);
        LogToProgramLog(QStringLiteral("BLE Thread: Write Error! ErrorCode: %1").arg(status));
        return;
    }

    LogToProgramLog(QStringLiteral("BLE Thread: START WRITTEN"));
    uint8_t reply = 0xFF;
    uint32_t taken = 0;
    // The start reply is a single byte that must be 0. If no byte comes within about a second, the
    // start fails.
    WaitBLEData(&reply, 1, StartReplyTimeoutMs, taken);
    if (taken != 1 || reply != 0) {
        PostAppMessage(AppMsg::NoReplyOrReadFailed, 1, 0);
        LogToProgramLog(QByteArray("First read timeout :") + QByteArray(reinterpret_cast<const char *>(&reply), int(taken)));
        return;
    }
    LogToProgramLog(QStringLiteral("BLE Thread: STARTED"));

    ReadBuiltFrames(BLEPacketSize, [this](uint8_t *target, uint32_t room, uint32_t &received) {
        return WaitBLEData(target, room, ReadTimeoutMs, received) ? ReadStep::Succeeded : ReadStep::Failed;
    });
}
