/*
 * Stands in for a BLE library's exported C functions, backing each emulated device with an
 * older-form SensorEmulator. The test control functions add devices and set their MTU, services,
 * write failures, answer delay and injected notifications. The library functions enumerate, open,
 * write and subscribe. A write feeds the engine and queues its answer in the device's outbox. A
 * thread per open device wakes every tick, cuts due outbox entries and the engine's idle output
 * into MTU-sized pieces, and hands them to the registered notify routine. Shut stops that thread
 * and drops the routine.
 */
#include "emulator/ble-standin/BleStandIn.h"
#include "emulator/SensorEmulator.h"

#include <QByteArray>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

// extern "C" keeps the names unmangled, so the functions are found under the library's own names.
#define STANDIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using Clock = std::chrono::steady_clock;
// The serve loop wakes at least this often, so delayed answers and streamed bytes are picked up
// with about 5 ms granularity even when nothing notifies it.
constexpr auto Tick = std::chrono::milliseconds(5);

struct Characteristic {
    uint16_t id;
    uint32_t actions;
};

struct Device {
    QByteArray name, id;
    // AddDevice hands this engine to the test for configuration, and every write to the device is
    // fed to it.
    std::unique_ptr<emu::SensorEmulator> engine = std::make_unique<emu::SensorEmulator>(emu::ProtocolForm::Older);
    // By default there is one service with one characteristic that allows read, write and notify;
    // BleStandIn_SetService replaces it.
    std::map<uint16_t, std::vector<Characteristic>> services{
        {0xFFE0, {{0xFFE1, BLE_ACTION_READ | BLE_ACTION_WRITE | BLE_ACTION_NOTIFY}}}};

    std::mutex mutex;   // everything below but the delivery fields
    uint16_t mtu = 23;
    BLE_STATUS mtuStatus = BLE_OK;
    std::vector<BleStandInWrite> writes;
    // -1 means no write fails; see BleStandIn_FailWrites for how the index is counted.
    int failFrom = -1;
    BLE_STATUS failStatus = BLE_OK;
    int answerDelayMs = 0;
    struct Pending {
        Clock::time_point due;
        QByteArray bytes;
        bool whole;   // one notification as it is (injected), not cut to the MTU
    };
    std::deque<Pending> outbox;
    std::condition_variable wake;
    bool open = false;
    bool stopping = false;
    std::thread thread;

    // Separate from mutex so a routine runs without holding mutex, which lets it call the write
    // function, which takes mutex.
    std::mutex delivery;   // held while a routine runs, and to change the routine
    BLE_NOTIFY_ROUTINE routine = nullptr;
    void *context = nullptr;
    std::atomic<int> delivered{0};

    // Without a routine the bytes are dropped; delivered counts only routine calls actually made.
    void Deliver(const QByteArray &bytes)
    {
        std::lock_guard lock(delivery);
        if (!routine)
            return;
        routine(context, reinterpret_cast<const uint8_t *>(bytes.constData()), uint32_t(bytes.size()));
        ++delivered;
    }

    void Serve()
    {
        std::unique_lock lock(mutex);
        while (!stopping) {
            // A notify or the tick ends the wait; either way one pass runs, and stopping is
            // checked by the loop.
            wake.wait_for(lock, Tick);
            std::vector<QByteArray> due;
            // The MTU less 3 bytes, at least 1. For example, MTU 23 gives 20-byte pieces.
            const int chunk = std::max(1, mtu - 3);
            const auto now = Clock::now();
            // Only the front is checked, so queue order is kept: an entry behind one that is not
            // yet due waits, even if its own time has come.
            while (!outbox.empty() && outbox.front().due <= now) {
                Pending p = std::move(outbox.front());
                outbox.pop_front();
                if (p.whole) {
                    due.push_back(p.bytes);
                    continue;
                }
                // For example, a 45-byte answer at MTU 23 goes out as 20, 20 and 5 bytes.
                for (int at = 0; at < p.bytes.size(); at += chunk)
                    due.push_back(p.bytes.mid(at, chunk));
            }
            // The lock is released while the engine and the routine run, so writes and control
            // calls are not blocked meanwhile.
            lock.unlock();
            bool subscribed = false;
            {
                std::lock_guard d(delivery);
                subscribed = routine != nullptr;
            }
            // Idle() is asked only while a routine is registered, so no streamed bytes are taken
            // from the engine just to be dropped by Deliver. They go out after this pass's outbox
            // pieces.
            const QByteArray streamed = subscribed ? engine->Idle() : QByteArray();
            for (int at = 0; at < streamed.size(); at += chunk)
                due.push_back(streamed.mid(at, chunk));
            for (const QByteArray &bytes : due)
                Deliver(bytes);
            lock.lock();
        }
    }
};

