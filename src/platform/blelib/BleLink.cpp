/*
 * Holds one Bluetooth LE connection and turns the controller's and services' signals into one
 * completion callback per operation. Open starts the connection; the controller's connected signal
 * starts service discovery, OnDiscoveryFinished makes a service object per 16-bit service id and
 * asks each for details, and OnServiceState records each service's characteristics and completes
 * Open when the last one reports. Write, Read and Subscribe each start with Begin, which fails and
 * replaces any callback still pending. Their completion arrives through service signals matched
 * against m_pendingUuid. Controller errors and disconnects finish whatever is pending, and
 * notifications go to the routines stored under service << 16 | characteristic.
 */
#include "BleLink.h"
#include <QBluetoothDeviceInfo>
#include <QLowEnergyDescriptor>

namespace {

// Puts the service id in the high 16 bits and the characteristic id in the low ones, e.g. service
// 0x1234 with characteristic 0x0056 gives 0x12340056, so each pair has its own subscription key.
uint32_t Key(uint16_t service, uint16_t characteristic)
{
    return uint32_t(service) << 16 | characteristic;
}

// Folds Qt's property flags into BLE_ACTION bits: any of the three write kinds gives WRITE, and
// notify or indicate gives NOTIFY, so Read|Indicate becomes READ|NOTIFY.
uint32_t ActionsOf(QLowEnergyCharacteristic::PropertyTypes p)
{
    uint32_t actions = 0;
    if (p & QLowEnergyCharacteristic::Read)
        actions |= BLE_ACTION_READ;
    if (p & (QLowEnergyCharacteristic::Write | QLowEnergyCharacteristic::WriteNoResponse |
             QLowEnergyCharacteristic::WriteSigned))
        actions |= BLE_ACTION_WRITE;
    if (p & (QLowEnergyCharacteristic::Notify | QLowEnergyCharacteristic::Indicate))
        actions |= BLE_ACTION_NOTIFY;
    return actions;
}

} // namespace

BleLink::BleLink(const QBluetoothAddress &address, QObject *parent) : QObject(parent)
{
    QBluetoothDeviceInfo info(address, QString(), 0);
    // Marking the device as LE-only lets the controller be created for an address alone, with an
    // empty name and a class of 0.
    info.setCoreConfigurations(QBluetoothDeviceInfo::LowEnergyCoreConfiguration);
    m_controller = QLowEnergyController::createCentral(info, this);
    // The connected signal calls discoverServices on the controller directly, so discovery starts
    // with no handler in this class.
    connect(m_controller, &QLowEnergyController::connected, m_controller,
            &QLowEnergyController::discoverServices);
    connect(m_controller, &QLowEnergyController::discoveryFinished, this, &BleLink::OnDiscoveryFinished);
    connect(m_controller, &QLowEnergyController::errorOccurred, this,
            [this](QLowEnergyController::Error) { Finish(BLE_ERR_FAILED); });
    // Clearing m_open makes later Write, Read and Subscribe calls report BLE_ERR_NOT_CONNECTED
    // until a new Open.
    connect(m_controller, &QLowEnergyController::disconnected, this, [this] {
        m_open = false;
        Finish(BLE_ERR_NOT_CONNECTED);
    });
}

BleLink::~BleLink()
{
    // Routines are dropped before disconnecting, so any notification handled after this point
    // finds no entry in OnNotification.
    m_subscriptions.clear();
    if (m_controller->state() != QLowEnergyController::UnconnectedState)
        m_controller->disconnectFromDevice();
}

void BleLink::Begin(Done done)
{
    Finish(BLE_ERR_FAILED);   // an abandoned operation never completes later
    m_pending = std::move(done);
    // Each operation gets a new number, so Abandon with a number taken before a later Begin no
    // longer matches.
    ++m_operation;
}

void BleLink::Finish(BLE_STATUS status, const QByteArray &value)
{
    // With nothing pending, late or repeated signals and errors are ignored.
    if (!m_pending)
        return;
    Done done = std::move(m_pending);
    m_pending = nullptr;
    // Resetting the UUID stops late read or write signals for the finished operation from matching
    // a later one.
    m_pendingUuid = QBluetoothUuid();
    done(status, value);
}

