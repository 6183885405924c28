#pragma once
// The process-wide table of the Bluetooth LE client functions, bound at run time from
// libWCHBLEDLL.so on first use. The table counts as loaded only when the library was
// loaded, all 20 functions were bound and a Bluetooth adapter that speaks Low Energy is on;
// otherwise it stays unloaded until the program ends and only the BLE link is unavailable.
// Users test IsLoaded() before any call.
#include "platform/blelib/BleApi.h"

#include <QString>
#include <memory>

class tLibrary;

class tBLELibrary {
public:
    static tBLELibrary *Instance();
    // Frees the table; called once at shut-down, after every device is gone.
    static void Release();

    bool IsLoaded() const { return m_library != nullptr; }

    // Where the warning goes when no program log exists (the window layer shows it in a
    // message box; by default it is written as a Qt warning).
    using WarningHandler = void (*)(const QString &text);
    static void SetWarningHandler(WarningHandler handler);

    static const char *FileName();   // "libWCHBLEDLL.so"

    PWCHBLEInit WCHBLEInit = nullptr;
    PWCHBLEIsBluetoothOpened WCHBLEIsBluetoothOpened = nullptr;
    PWCHBLEGetBluetoothVer WCHBLEGetBluetoothVer = nullptr;
    PWCHBLEIsLowEnergySupported WCHBLEIsLowEnergySupported = nullptr;
    PWCHBLEIsPeripheralRoleSupported WCHBLEIsPeripheralRoleSupported = nullptr;
    PWCHBLEIsCentralRoleSupported WCHBLEIsCentralRoleSupported = nullptr;
    PWCHBLEAreLowEnergySecureConnectionsSupported WCHBLEAreLowEnergySecureConnectionsSupported = nullptr;
    PWCHBLEIsAdvertisementOffloadSupported WCHBLEIsAdvertisementOffloadSupported = nullptr;
    PWCHBLEEnumDevice WCHBLEEnumDevice = nullptr;
    PWCHBLEEnumCH914X WCHBLEEnumCH914X = nullptr;
    PWCHBLEOpenDevice WCHBLEOpenDevice = nullptr;
    PWCHBLECloseDevice WCHBLECloseDevice = nullptr;
    PWCHBLEGetAllServicesUUID WCHBLEGetAllServicesUUID = nullptr;
    PWCHBLEGetCharacteristicByUUID WCHBLEGetCharacteristicByUUID = nullptr;
    PWCHBLEGetCharacteristicAction WCHBLEGetCharacteristicAction = nullptr;
    PWCHBLEWriteCharacteristic WCHBLEWriteCharacteristic = nullptr;
    PWCHBLEReadCharacteristic WCHBLEReadCharacteristic = nullptr;
    PWCHBLERegisterReadNotify WCHBLERegisterReadNotify = nullptr;
    PWCHBLERegisterRSSINotify WCHBLERegisterRSSINotify = nullptr;
    PWCHBLEGetMtu WCHBLEGetMtu = nullptr;

    ~tBLELibrary();
    tBLELibrary(const tBLELibrary &) = delete;
    tBLELibrary &operator=(const tBLELibrary &) = delete;

private:
    tBLELibrary();

    std::unique_ptr<tLibrary> m_library;
};

// The text every BLE user reports when the table is not loaded.
QString BLENotLoadedText();