// Guards g_devices and the two adapter flags; each device's own fields have their own mutex.
std::mutex g_mutex;
std::vector<std::unique_ptr<Device>> g_devices;
bool g_adapterOn = true;
bool g_lowEnergy = true;

// With two devices of the same id, every call by id reaches the one added first. The pointer stays
// valid until BleStandIn_Reset destroys the device.
Device *FindById(const char *id)
{
    std::lock_guard lock(g_mutex);
    for (auto &d : g_devices)
        if (d->id == id)
            return d.get();
    return nullptr;
}

// A handle is the Device pointer itself; it is accepted only while the device is still listed and
// open, so a closed or reset handle gives nullptr.
Device *FromHandle(BLE_HANDLE handle)
{
    std::lock_guard lock(g_mutex);
    for (auto &d : g_devices)
        if (d.get() == handle) {
            std::lock_guard deviceLock(d->mutex);
            return d->open ? d.get() : nullptr;
        }
    return nullptr;
}

// A second call returns at once because open is already false.
void Shut(Device *d)
{
    {
        std::lock_guard lock(d->mutex);
        if (!d->open)
            return;
        d->open = false;
        d->stopping = true;
        d->wake.notify_all();
    }
    // Joined outside the device mutex, because Serve has to take it again to see stopping.
    // Clearing the routine afterwards means a reopened device starts with no subscriber.
    d->thread.join();
    std::lock_guard delivery(d->delivery);
    d->routine = nullptr;
}

const Characteristic *Find(Device *d, uint16_t service, uint16_t characteristic)
{
    const auto s = d->services.find(service);
    if (s == d->services.end())
        return nullptr;
    for (const Characteristic &c : s->second)
        if (c.id == characteristic)
            return &c;
    return nullptr;
}

} // namespace

// --- control functions of the tests

STANDIN_EXPORT void BleStandIn_Reset()
{
    // The list is swapped out under g_mutex and the devices are shut outside it. They, and the
    // engines AddDevice returned, are destroyed when old goes out of scope, after their threads
    // are joined.
    std::vector<std::unique_ptr<Device>> old;
    {
        std::lock_guard lock(g_mutex);
        old.swap(g_devices);
        g_adapterOn = g_lowEnergy = true;
    }
    for (auto &d : old)
        Shut(d.get());
}

STANDIN_EXPORT void BleStandIn_SetAdapter(int on, int lowEnergy)
{
    std::lock_guard lock(g_mutex);
    g_adapterOn = on != 0;
    g_lowEnergy = lowEnergy != 0;
}

STANDIN_EXPORT emu::SensorEmulator *BleStandIn_AddDevice(const char *name, const char *id)
{
    auto device = std::make_unique<Device>();
    device->name = name;
    device->id = id;
    emu::SensorEmulator *engine = device->engine.get();
    std::lock_guard lock(g_mutex);
    g_devices.push_back(std::move(device));
    return engine;
}

