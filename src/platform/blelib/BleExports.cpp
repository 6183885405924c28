// The exported functions: each one hands its work to the library thread and waits for the
// result with a deadline.
#include "BleApi.h"
#include "BleLink.h"
#include "BleRuntime.h"
#include <QBluetoothDeviceDiscoveryAgent>
#include <QBluetoothLocalDevice>
#include <cstring>
#include <mutex>
#include <set>

// Exports each function with C names and default visibility, so that the program can find them by
// name when it binds the library at run time.
#define BLE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

// Deadlines: opening a device covers both connection and discovery. Every other call, and each job
// on the library thread, gets OperationTimeoutMs. A scan waits its own time plus ScanGraceMs.
constexpr int ConnectTimeoutMs = 20000;
constexpr int OperationTimeoutMs = 5000;
constexpr int ScanGraceMs = 5000;
// Most records one scan fills, whatever room the caller offers.
constexpr uint32_t MaxRecords = 260;

// A BLE_HANDLE given out is a pointer to one of these; its link is created and deleted by jobs on
// the library thread.
struct OpenDevice {
    BleLink *Link;         // lives on the library thread
    std::mutex Operation;  // one write, read or subscription change at a time
};

std::mutex g_devicesMutex;
// Handles of open devices. Lookup answers null for any pointer not in this set, so a closed or
// unknown handle is refused before it is used.
std::set<OpenDevice *> g_devices;

OpenDevice *Lookup(BLE_HANDLE handle)
{
    std::lock_guard lock(g_devicesMutex);
    auto *device = static_cast<OpenDevice *>(handle);
    return g_devices.count(device) ? device : nullptr;
}

using Outcome = std::pair<BLE_STATUS, QByteArray>;

// Runs one operation of a link and waits for it; an operation that outlives its deadline is
// abandoned on the library thread so that it cannot complete a later one.
Outcome RunOnLink(OpenDevice *device, int timeoutMs, std::function<void(BleLink *, BleLink::Done)> operation)
{
    // Held for the whole call, so a second operation on the same device waits here.
    // WCHBLECloseDevice takes the same lock, so it cannot delete the link under a running
    // operation.
    std::lock_guard lock(device->Operation);
    BleLink *link = device->Link;
    // The result is empty when the operation has not called done within timeoutMs.
    auto result = BleRuntime::Instance().Call<Outcome>(
        [link, operation](std::function<void(Outcome)> done) {
            operation(link, [done](BLE_STATUS s, QByteArray v) { done({s, std::move(v)}); });
        },
        timeoutMs);
    if (!result) {
        // The abandon job gets its own deadline; its result is not checked, and the caller gets
        // BLE_ERR_TIMEOUT either way.
        BleRuntime::Instance().Call<bool>(
            [link](std::function<void(bool)> done) {
                link->Abandon(link->CurrentOperation());
                done(true);
            },
            OperationTimeoutMs);
        return {BLE_ERR_TIMEOUT, {}};
    }
    return *result;
}

// Only the first adapter is checked; no answer within the deadline counts as off.
bool AdapterOn()
{
    auto on = BleRuntime::Instance().Call<bool>(
        [](std::function<void(bool)> done) {
            const auto adapters = QBluetoothLocalDevice::allDevices();
            if (adapters.isEmpty())
                return done(false);
            QBluetoothLocalDevice local(adapters.first().address());
            done(local.isValid() && local.hostMode() != QBluetoothLocalDevice::HostPoweredOff);
        },
        OperationTimeoutMs);
    return on.value_or(false);
}

