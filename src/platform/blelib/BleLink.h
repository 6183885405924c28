#pragma once
// One connection to a Bluetooth LE device, living on the library thread: connects,
// discovers every service with its characteristics, runs one write, read or subscription
// change at a time and hands notifications to the subscribed routines.
#include "BleApi.h"
#include <QBluetoothAddress>
#include <QByteArray>
#include <QLowEnergyController>
#include <QLowEnergyService>
#include <QMap>
#include <QObject>
#include <functional>

class BleLink : public QObject {
    Q_OBJECT
public:
    struct Characteristic {
        uint16_t Id;
        uint32_t Actions;   // BLE_ACTION_* bits
    };
    using Done = std::function<void(BLE_STATUS status, QByteArray value)>;

    BleLink(const QBluetoothAddress &address, QObject *parent);
    ~BleLink() override;

    // Connects and discovers; `done` gets BLE_OK once every service's details are known.
    void Open(Done done);
    int Mtu() const;
    QList<uint16_t> Services() const { return m_serviceIds; }
    QList<Characteristic> Characteristics(uint16_t service) const { return m_characteristics.value(service); }

    void Write(uint16_t service, uint16_t characteristic, bool withResponse, const QByteArray &data, Done done);
    void Read(uint16_t service, uint16_t characteristic, Done done);
    void Subscribe(uint16_t service, uint16_t characteristic, BLE_NOTIFY_ROUTINE routine, void *context,
                   Done done);
    // Gives up waiting for an operation whose caller timed out.
    void Abandon(quint64 operation);
    quint64 CurrentOperation() const { return m_operation; }

private:
    void OnDiscoveryFinished();
    void OnServiceState(QLowEnergyService::ServiceState state);
    void OnNotification(const QLowEnergyCharacteristic &characteristic, const QByteArray &value);
    void Finish(BLE_STATUS status, const QByteArray &value = {});
    bool Find(uint16_t service, uint16_t characteristic, QLowEnergyService *&s, QLowEnergyCharacteristic &c) const;
    void Begin(Done done);

    QLowEnergyController *m_controller = nullptr;
    QMap<uint16_t, QLowEnergyService *> m_services;
    QList<uint16_t> m_serviceIds;
    QMap<uint16_t, QList<Characteristic>> m_characteristics;
    int m_servicesPending = 0;
    bool m_open = false;

    struct Subscription {
        BLE_NOTIFY_ROUTINE Routine;
        void *Context;
    };
    QMap<uint32_t, Subscription> m_subscriptions;   // key: service << 16 | characteristic

    Done m_pending;            // the operation in progress, if any
    quint64 m_operation = 0;   // number of the operation in progress
    QBluetoothUuid m_pendingUuid;
};