STANDIN_EXPORT void BleStandIn_SetMtu(const char *id, uint16_t mtu, uint8_t status)
{
    if (Device *d = FindById(id)) {
        std::lock_guard lock(d->mutex);
        d->mtu = mtu;
        d->mtuStatus = status;
    }
}

STANDIN_EXPORT void BleStandIn_SetService(const char *id, uint16_t service, const uint16_t *characteristics,
                                          const uint32_t *actions, int count)
{
    if (Device *d = FindById(id)) {
        std::lock_guard lock(d->mutex);
        std::vector<Characteristic> list;
        for (int i = 0; i < count; ++i)
            list.push_back({characteristics[i], actions[i]});
        d->services = {{service, list}};
    }
}

STANDIN_EXPORT void BleStandIn_FailWrites(const char *id, int afterWrites, uint8_t status)
{
    if (Device *d = FindById(id)) {
        std::lock_guard lock(d->mutex);
        // For example, with 2 writes recorded and afterWrites 1, failFrom is 3. The third write
        // still succeeds, and the fourth and every later one return status.
        d->failFrom = int(d->writes.size()) + afterWrites;
        d->failStatus = status;
    }
}

// Copies at most room records but returns the total count, so room 0 asks only for the count.
STANDIN_EXPORT int BleStandIn_GetWrites(const char *id, BleStandInWrite *writes, int room)
{
    Device *d = FindById(id);
    if (!d)
        return 0;
    std::lock_guard lock(d->mutex);
    const int n = int(d->writes.size());
    for (int i = 0; i < std::min(n, room); ++i)
        writes[i] = d->writes[size_t(i)];
    return n;
}

STANDIN_EXPORT void BleStandIn_Notify(const char *id, const uint8_t *data, uint32_t length)
{
    if (Device *d = FindById(id)) {
        std::lock_guard lock(d->mutex);
        // An injected notification is due at once and is delivered whole, whatever the MTU, after
        // any entries queued before it.
        d->outbox.push_back({Clock::now(), QByteArray(reinterpret_cast<const char *>(data), int(length)), true});
        d->wake.notify_all();
    }
}

STANDIN_EXPORT void BleStandIn_SetAnswerDelay(const char *id, int milliseconds)
{
    if (Device *d = FindById(id)) {
        std::lock_guard lock(d->mutex);
        d->answerDelayMs = milliseconds;
    }
}

STANDIN_EXPORT int BleStandIn_Delivered(const char *id)
{
    Device *d = FindById(id);
    // delivered is atomic, so it is read without the device mutex.
    return d ? d->delivered.load() : 0;
}

// --- the library's functions

STANDIN_EXPORT BLE_STATUS WCHBLEInit(void)
{
    return BLE_OK;
}

STANDIN_EXPORT int WCHBLEIsBluetoothOpened(void)
{
    std::lock_guard lock(g_mutex);
    return g_adapterOn ? 1 : 0;
}

STANDIN_EXPORT uint32_t WCHBLEGetBluetoothVer(void)
{
    return 0;
}

STANDIN_EXPORT int WCHBLEIsLowEnergySupported(void)
{
    std::lock_guard lock(g_mutex);
    return g_adapterOn && g_lowEnergy ? 1 : 0;
}

STANDIN_EXPORT int WCHBLEIsPeripheralRoleSupported(void)
{
    return 0;
}

STANDIN_EXPORT int WCHBLEIsCentralRoleSupported(void)
{
    return WCHBLEIsLowEnergySupported();
}

STANDIN_EXPORT int WCHBLEAreLowEnergySecureConnectionsSupported(void)
{
    return 0;
}

STANDIN_EXPORT int WCHBLEIsAdvertisementOffloadSupported(void)
{
    return 0;
}