BLE_STATUS Scan(uint32_t scanTimeMs, const QString &filter, BLE_DEVICE_RECORD *records, uint32_t *count)
{
    if (!records || !count)
        return BLE_ERR_INVALID_PARAMETER;
    // Example: a *count of 0 or 1000 gives room 260, and a *count of 10 gives 10.
    const uint32_t room = *count ? std::min(*count, MaxRecords) : MaxRecords;
    *count = 0;
    using Found = std::pair<BLE_STATUS, QList<QBluetoothDeviceInfo>>;
    // The job's deadline is the scan time plus ScanGraceMs: a 3000 ms scan gets 8000 ms before
    // BLE_ERR_TIMEOUT.
    auto found = BleRuntime::Instance().Call<Found>(
        [scanTimeMs](std::function<void(Found)> done) {
            if (QBluetoothLocalDevice::allDevices().isEmpty())
                return done({BLE_ERR_NO_ADAPTER, {}});
            // Parented to the runtime's context object; finish deletes it once the scan has
            // reported.
            auto *agent = new QBluetoothDeviceDiscoveryAgent(BleRuntime::Instance().Context());
            // At least 1 ms, so a scan time of zero is never passed on as zero.
            agent->setLowEnergyDiscoveryTimeout(int(std::max<uint32_t>(scanTimeMs, 1)));
            auto finish = [agent, done](BLE_STATUS status) {
                // finished and errorOccurred may both arrive. The property lets only the first one
                // report, so done runs once and the agent is deleted once.
                if (agent->property("finished").toBool())
                    return;
                agent->setProperty("finished", true);
                done({status, agent->discoveredDevices()});
                agent->deleteLater();
            };
            QObject::connect(agent, &QBluetoothDeviceDiscoveryAgent::finished, agent, [finish] { finish(BLE_OK); });
            QObject::connect(agent, &QBluetoothDeviceDiscoveryAgent::errorOccurred, agent,
                             [finish](QBluetoothDeviceDiscoveryAgent::Error) { finish(BLE_ERR_FAILED); });
            agent->start(QBluetoothDeviceDiscoveryAgent::LowEnergyMethod);
        },
        int(scanTimeMs) + ScanGraceMs);
    if (!found)
        return BLE_ERR_TIMEOUT;
    if (found->first != BLE_OK)
        return found->first;
    for (const QBluetoothDeviceInfo &info : found->second) {
        // Devices beyond the room are dropped without an error, and the status is still BLE_OK.
        if (*count >= room)
            break;
        // Only devices with a Low Energy configuration count, and the name filter is a
        // case-insensitive substring match.
        if (!(info.coreConfigurations() & QBluetoothDeviceInfo::LowEnergyCoreConfiguration))
            continue;
        if (!filter.isEmpty() && !info.name().contains(filter, Qt::CaseInsensitive))
            continue;
        BLE_DEVICE_RECORD &r = records[*count];
        // Zeroed first and copied with one byte less than the field, so each text stays
        // terminated; a longer name or id is cut.
        std::memset(&r, 0, sizeof r);
        std::strncpy(r.Name, info.name().toUtf8().constData(), BLE_NAME_SIZE - 1);
        std::strncpy(r.DeviceId, info.address().toString().toLatin1().constData(), BLE_ID_SIZE - 1);
        r.Rssi = info.rssi();
        ++*count;
    }
    return BLE_OK;
}

} // namespace

BLE_EXPORT BLE_STATUS WCHBLEInit(void)
{
    // Only makes sure BleRuntime::Instance() has been called; the status is always BLE_OK.
    BleRuntime::Instance();
    return BLE_OK;
}

BLE_EXPORT int WCHBLEIsBluetoothOpened(void)
{
    return AdapterOn() ? 1 : 0;
}

BLE_EXPORT uint32_t WCHBLEGetBluetoothVer(void)
{
    return 0;   // the stack does not report the controller's version
}

// BlueZ drives Low Energy on every adapter it manages in the central role.
BLE_EXPORT int WCHBLEIsLowEnergySupported(void)
{
    return AdapterOn() ? 1 : 0;
}

BLE_EXPORT int WCHBLEIsPeripheralRoleSupported(void)
{
    // The peripheral, central and secure-connection answers are all the same adapter check.
    return AdapterOn() ? 1 : 0;
}

BLE_EXPORT int WCHBLEIsCentralRoleSupported(void)
{
    return AdapterOn() ? 1 : 0;
}

BLE_EXPORT int WCHBLEAreLowEnergySecureConnectionsSupported(void)
{
    return AdapterOn() ? 1 : 0;
}

BLE_EXPORT int WCHBLEIsAdvertisementOffloadSupported(void)
{
    return 0;
}

