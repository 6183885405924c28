/*
 * Drives one BLE device through the library table. Open checks the library, opens the device and
 * reads its MTU. It then confirms the configured service, the write and subscribe characteristics
 * and their actions, and finally registers the notification routine. Notifications reach
 * OnNotification and, under m_lock, either go to the attached measurement thread or accumulate in
 * m_buffer. Exchange clears that buffer, writes the request in MTU-sized chunks, then polls the
 * buffer until the reply has arrived or the time-out has passed. Close unregisters before closing
 * the handle.
 */
#include "core/BleTransport.h"

#include "core/BLELibrary.h"
#include "core/Exceptions.h"
#include "core/LogFile.h"
#include "core/MeasureThread.h"
#include "core/SettingValue.h"
#include "core/TrafficDump.h"

#include <QStringList>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace {

constexpr int PollMs = 50;
constexpr int MaxIds = 260;

// Only the low 16 bits are shown, as four upper-case hex digits, so both 0xFFE1 and 0x1FFE1 give
// FFE1.
QString Hex4(uint32_t value)
{
    return QStringLiteral("%1").arg(value & 0xFFFF, 4, 16, QLatin1Char('0')).toUpper();
}

// Only the low 32 bits are shown, as eight digits, so 0x1A gives 0000001A.
QString Hex8(quint64 value)
{
    return QStringLiteral("%1").arg(value & 0xFFFFFFFFu, 8, 16, QLatin1Char('0')).toUpper();
}

QString HexList(const uint16_t *ids, int count)
{
    QStringList list;
    for (int i = 0; i < count; ++i)
        list << Hex4(ids[i]);
    return list.join(QLatin1Char(','));
}

} // namespace

BleTransport::BleTransport()
{
    // The field belongs to the base class and is set false again at every Open.
    m_hubMode = false;   // BLE devices speak the older protocol only
}

BleTransport::~BleTransport()
{
    Close();
}

// For the port "name\t12\tx" the result is "12". A missing second TAB takes the rest of the text,
// and no TAB at all gives an empty id.
QString BleTransport::DeviceId(const QString &port)
{
    const int tab = port.indexOf(QLatin1Char('\t'));
    if (tab < 0)
        return QString();
    const int end = port.indexOf(QLatin1Char('\t'), tab + 1);
    // end - tab - 1 counts the characters between the two TABs: TABs at 4 and 7 give mid(5, 2).
    return port.mid(tab + 1, end < 0 ? -1 : end - tab - 1);
}