STANDIN_EXPORT BLE_STATUS WCHBLEEnumDevice(uint32_t, const char *nameFilter, BLE_DEVICE_RECORD *records,
                                           uint32_t *count)
{
    if (!records || !count)
        return BLE_ERR_INVALID_PARAMETER;
    // A *count of 0 asks for up to 260 records; any other value is capped at 260.
    const uint32_t room = *count ? std::min<uint32_t>(*count, 260) : 260;
    *count = 0;
    // The match is a substring match, ignoring case; a null or empty filter matches every device.
    const QByteArray filter = QByteArray(nameFilter ? nameFilter : "").toLower();
    std::lock_guard lock(g_mutex);
    if (!g_adapterOn)
        return BLE_ERR_NO_ADAPTER;
    for (auto &d : g_devices) {
        if (*count >= room)
            break;
        if (!filter.isEmpty() && !d->name.toLower().contains(filter))
            continue;
        BLE_DEVICE_RECORD &r = records[*count];
        std::memset(&r, 0, sizeof r);
        // After the memset, copying at most size − 1 bytes leaves the final NUL in place.
        std::strncpy(r.Name, d->name.constData(), BLE_NAME_SIZE - 1);
        std::strncpy(r.DeviceId, d->id.constData(), BLE_ID_SIZE - 1);
        r.Rssi = -50;
        ++*count;
    }
    return BLE_OK;
}

// The same enumeration, limited to devices whose name contains "CH914" in any case.
STANDIN_EXPORT BLE_STATUS WCHBLEEnumCH914X(uint32_t scanTimeMs, BLE_DEVICE_RECORD *records, uint32_t *count)
{
    return WCHBLEEnumDevice(scanTimeMs, "CH914", records, count);
}

STANDIN_EXPORT BLE_HANDLE WCHBLEOpenDevice(const char *deviceId, uint32_t)
{
    Device *d = FindById(deviceId ? deviceId : "");
    if (!d)
        return nullptr;
    std::lock_guard lock(d->mutex);
    if (d->open)
        return nullptr;   // one connection per device
    d->open = true;
    // Reopening after Shut clears stopping and drops answers left from the last connection.
    // Assigning a new thread is allowed because Shut already joined the old one.
    d->stopping = false;
    d->outbox.clear();
    d->thread = std::thread(&Device::Serve, d);
    return d;
}

STANDIN_EXPORT void WCHBLECloseDevice(BLE_HANDLE handle)
{
    if (Device *d = FromHandle(handle))
        Shut(d);
}

STANDIN_EXPORT BLE_STATUS WCHBLEGetAllServicesUUID(BLE_HANDLE handle, uint16_t *services, uint16_t *count)
{
    Device *d = FromHandle(handle);
    if (!d || !services || !count)
        return BLE_ERR_INVALID_PARAMETER;
    std::lock_guard lock(d->mutex);
    uint16_t n = 0;
    // Copies up to *count ids in ascending order, as the map holds them, and sets *count to the
    // number copied.
    for (const auto &s : d->services)
        if (n < *count)
            services[n++] = s.first;
    *count = n;
    return BLE_OK;
}

STANDIN_EXPORT BLE_STATUS WCHBLEGetCharacteristicByUUID(BLE_HANDLE handle, uint16_t service,
                                                        uint16_t *characteristics, uint16_t *count)
{
    Device *d = FromHandle(handle);
    if (!d || !characteristics || !count)
        return BLE_ERR_INVALID_PARAMETER;
    std::lock_guard lock(d->mutex);
    const auto s = d->services.find(service);
    if (s == d->services.end())
        return BLE_ERR_NOT_FOUND;
    uint16_t n = 0;
    for (const Characteristic &c : s->second)
        if (n < *count)
            characteristics[n++] = c.id;
    *count = n;
    return BLE_OK;
}

STANDIN_EXPORT BLE_STATUS WCHBLEGetCharacteristicAction(BLE_HANDLE handle, uint16_t service,
                                                        uint16_t characteristic, uint32_t *actions)
{
    Device *d = FromHandle(handle);
    if (!d || !actions)
        return BLE_ERR_INVALID_PARAMETER;
    std::lock_guard lock(d->mutex);
    const Characteristic *c = Find(d, service, characteristic);
    if (!c)
        return BLE_ERR_NOT_FOUND;
    *actions = c->actions;
    return BLE_OK;
}

