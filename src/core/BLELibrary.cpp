/*
 * Builds the single BLE function table at the first Instance() call, under a mutex, and frees it
 * in Release(). The constructor loads the shared library, binds every entry point and then asks
 * whether Bluetooth is on and supports Low Energy. Any exception on that path drops the library,
 * so IsLoaded() stays false. The reason goes to the program log or, when none exists, to the
 * warning handler. Nothing retries the load while this table exists.
 */
#include "core/BLELibrary.h"

#include "core/Exceptions.h"
#include "core/Library.h"
#include "core/LogFile.h"

#include <QSysInfo>
#include <QtGlobal>
#include <mutex>

namespace {

// Created lazily by Instance(). After Release() deletes it, a later Instance() call would build
// and load a new one.
tBLELibrary *g_instance = nullptr;
std::mutex g_instanceMutex;

void DefaultWarning(const QString &text)
{
    qWarning("%s", qPrintable(text));
}

tBLELibrary::WarningHandler g_warningHandler = DefaultWarning;

} // namespace

QString BLENotLoadedText()
{
    return QStringLiteral("??? Библиотека доступа через интерфейс BLE не загружена!");
}

const char *tBLELibrary::FileName()
{
    return "libWCHBLEDLL.so";
}

void tBLELibrary::SetWarningHandler(WarningHandler handler)
{
    // A null handler restores the default, so the constructor can always call g_warningHandler
    // without testing it.
    g_warningHandler = handler ? handler : DefaultWarning;
}

tBLELibrary *tBLELibrary::Instance()
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    // The lock makes concurrent first calls share one table instead of each loading the library.
    if (!g_instance)
        g_instance = new tBLELibrary;
    return g_instance;
}

void tBLELibrary::Release()
{
    std::lock_guard<std::mutex> lock(g_instanceMutex);
    delete g_instance;
    g_instance = nullptr;
}

tBLELibrary::tBLELibrary()
{
    try {
        // BlueZ serves Low Energy on every kernel the program runs on: the system's version
        // is only logged.
        LogToProgramLog(QStringLiteral("OS Version:") + QSysInfo::kernelVersion());
        // m_library is set before any binding, so whichever later step fails is undone by the
        // single reset in the catch blocks.
        m_library = std::make_unique<tLibrary>(QString::fromLatin1(FileName()));
        const tLibrary &library = *m_library;
        library.Bind(WCHBLEInit, "WCHBLEInit");
        library.Bind(WCHBLEIsBluetoothOpened, "WCHBLEIsBluetoothOpened");
        library.Bind(WCHBLEGetBluetoothVer, "WCHBLEGetBluetoothVer");
        library.Bind(WCHBLEIsLowEnergySupported, "WCHBLEIsLowEnergySupported");
        library.Bind(WCHBLEIsPeripheralRoleSupported, "WCHBLEIsPeripheralRoleSupported");
        library.Bind(WCHBLEIsCentralRoleSupported, "WCHBLEIsCentralRoleSupported");
        library.Bind(WCHBLEAreLowEnergySecureConnectionsSupported, "WCHBLEAreLowEnergySecureConnectionsSupported");
        library.Bind(WCHBLEIsAdvertisementOffloadSupported, "WCHBLEIsAdvertisementOffloadSupported");
        library.Bind(WCHBLEEnumDevice, "WCHBLEEnumDevice");
        library.Bind(WCHBLEEnumCH914X, "WCHBLEEnumCH914X");
        library.Bind(WCHBLEOpenDevice, "WCHBLEOpenDevice");
        library.Bind(WCHBLECloseDevice, "WCHBLECloseDevice");
        library.Bind(WCHBLEGetAllServicesUUID, "WCHBLEGetAllServicesUUID");
        library.Bind(WCHBLEGetCharacteristicByUUID, "WCHBLEGetCharacteristicByUUID");
        library.Bind(WCHBLEGetCharacteristicAction, "WCHBLEGetCharacteristicAction");
        library.Bind(WCHBLEWriteCharacteristic, "WCHBLEWriteCharacteristic");
        library.Bind(WCHBLEReadCharacteristic, "WCHBLEReadCharacteristic");
        library.Bind(WCHBLERegisterReadNotify, "WCHBLERegisterReadNotify");
        library.Bind(WCHBLERegisterRSSINotify, "WCHBLERegisterRSSINotify");
        library.Bind(WCHBLEGetMtu, "WCHBLEGetMtu");
        // These are the first calls into the library, and they run only after all 20 entry points
        // are bound. A result of 0 means no.
        if (WCHBLEIsBluetoothOpened() == 0)
            throw Exception(QStringLiteral("Bluetooth not found!"));
        if (WCHBLEIsLowEnergySupported() == 0)
            throw Exception(QStringLiteral("BLE not supported"));
    } catch (const Exception &e) {
        // Resetting unloads the library. IsLoaded() depends only on m_library, so it stays false
        // for the rest of this table's life.
        m_library.reset();
        const QString notUsable = QStringLiteral("Использование интерфейса BLE невозможно!");
        if (ProgramLog) {
            ProgramLog->Log(e.message());
            ProgramLog->Log(notUsable);
        } else {
            g_warningHandler(notUsable + QStringLiteral("\r\nПричина: ") + e.message());
        }
    } catch (...) {
        m_library.reset();
        LogToProgramLog(QStringLiteral("BLE: Unknown Error"));
    }
}

tBLELibrary::~tBLELibrary() = default;
