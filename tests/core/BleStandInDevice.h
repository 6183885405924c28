#pragma once
// The BLE library table bound to the tests' stand-in libWCHBLEDLL.so (the emulator behind
// each device), and a tDevice on one of its devices.
#include "core/BLELibrary.h"
#include "core/Device.h"
#include "core/Settings.h"
#include "emulator/SensorEmulator.h"
#include "emulator/ble-standin/BleStandIn.h"
#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

// The folder is fixed at build time from VELTRIN_TEST_BIN_DIR.
inline QString BleStandInFolder()
{
    return QStringLiteral(VELTRIN_TEST_BIN_DIR "/ble-standin");
}

// Binds the table from a folder for the lifetime of the object.
class BleStandIn {
public:
    explicit BleStandIn(const QString &folder = BleStandInFolder())
    {
        tBLELibrary::Release();
        DynamicLibrary::setSearchFolder(folder);
        // When the library does not load, every pointer stays null, and Add then returns nullptr,
        // which BleDevice reports as a failed expectation.
        if (m_control.load(folder + QStringLiteral("/libWCHBLEDLL.so"))) {
            Bind(m_reset, "BleStandIn_Reset");
            Bind(m_adapter, "BleStandIn_SetAdapter");
            Bind(m_add, "BleStandIn_AddDevice");
            Bind(m_mtu, "BleStandIn_SetMtu");
            Bind(m_service, "BleStandIn_SetService");
            Bind(m_failWrites, "BleStandIn_FailWrites");
            Bind(m_writes, "BleStandIn_GetWrites");
            Bind(m_notify, "BleStandIn_Notify");
            Bind(m_delay, "BleStandIn_SetAnswerDelay");
            Bind(m_delivered, "BleStandIn_Delivered");
        }
        if (m_reset)
            m_reset();
    }
    ~BleStandIn()
    {
        tBLELibrary::Release();
        if (m_reset)
            m_reset();
        DynamicLibrary::setSearchFolder(QString());
    }

    emu::SensorEmulator *Add(const char *name, const char *id) { return m_add ? m_add(name, id) : nullptr; }
    void SetAdapter(bool on, bool lowEnergy) { m_adapter(on, lowEnergy); }
    void SetMtu(const char *id, uint16_t mtu, uint8_t status = 0) { m_mtu(id, mtu, status); }
    // The ids and actions pair up by index, and the count passed is the size of ids.
    void SetService(const char *id, uint16_t service, std::vector<uint16_t> ids, std::vector<uint32_t> actions)
    {
        m_service(id, service, ids.data(), actions.data(), int(ids.size()));
    }
    void FailWrites(const char *id, int after, uint8_t status) { m_failWrites(id, after, status); }
    // The first call, with no buffer, gets the number of writes recorded; the second fills a
    // vector of that size.
    std::vector<BleStandInWrite> Writes(const char *id)
    {
        std::vector<BleStandInWrite> writes(size_t(m_writes(id, nullptr, 0)));
        m_writes(id, writes.data(), int(writes.size()));
        return writes;
    }
    void Notify(const char *id, const QByteArray &bytes)
    {
        m_notify(id, reinterpret_cast<const uint8_t *>(bytes.constData()), uint32_t(bytes.size()));
    }
    void SetAnswerDelay(const char *id, int ms) { m_delay(id, ms); }
    int Delivered(const char *id) { return m_delivered(id); }

private:
    template <typename F>
    void Bind(F &f, const char *name)
    {
        f = reinterpret_cast<F>(m_control.symbol(name));
    }
    DynamicLibrary m_control;
    PBleStandIn_Reset m_reset = nullptr;
    PBleStandIn_SetAdapter m_adapter = nullptr;
    PBleStandIn_AddDevice m_add = nullptr;
    PBleStandIn_SetMtu m_mtu = nullptr;
    PBleStandIn_SetService m_service = nullptr;
    PBleStandIn_FailWrites m_failWrites = nullptr;
    PBleStandIn_GetWrites m_writes = nullptr;
    PBleStandIn_Notify m_notify = nullptr;
    PBleStandIn_SetAnswerDelay m_delay = nullptr;
    PBleStandIn_Delivered m_delivered = nullptr;
};

// A device on one emulated BLE sensor, port text "<name>\t<id>".
struct BleDevice {
    static constexpr const char *Name = "Sensor-BLE";
    static constexpr const char *Id = "AA:BB:CC:DD:EE:01";

    // If the library is missing, the failure shows as a failed expectation, and engine stays null
    // for the rest of the test.
    BleDevice()
    {
        engine = standIn.Add(Name, Id);
        EXPECT_NE(engine, nullptr) << "stand-in library not found in " << BleStandInFolder().toStdString();
    }
    // For example "Sensor-BLE\tAA:BB:CC:DD:EE:01".
    static QString PortText() { return QString::fromLatin1(Name) + QLatin1Char('\t') + QLatin1String(Id); }

    // Each call replaces the device. The message receives Init's text even when Init fails, which
    // is how tests read the cause.
    bool Open(QString *message = nullptr)
    {
        device = std::make_unique<tDevice>(PortText(), DeviceType::BLE, &config, false);
        QString text;
        const bool ok = device->Init(text);
        if (message)
            *message = text;
        return ok;
    }

    BleStandIn standIn;
    emu::SensorEmulator *engine = nullptr;
    tSettings config;
    std::unique_ptr<tDevice> device;
};