void BleTransport::Open(const QString &port, const tSettings *config, BLE_NOTIFY_ROUTINE routine, void *context)
{
    m_hubMode = false;
    tBLELibrary *ble = tBLELibrary::Instance();
    if (!ble->IsLoaded())
        throw Exception(BLENotLoadedText());
    const QString id = DeviceId(port);
    LogToProgramLog(QStringLiteral("BLE: Opening ") + id);
    // The UTF-8 temporary lives until the full expression ends, so the pointer stays valid during
    // the call.
    m_handle = ble->WCHBLEOpenDevice(id.toUtf8().constData(), 0);
    if (!m_handle)
        throw Exception(QStringLiteral("Cannot open BLE Device: ") + id);
    LogToProgramLog(QStringLiteral("BLE: Open ") + id + QStringLiteral(" opened."));

    BLE_STATUS status = ble->WCHBLEGetMtu(m_handle, &m_mtu);
    if (status != BLE_OK)
        throw Exception(QStringLiteral("Cannot get MTU for device %1. ErrorCode: %2").arg(id).arg(status));
    LogToProgramLog(QStringLiteral("BLE: %1 has MTU=%2.").arg(id).arg(m_mtu));
    // A request goes out in chunks of MTU - 3 bytes: a smaller MTU could never send one.
    if (m_mtu <= 3)
        throw Exception(QStringLiteral("BLE: %1 has too small MTU=%2.").arg(id).arg(m_mtu));

    // Settings override the defaults, and the cast keeps only 16 bits, so a configured 0x1FFE0
    // becomes 0xFFE0.
    m_service = uint16_t(IntSetting(config, QStringLiteral("BLEServiceUUID"), 0xFFE0));
    m_writeChar = uint16_t(IntSetting(config, QStringLiteral("BLEWriteCharacteristic"), 0xFFE1));
    m_subscribeChar = uint16_t(IntSetting(config, QStringLiteral("BLESubscribeCharacteristic"), 0xFFE1));

    uint16_t ids[MaxIds] = {};
    // count is in-out: the capacity on entry and the number found on return. It is clamped next so
    // the reads never pass the array.
    uint16_t count = MaxIds;
    status = ble->WCHBLEGetAllServicesUUID(m_handle, ids, &count);
    if (status != BLE_OK)
        throw Exception(QStringLiteral("Cannot enum services for device%1. ErrorCode: %2").arg(id).arg(status));
    count = std::min<uint16_t>(count, MaxIds);
    LogToProgramLog(QStringLiteral("BLE: %1 contain %2 services.").arg(id).arg(count));
    LogToProgramLog(QStringLiteral("BLE: %1 services: '%2'.").arg(id, HexList(ids, count)));
    if (std::find(ids, ids + count, m_service) == ids + count)
        throw Exception(QStringLiteral("BLE: %1 can not find service %2").arg(id, Hex4(m_service)));

    // Both the array and the capacity are reset, because the previous call left count at the
    // number of services.
    std::fill(ids, ids + MaxIds, 0);
    count = MaxIds;
    status = ble->WCHBLEGetCharacteristicByUUID(m_handle, m_service, ids, &count);
    if (status != BLE_OK)
        throw Exception(QStringLiteral("Cannot enum charcteristic of service%1 for device %2. ErrorCode: %3")
                            .arg(Hex4(m_service), id)
                            .arg(status));
    count = std::min<uint16_t>(count, MaxIds);
    LogToProgramLog(QStringLiteral("BLE: %1 contain %2 characteristic for service %3").arg(id).arg(count).arg(Hex4(m_service)));
    LogToProgramLog(QStringLiteral("BLE: %1 characteristic '%2' for service %3.").arg(id, HexList(ids, count), Hex4(m_service)));
    // This counts occurrences, not distinct ids. With both settings at the default 0xFFE1, one
    // listed FFE1 counts twice and passes.
    const auto matches = std::count(ids, ids + count, m_writeChar) + std::count(ids, ids + count, m_subscribeChar);
    if (matches < 2)
        throw Exception(QStringLiteral("BLE: %1 can not find characteristic %2 or %3 for service %4.")
                            .arg(id, Hex4(m_writeChar), Hex4(m_subscribeChar), Hex4(m_service)));

    // The write characteristic must allow writing and the subscribe one notifying. When both ids
    // are the same, that one characteristic is checked for each action in turn.
    const struct {
        uint16_t characteristic;
        uint32_t required;
    } checks[] = {{m_writeChar, BLE_ACTION_WRITE}, {m_subscribeChar, BLE_ACTION_NOTIFY}};
    for (const auto &check : checks) {
        uint32_t actions = 0;
        status = ble->WCHBLEGetCharacteristicAction(m_handle, m_service, check.characteristic, &actions);
        if (status != BLE_OK)
            throw Exception(QStringLiteral("BLE: %1 can not get supported actions for characteristic %2 for service %3. ErrorCode: %4")
                                .arg(id, Hex4(check.characteristic), Hex4(m_service))
                                .arg(status));
        const QString where = QStringLiteral("BLE: %1. Characteristic: %2. Service: %3.")
                                  .arg(id, Hex4(check.characteristic), Hex4(m_service));
        LogToProgramLog(where + QStringLiteral(" Actions: ") + Hex8(actions));
        // Any bit of the required mask is enough to pass.
        if (!(actions & check.required))
            throw Exception(where + QStringLiteral(" Unsupported actions detected!"));
    }

    // gettid gives the kernel id of the thread doing the open, shown as eight hex digits.
    LogToProgramLog(QStringLiteral("CONNECTED! ThreadID:") + Hex8(quint64(gettid())));
    // Kept so Close can unregister with the same context it registered with.
    m_context = context;
    // From here on, notifications may arrive at any time, even before Open returns.
    status = ble->WCHBLERegisterReadNotify(m_handle, m_service, m_subscribeChar, routine, context);
    if (status != BLE_OK)
        throw Exception(QStringLiteral("BLE: %1. Characteristic: %2. Service: %3. Cannot Register notify proc!. ErrorCode: %4")
                            .arg(id, Hex4(m_subscribeChar), Hex4(m_service))
                            .arg(status));
}

void BleTransport::Close() noexcept
{
    // A closed link returns at once, so the destructor may follow an explicit Close.
    if (!m_handle)
        return;
    tBLELibrary *ble = tBLELibrary::Instance();
    if (!ble->IsLoaded()) {
        LogToProgramLog(BLENotLoadedText());
    } else {
        // A null routine ends the subscription. Doing it before closing keeps notifications from
        // running against a handle being closed.
        ble->WCHBLERegisterReadNotify(m_handle, m_service, m_subscribeChar, nullptr, m_context);
        ble->WCHBLECloseDevice(m_handle);
    }
    // The handle is cleared even when the library is gone, so IsOpen() turns false in every case.
    m_handle = nullptr;
}

void BleTransport::OnNotification(const uint8_t *data, uint32_t count)
{
    std::lock_guard lock(m_lock);
    // The thread is called while m_lock is held. That is what lets AttachThread(nullptr) guarantee
    // that no delivery is under way once it returns.
    if (m_thread) {
        LogToProgramLog(QStringLiteral("BLE TO THREAD: %1").arg(count));
        m_thread->OnBLEData(data, count);
        return;
    }
    m_buffer.insert(m_buffer.end(), data, data + count);
}