STANDIN_EXPORT BLE_STATUS WCHBLEWriteCharacteristic(BLE_HANDLE handle, uint16_t service, uint16_t characteristic,
                                                    uint8_t withResponse, const uint8_t *data, uint32_t length)
{
    Device *d = FromHandle(handle);
    if (!d || (!data && length))
        return BLE_ERR_INVALID_PARAMETER;
    QByteArray bytes;
    {
        std::lock_guard lock(d->mutex);
        const Characteristic *c = Find(d, service, characteristic);
        if (!c || !(c->actions & BLE_ACTION_WRITE))
            return BLE_ERR_NOT_FOUND;
        d->writes.push_back({service, characteristic, withResponse, length});
        // A failing write is still recorded, but its bytes never reach the engine.
        if (d->failFrom >= 0 && int(d->writes.size()) > d->failFrom)
            return d->failStatus;
        bytes = QByteArray(reinterpret_cast<const char *>(data), int(length));
    }
    // Fed outside the device mutex; the engine takes its own lock.
    const QByteArray answer = d->engine->Feed(bytes);
    if (!answer.isEmpty()) {
        std::lock_guard lock(d->mutex);
        // The answer is due after the answer delay and is cut to the MTU by Serve.
        d->outbox.push_back({Clock::now() + std::chrono::milliseconds(d->answerDelayMs), answer, false});
        d->wake.notify_all();
    }
    return BLE_OK;
}

STANDIN_EXPORT BLE_STATUS WCHBLEReadCharacteristic(BLE_HANDLE handle, uint16_t, uint16_t, uint8_t *data,
                                                   uint32_t *length)
{
    // Reads always return zero bytes; the device's answers come only as notifications.
    if (!FromHandle(handle) || !data || !length)
        return BLE_ERR_INVALID_PARAMETER;
    *length = 0;
    return BLE_OK;
}

STANDIN_EXPORT BLE_STATUS WCHBLERegisterReadNotify(BLE_HANDLE handle, uint16_t service, uint16_t characteristic,
                                                   BLE_NOTIFY_ROUTINE routine, void *context)
{
    Device *d = FromHandle(handle);
    if (!d)
        return BLE_ERR_INVALID_PARAMETER;
    {
        std::lock_guard lock(d->mutex);
        const Characteristic *c = Find(d, service, characteristic);
        // A null routine unsubscribes without the characteristic being checked.
        if (routine && (!c || !(c->actions & BLE_ACTION_NOTIFY)))
            return BLE_ERR_NOT_FOUND;
    }
    // Waits for a routine that is running: after this the old routine is never called.
    std::lock_guard delivery(d->delivery);
    d->routine = routine;
    d->context = context;
    return BLE_OK;
}

STANDIN_EXPORT BLE_STATUS WCHBLERegisterRSSINotify(BLE_HANDLE handle, BLE_RSSI_ROUTINE, void *)
{
    // An open handle gets BLE_ERR_FAILED, so RSSI notification is never available.
    return FromHandle(handle) ? BLE_ERR_FAILED : BLE_ERR_INVALID_PARAMETER;
}

STANDIN_EXPORT BLE_STATUS WCHBLEGetMtu(BLE_HANDLE handle, uint16_t *mtu)
{
    Device *d = FromHandle(handle);
    if (!d || !mtu)
        return BLE_ERR_INVALID_PARAMETER;
    std::lock_guard lock(d->mutex);
    // A status set by BleStandIn_SetMtu other than BLE_OK makes the query fail with it and leaves
    // *mtu untouched.
    if (d->mtuStatus != BLE_OK)
        return d->mtuStatus;
    *mtu = d->mtu;
    return BLE_OK;
}