BLE_EXPORT BLE_STATUS WCHBLEEnumDevice(uint32_t scanTimeMs, const char *nameFilter, BLE_DEVICE_RECORD *records,
                                       uint32_t *count)
{
    return Scan(scanTimeMs, nameFilter ? QString::fromUtf8(nameFilter) : QString(), records, count);
}

BLE_EXPORT BLE_STATUS WCHBLEEnumCH914X(uint32_t scanTimeMs, BLE_DEVICE_RECORD *records, uint32_t *count)
{
    // Keeps devices whose name contains "CH914", in any case.
    return Scan(scanTimeMs, QStringLiteral("CH914"), records, count);
}

BLE_EXPORT BLE_HANDLE WCHBLEOpenDevice(const char *deviceId, uint32_t)
{
    // A null or unparseable id gives a null address, and so a null handle.
    const QBluetoothAddress address(QString::fromLatin1(deviceId ? deviceId : ""));
    if (address.isNull())
        return nullptr;
    // The record exists before the link so that RunOnLink can lock its mutex. It joins g_devices
    // only after Open succeeds, so no other call can find a half-opened device.
    auto *device = new OpenDevice{nullptr, {}};
    auto link = BleRuntime::Instance().Call<BleLink *>(
        [address](std::function<void(BleLink *)> done) { done(new BleLink(address, BleRuntime::Instance().Context())); },
        OperationTimeoutMs);
    // There is no link when the creation job missed its deadline or produced null.
    if (!link || !*link) {
        delete device;
        return nullptr;
    }
    device->Link = *link;
    const Outcome opened = RunOnLink(device, ConnectTimeoutMs, [](BleLink *l, BleLink::Done d) { l->Open(d); });
    if (opened.first != BLE_OK) {
        BleLink *l = device->Link;
        // The failed link is deleted on the library thread without waiting for it.
        BleRuntime::Instance().Post([l] { delete l; });
        delete device;
        return nullptr;
    }
    std::lock_guard lock(g_devicesMutex);
    g_devices.insert(device);
    return device;
}

BLE_EXPORT void WCHBLECloseDevice(BLE_HANDLE handle)
{
    // Removing the handle first makes later calls with it fail Lookup; taking Operation afterwards
    // waits for any operation already running.
    OpenDevice *device = Lookup(handle);
    if (!device)
        return;
    {
        std::lock_guard lock(g_devicesMutex);
        g_devices.erase(device);
    }
    std::lock_guard operation(device->Operation);
    BleLink *link = device->Link;
    // Deleting the link on the library thread also ends every subscription: no routine of
    // this device runs after the close has returned.
    BleRuntime::Instance().Call<bool>(
        [link](std::function<void(bool)> done) {
            delete link;
            done(true);
        },
        OperationTimeoutMs);
    // Freed only after the link's deletion job has returned or its deadline has passed.
    delete device;
}

BLE_EXPORT BLE_STATUS WCHBLEGetAllServicesUUID(BLE_HANDLE handle, uint16_t *services, uint16_t *count)
{
    OpenDevice *device = Lookup(handle);
    if (!device || !services || !count)
        return BLE_ERR_INVALID_PARAMETER;
    const QList<uint16_t> ids = device->Link->Services();   // fixed once the open returned
    // Example: 5 services with room 3 fill 3 ids, set *count to 3 and return BLE_OK.
    const uint16_t n = uint16_t(std::min<qsizetype>(ids.size(), *count));
    std::copy_n(ids.begin(), n, services);
    *count = n;
    return BLE_OK;
}

BLE_EXPORT BLE_STATUS WCHBLEGetCharacteristicByUUID(BLE_HANDLE handle, uint16_t service,
                                                    uint16_t *characteristics, uint16_t *count)
{
    OpenDevice *device = Lookup(handle);
    if (!device || !characteristics || !count)
        return BLE_ERR_INVALID_PARAMETER;
    // An unknown service gives BLE_ERR_NOT_FOUND, unlike a known service without characteristics,
    // which gives an empty list.
    if (!device->Link->Services().contains(service))
        return BLE_ERR_NOT_FOUND;
    const auto list = device->Link->Characteristics(service);
    uint16_t n = 0;
    for (const auto &c : list) {
        if (n >= *count)
            break;
        characteristics[n++] = c.Id;
    }
    *count = n;
    return BLE_OK;
}