void BleLink::Abandon(quint64 operation)
{
    // A caller holding operation 5 after operation 6 has begun leaves 6 running.
    if (operation == m_operation)
        Finish(BLE_ERR_TIMEOUT);
}

void BleLink::Open(Done done)
{
    Begin(std::move(done));
    // Open completes only through discovery, a controller error or a disconnect.
    m_controller->connectToDevice();
}

int BleLink::Mtu() const
{
    return m_controller->mtu();
}

void BleLink::OnDiscoveryFinished()
{
    for (const QBluetoothUuid &uuid : m_controller->services()) {
        bool shortId = false;
        // The contains check keeps only the first service object created for each 16-bit id.
        const uint16_t id = uuid.toUInt16(&shortId);
        if (!shortId || m_services.contains(id))
            continue;   // the program addresses services by their 16-bit ids only
        QLowEnergyService *service = m_controller->createServiceObject(uuid, this);
        if (!service)
            continue;
        m_services.insert(id, service);
        m_serviceIds << id;
        connect(service, &QLowEnergyService::stateChanged, this, &BleLink::OnServiceState);
        connect(service, &QLowEnergyService::characteristicChanged, this, &BleLink::OnNotification);
        connect(service, &QLowEnergyService::characteristicWritten, this,
                [this](const QLowEnergyCharacteristic &c) {
                    // Only a write to the characteristic the pending operation is waiting for
                    // finishes it.
                    if (c.uuid() == m_pendingUuid)
                        Finish(BLE_OK);
                });
        connect(service, &QLowEnergyService::characteristicRead, this,
                [this](const QLowEnergyCharacteristic &c, const QByteArray &value) {
                    if (c.uuid() == m_pendingUuid)
                        Finish(BLE_OK, value);
                });
        connect(service, &QLowEnergyService::descriptorWritten, this,
                [this](const QLowEnergyDescriptor &d) {
                    // Matches the descriptor UUID that Subscribe stored, so only its configuration
                    // write completes the subscription change.
                    if (d.uuid() == m_pendingUuid)
                        Finish(BLE_OK);
                });
        connect(service, &QLowEnergyService::errorOccurred, this,
                [this](QLowEnergyService::ServiceError) { Finish(BLE_ERR_FAILED); });
        // Counts the services whose details are still awaited; OnServiceState counts down.
        ++m_servicesPending;
    }
    // With no usable 16-bit services, the link opens at once with empty service and characteristic
    // lists.
    if (m_servicesPending == 0) {
        m_open = true;
        Finish(BLE_OK);
        return;
    }
    // Details are requested only after every service object exists, so the pending count is final
    // before any service reports.
    for (QLowEnergyService *service : std::as_const(m_services))
        service->discoverDetails();
}

void BleLink::OnServiceState(QLowEnergyService::ServiceState state)
{
    // Ignores the other states, and any discovery reported after the link is already open.
    if (state != QLowEnergyService::RemoteServiceDiscovered || m_open)
        return;
    auto *service = qobject_cast<QLowEnergyService *>(sender());
    bool shortId = false;
    // Only services with a 16-bit id got objects, so the id here is always valid.
    const uint16_t id = service->serviceUuid().toUInt16(&shortId);
    QList<Characteristic> list;
    for (const QLowEnergyCharacteristic &c : service->characteristics()) {
        bool ok = false;
        // Characteristics without a 16-bit form are left out of the list.
        const uint16_t cid = c.uuid().toUInt16(&ok);
        if (ok)
            list.append({cid, ActionsOf(c.properties())});
    }
    m_characteristics.insert(id, list);
    if (--m_servicesPending == 0) {
        m_open = true;
        Finish(BLE_OK);
    }
}

bool BleLink::Find(uint16_t service, uint16_t characteristic, QLowEnergyService *&s,
                   QLowEnergyCharacteristic &c) const
{
    s = m_services.value(service);
    if (!s)
        return false;
    // The 16-bit id is widened to a full UUID; the result is invalid when this service lacks that
    // characteristic.
    c = s->characteristic(QBluetoothUuid(characteristic));
    return c.isValid();
}

