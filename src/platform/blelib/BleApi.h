#pragma once
// The Bluetooth LE client interface as this program uses it: adapter checks, a scan with a
// name filter, opening a device, its MTU, its services and characteristics with their
// action bits, characteristic writes and notification subscriptions. The program binds
// these functions at run time from libWCHBLEDLL.so; our own library implements them over
// Qt Bluetooth (BlueZ), and the tests' stand-in over the sensor emulator.
//
// Every status is a byte: 0 is success, any other value is an error code (BLE_ERR_*).
// Service and characteristic ids are the 16-bit short Bluetooth ids (0xFFE0).
#include <cstdint>

extern "C" {

using BLE_HANDLE = void *;   // an open device; null is no device
using BLE_STATUS = uint8_t;

constexpr BLE_STATUS BLE_OK = 0;
constexpr BLE_STATUS BLE_ERR_INVALID_PARAMETER = 1;
constexpr BLE_STATUS BLE_ERR_NOT_CONNECTED = 2;
constexpr BLE_STATUS BLE_ERR_NOT_FOUND = 3;
constexpr BLE_STATUS BLE_ERR_TIMEOUT = 4;
constexpr BLE_STATUS BLE_ERR_FAILED = 5;
constexpr BLE_STATUS BLE_ERR_NO_ADAPTER = 6;

// Action bits of a characteristic.
constexpr uint32_t BLE_ACTION_READ = 0x01;
constexpr uint32_t BLE_ACTION_WRITE = 0x02;    // write, with or without response
constexpr uint32_t BLE_ACTION_NOTIFY = 0x04;   // notify or indicate

// One scan record: the name and the device id as zero-terminated texts, then the signal
// strength in dBm.
constexpr int BLE_NAME_SIZE = 260;
constexpr int BLE_ID_SIZE = 260;
constexpr int BLE_RECORD_SIZE = 524;
struct BLE_DEVICE_RECORD {
    char Name[BLE_NAME_SIZE];
    char DeviceId[BLE_ID_SIZE];
    int32_t Rssi;
};
static_assert(sizeof(BLE_DEVICE_RECORD) == BLE_RECORD_SIZE, "scan record layout");

// Called once per notification with the context given at subscription, on a thread of the
// library. After a subscription call returns (a new routine or none), the routine it
// replaced is not running and is not called again.
using BLE_NOTIFY_ROUTINE = void (*)(void *context, const uint8_t *data, uint32_t length);
using BLE_RSSI_ROUTINE = void (*)(void *context, int32_t rssi);

BLE_STATUS WCHBLEInit(void);
int WCHBLEIsBluetoothOpened(void);               // non-zero: an adapter is present and on
uint32_t WCHBLEGetBluetoothVer(void);            // the adapter's HCI version, 0 when unknown
int WCHBLEIsLowEnergySupported(void);            // non-zero: the adapter speaks Low Energy
int WCHBLEIsPeripheralRoleSupported(void);
int WCHBLEIsCentralRoleSupported(void);
int WCHBLEAreLowEnergySecureConnectionsSupported(void);
int WCHBLEIsAdvertisementOffloadSupported(void);
// Scans for scanTimeMs; devices whose name contains nameFilter (any case; empty: all) fill
// up to *count records (the room on entry when non-zero, 260 when zero); *count becomes the
// number filled.
BLE_STATUS WCHBLEEnumDevice(uint32_t scanTimeMs, const char *nameFilter, BLE_DEVICE_RECORD *records,
                            uint32_t *count);
// The same scan, keeping the maker's own serial adapters only.
BLE_STATUS WCHBLEEnumCH914X(uint32_t scanTimeMs, BLE_DEVICE_RECORD *records, uint32_t *count);
// Connects and discovers every service and characteristic; null when that fails.
BLE_HANDLE WCHBLEOpenDevice(const char *deviceId, uint32_t reserved);
void WCHBLECloseDevice(BLE_HANDLE device);
// *count: the room on entry, the number of ids filled on success.
BLE_STATUS WCHBLEGetAllServicesUUID(BLE_HANDLE device, uint16_t *services, uint16_t *count);
BLE_STATUS WCHBLEGetCharacteristicByUUID(BLE_HANDLE device, uint16_t service, uint16_t *characteristics,
                                         uint16_t *count);
BLE_STATUS WCHBLEGetCharacteristicAction(BLE_HANDLE device, uint16_t service, uint16_t characteristic,
                                         uint32_t *actions);
// withResponse 1: the write is acknowledged by the device before the call returns; 0: it is
// written without response where the characteristic allows that.
BLE_STATUS WCHBLEWriteCharacteristic(BLE_HANDLE device, uint16_t service, uint16_t characteristic,
                                     uint8_t withResponse, const uint8_t *data, uint32_t length);
// *length: the room on entry, the bytes read on success.
BLE_STATUS WCHBLEReadCharacteristic(BLE_HANDLE device, uint16_t service, uint16_t characteristic,
                                    uint8_t *data, uint32_t *length);
// A null routine ends the subscription.
BLE_STATUS WCHBLERegisterReadNotify(BLE_HANDLE device, uint16_t service, uint16_t characteristic,
                                    BLE_NOTIFY_ROUTINE routine, void *context);
BLE_STATUS WCHBLERegisterRSSINotify(BLE_HANDLE device, BLE_RSSI_ROUTINE routine, void *context);
BLE_STATUS WCHBLEGetMtu(BLE_HANDLE device, uint16_t *mtu);

} // extern "C"

// Pointer types of the functions, for binding them at run time.
using PWCHBLEInit = decltype(&WCHBLEInit);
using PWCHBLEIsBluetoothOpened = decltype(&WCHBLEIsBluetoothOpened);
using PWCHBLEGetBluetoothVer = decltype(&WCHBLEGetBluetoothVer);
using PWCHBLEIsLowEnergySupported = decltype(&WCHBLEIsLowEnergySupported);
using PWCHBLEIsPeripheralRoleSupported = decltype(&WCHBLEIsPeripheralRoleSupported);
using PWCHBLEIsCentralRoleSupported = decltype(&WCHBLEIsCentralRoleSupported);
using PWCHBLEAreLowEnergySecureConnectionsSupported = decltype(&WCHBLEAreLowEnergySecureConnectionsSupported);
using PWCHBLEIsAdvertisementOffloadSupported = decltype(&WCHBLEIsAdvertisementOffloadSupported);
using PWCHBLEEnumDevice = decltype(&WCHBLEEnumDevice);
using PWCHBLEEnumCH914X = decltype(&WCHBLEEnumCH914X);
using PWCHBLEOpenDevice = decltype(&WCHBLEOpenDevice);
using PWCHBLECloseDevice = decltype(&WCHBLECloseDevice);
using PWCHBLEGetAllServicesUUID = decltype(&WCHBLEGetAllServicesUUID);
using PWCHBLEGetCharacteristicByUUID = decltype(&WCHBLEGetCharacteristicByUUID);
using PWCHBLEGetCharacteristicAction = decltype(&WCHBLEGetCharacteristicAction);
using PWCHBLEWriteCharacteristic = decltype(&WCHBLEWriteCharacteristic);
using PWCHBLEReadCharacteristic = decltype(&WCHBLEReadCharacteristic);
using PWCHBLERegisterReadNotify = decltype(&WCHBLERegisterReadNotify);
using PWCHBLERegisterRSSINotify = decltype(&WCHBLERegisterRSSINotify);
using PWCHBLEGetMtu = decltype(&WCHBLEGetMtu);