BLE_EXPORT BLE_STATUS WCHBLEGetCharacteristicAction(BLE_HANDLE handle, uint16_t service, uint16_t characteristic,
                                                    uint32_t *actions)
{
    OpenDevice *device = Lookup(handle);
    if (!device || !actions)
        return BLE_ERR_INVALID_PARAMETER;
    // An unknown service and an unknown characteristic both end in BLE_ERR_NOT_FOUND.
    for (const auto &c : device->Link->Characteristics(service))
        if (c.Id == characteristic) {
            *actions = c.Actions;
            return BLE_OK;
        }
    return BLE_ERR_NOT_FOUND;
}

BLE_EXPORT BLE_STATUS WCHBLEWriteCharacteristic(BLE_HANDLE handle, uint16_t service, uint16_t characteristic,
                                                uint8_t withResponse, const uint8_t *data, uint32_t length)
{
    OpenDevice *device = Lookup(handle);
    // Null data is allowed with length 0 and writes an empty value.
    if (!device || (!data && length))
        return BLE_ERR_INVALID_PARAMETER;
    // The bytes are copied here, so the caller's buffer is not read after the call returns.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(length));
    return RunOnLink(device, OperationTimeoutMs, [=](BleLink *l, BleLink::Done d) {
               l->Write(service, characteristic, withResponse != 0, bytes, d);
           }).first;
}

BLE_EXPORT BLE_STATUS WCHBLEReadCharacteristic(BLE_HANDLE handle, uint16_t service, uint16_t characteristic,
                                               uint8_t *data, uint32_t *length)
{
    OpenDevice *device = Lookup(handle);
    if (!device || !data || !length)
        return BLE_ERR_INVALID_PARAMETER;
    const Outcome read = RunOnLink(device, OperationTimeoutMs, [=](BleLink *l, BleLink::Done d) {
        l->Read(service, characteristic, d);
    });
    if (read.first != BLE_OK)
        return read.first;
    // A value longer than the room is cut to fit it, and *length gives the number of bytes copied.
    const uint32_t n = std::min<uint32_t>(*length, uint32_t(read.second.size()));
    std::memcpy(data, read.second.constData(), n);
    *length = n;
    return BLE_OK;
}

BLE_EXPORT BLE_STATUS WCHBLERegisterReadNotify(BLE_HANDLE handle, uint16_t service, uint16_t characteristic,
                                               BLE_NOTIFY_ROUTINE routine, void *context)
{
    OpenDevice *device = Lookup(handle);
    if (!device)
        return BLE_ERR_INVALID_PARAMETER;
    // A null routine is passed on as it is; per the interface, that ends the subscription.
    return RunOnLink(device, OperationTimeoutMs, [=](BleLink *l, BleLink::Done d) {
               l->Subscribe(service, characteristic, routine, context, d);
           }).first;
}

BLE_EXPORT BLE_STATUS WCHBLERegisterRSSINotify(BLE_HANDLE handle, BLE_RSSI_ROUTINE, void *)
{
    // The stack reports no signal strength of a connection.
    return Lookup(handle) ? BLE_ERR_FAILED : BLE_ERR_INVALID_PARAMETER;
}

BLE_EXPORT BLE_STATUS WCHBLEGetMtu(BLE_HANDLE handle, uint16_t *mtu)
{
    OpenDevice *device = Lookup(handle);
    if (!device || !mtu)
        return BLE_ERR_INVALID_PARAMETER;
    BleLink *link = device->Link;
    auto value = BleRuntime::Instance().Call<int>([link](std::function<void(int)> done) { done(link->Mtu()); },
                                                  OperationTimeoutMs);
    // A missed deadline, or an MTU of 0 or less, gives BLE_ERR_FAILED.
    if (!value || *value <= 0)
        return BLE_ERR_FAILED;
    *mtu = uint16_t(*value);
    return BLE_OK;
}