void BleTransport::AttachThread(tMeasureThread *thread)
{
    std::lock_guard lock(m_lock);
    m_thread = thread;
    // Handing over the buffered bytes under the same lock keeps them ahead of any notification
    // that follows.
    if (thread && !m_buffer.empty()) {
        thread->OnBLEData(m_buffer.data(), uint32_t(m_buffer.size()));
        m_buffer.clear();
    }
}

void BleTransport::PurgeReceived()
{
    std::lock_guard lock(m_lock);
    m_buffer.clear();
}

size_t BleTransport::Buffered() const
{
    std::lock_guard lock(m_lock);
    return m_buffer.size();
}

// Returns false without writing when the library is not loaded or the device is not open.
// Otherwise the result is true only when every chunk was written and, if a reply is wanted,
// replyLength bytes were taken.
bool BleTransport::Exchange(const uint8_t *request, uint32_t length, uint8_t *reply, uint32_t replyLength,
                            uint32_t timeoutMs, bool log)
{
    tBLELibrary *ble = tBLELibrary::Instance();
    if (!ble->IsLoaded()) {
        LogIf(log, BLENotLoadedText());
        return false;
    }
    if (!m_handle)
        return false;
    // A zero-length request keeps the buffer and writes nothing, so the call only waits for data
    // already arriving.
    if (length > 0) {
        LogIf(log, QStringLiteral("BLE SEND: purge data"));
        std::lock_guard lock(m_lock);
        m_buffer.clear();
    }
    LogIf(log, QStringLiteral("BLE SEND: write bytes %1").arg(length));
    LogDump(log, "BLE SEND: ", request, length);

    // With an MTU of 23 the chunk is 20 bytes, so a 45-byte request goes out as 20, 20 and 5, and
    // the flag is 1 only on the last write.
    const uint32_t chunk = uint32_t(m_mtu) - 3;   // the open made sure it is at least 1
    uint32_t written = 0;
    bool ok = true;
    BLE_STATUS status = BLE_OK;
    for (int i = 1; written < length && ok; ++i) {
        LogIf(log, QStringLiteral("BLE SEND: Iteration#%1").arg(i));
        LogIf(log, QStringLiteral("BLE SEND: ReqSize %1").arg(length));
        LogIf(log, QStringLiteral("BLE SEND: dwTransferred %1").arg(written));
        const bool last = length - written <= chunk;
        const uint32_t size = last ? length - written : chunk;
        status = ble->WCHBLEWriteCharacteristic(m_handle, m_service, m_writeChar, last ? 1 : 0, request + written, size);
        written += size;
        ok = status == BLE_OK;
    }
    ok = ok && written == length;
    if (!ok)
        LogIf(log, QStringLiteral("BLE SEND: Failed. ErrorCode: %1").arg(status));
    if (ok)
        LogIf(log, QStringLiteral("BLE SEND: request written"));
    LogIf(log, QStringLiteral("BLE RECV: try to read bytes %1").arg(replyLength));

    if (ok && replyLength > 0) {
        // Look at the buffer, then sleep: the looks fall within the time-out (the last one
        // at its whole multiple of 50 ms). A reply complete at a look, the last one included,
        // is taken after that sleep; one completed only later stays in the buffer.
        size_t have = 0;
        // With timeoutMs 120 the buffer is looked at at 0, 50 and 100 ms, and the call gives up at
        // about 150 ms. With 0 there is one look and one 50 ms sleep.
        for (uint32_t tries = 0;;) {
            {
                std::lock_guard lock(m_lock);
                have = m_buffer.size();
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(PollMs));
            ++tries;
            if (have >= replyLength)
                break;
            if (uint64_t(tries) * PollMs > timeoutMs) {
                LogIf(log, QStringLiteral("BLE RECV: Timeout."));
                ok = false;
                break;
            }
        }
        if (have >= replyLength) {
            std::lock_guard lock(m_lock);
            // The size is checked again under the lock, because PurgeReceived may have cleared the
            // buffer since the last look.
            if (m_buffer.size() >= replyLength) {
                std::copy_n(m_buffer.begin(), replyLength, reply);
                // Only the reply's bytes are removed. Anything past replyLength stays buffered for
                // the next read.
                m_buffer.erase(m_buffer.begin(), m_buffer.begin() + replyLength);
                have = replyLength;
            } else {
                have = m_buffer.size();   // emptied meanwhile: nothing is taken
                ok = false;
            }
        }
        LogIf(log, QStringLiteral("BLE RECV: read bytes %1").arg(have));
        LogDump(log, "BLE RECV: ", reply, uint32_t(have));
    }
    // An empty line separates one exchange from the next in the log.
    LogIf(log, QString());
    return ok;
}