void BleLink::Write(uint16_t service, uint16_t characteristic, bool withResponse, const QByteArray &data,
                    Done done)
{
    // Begin runs before the checks, so even early failures reach the new callback and take a new
    // operation number.
    Begin(std::move(done));
    QLowEnergyService *s = nullptr;
    QLowEnergyCharacteristic c;
    if (!m_open)
        return Finish(BLE_ERR_NOT_CONNECTED);
    if (!Find(service, characteristic, s, c))
        return Finish(BLE_ERR_NOT_FOUND);
    // A write without response is used only when asked for and supported; with withResponse false
    // on a characteristic with only Write, it still writes with response and waits for
    // characteristicWritten.
    const bool noResponse = !withResponse && (c.properties() & QLowEnergyCharacteristic::WriteNoResponse);
    if (noResponse) {
        s->writeCharacteristic(c, data, QLowEnergyService::WriteWithoutResponse);
        // No acknowledgement comes for this kind of write, so it completes at once.
        return Finish(BLE_OK);
    }
    m_pendingUuid = c.uuid();
    s->writeCharacteristic(c, data, QLowEnergyService::WriteWithResponse);
}

void BleLink::Read(uint16_t service, uint16_t characteristic, Done done)
{
    Begin(std::move(done));
    QLowEnergyService *s = nullptr;
    QLowEnergyCharacteristic c;
    if (!m_open)
        return Finish(BLE_ERR_NOT_CONNECTED);
    if (!Find(service, characteristic, s, c))
        return Finish(BLE_ERR_NOT_FOUND);
    // The value arrives through characteristicRead and is handed to the callback.
    m_pendingUuid = c.uuid();
    s->readCharacteristic(c);
}

void BleLink::Subscribe(uint16_t service, uint16_t characteristic, BLE_NOTIFY_ROUTINE routine, void *context,
                        Done done)
{
    Begin(std::move(done));
    // Routines run on this thread, so once this line has run the old routine is never called.
    if (routine)
        m_subscriptions.insert(Key(service, characteristic), {routine, context});
    else
        m_subscriptions.remove(Key(service, characteristic));
    QLowEnergyService *s = nullptr;
    QLowEnergyCharacteristic c;
    // When closed, removing a routine counts as success, while adding one reports
    // BLE_ERR_NOT_CONNECTED, though its entry stays in the map.
    if (!m_open)
        return Finish(routine ? BLE_ERR_NOT_CONNECTED : BLE_OK);
    if (!Find(service, characteristic, s, c))
        return Finish(BLE_ERR_NOT_FOUND);
    const QLowEnergyDescriptor cccd = c.clientCharacteristicConfiguration();
    // Without a configuration descriptor, unsubscribing succeeds and subscribing fails.
    if (!cccd.isValid())
        return Finish(routine ? BLE_ERR_FAILED : BLE_OK);
    // When both are supported, notification is chosen over indication.
    QByteArray value = QLowEnergyCharacteristic::CCCDDisable;
    if (routine)
        value = (c.properties() & QLowEnergyCharacteristic::Notify) ? QLowEnergyCharacteristic::CCCDEnableNotification
                                                                     : QLowEnergyCharacteristic::CCCDEnableIndication;
    m_pendingUuid = cccd.uuid();
    s->writeDescriptor(cccd, value);
}

void BleLink::OnNotification(const QLowEnergyCharacteristic &characteristic, const QByteArray &value)
{
    auto *service = qobject_cast<QLowEnergyService *>(sender());
    bool ok1 = false, ok2 = false;
    const uint16_t sid = service->serviceUuid().toUInt16(&ok1);
    const uint16_t cid = characteristic.uuid().toUInt16(&ok2);
    const auto it = m_subscriptions.constFind(Key(sid, cid));
    // The entry is used only when both UUIDs have a 16-bit form.
    if (!ok1 || !ok2 || it == m_subscriptions.cend())
        return;
    // The data pointer refers to the signal's byte array, which lives only for the length of this
    // call.
    it->Routine(it->Context, reinterpret_cast<const uint8_t *>(value.constData()), uint32_t(value.size()));
}
