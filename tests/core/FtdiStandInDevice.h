#pragma once
// The FTDI driver table bound to the tests' stand-in libftd2xx.so (the emulator behind
// each adapter), and a tDevice on one of its adapters.
#include "core/Device.h"
#include "core/FTDILibrary.h"
#include "core/Settings.h"
#include "emulator/SensorEmulator.h"
#include "emulator/ftdi-standin/FtdiStandIn.h"
#include "platform/DynamicLibrary.h"

#include <gtest/gtest.h>
#include <memory>

inline QString StandInFolder()
{
    return QStringLiteral(VELTRIN_TEST_BIN_DIR "/ftdi-standin");
}

// Binds the table from the stand-in's folder for the lifetime of the object. One at a time:
// a second one releases the table under the devices of the first.
class FtdiStandIn
{
public:
    explicit FtdiStandIn(const QString &folder = StandInFolder())
    {
        tFTDILibrary::Release();
        DynamicLibrary::setSearchFolder(folder);
        if (m_control.load(folder + QStringLiteral("/libftd2xx.so"))) {
            m_reset = reinterpret_cast<PFtdiStandIn_Reset>(m_control.symbol("FtdiStandIn_Reset"));
            m_add = reinterpret_cast<PFtdiStandIn_AddDevice>(m_control.symbol("FtdiStandIn_AddDevice"));
            m_failReads = reinterpret_cast<PFtdiStandIn_FailReads>(m_control.symbol("FtdiStandIn_FailReads"));
            m_failWrites =
                reinterpret_cast<PFtdiStandIn_FailWrites>(m_control.symbol("FtdiStandIn_FailWrites"));
            m_line = reinterpret_cast<PFtdiStandIn_GetLine>(m_control.symbol("FtdiStandIn_GetLine"));
        }
        if (m_reset)
            m_reset();
    }
    ~FtdiStandIn()
    {
        if (m_reset)
            m_reset();
        tFTDILibrary::Release();
        DynamicLibrary::setSearchFolder(QString());
    }

    emu::SensorEmulator *Add(uint32_t location) { return m_add ? m_add(location) : nullptr; }
    void FailReads(uint32_t location, int count) { m_failReads(location, count); }
    void FailWrites(uint32_t location, int count) { m_failWrites(location, count); }
    FtdiStandInLine Line(uint32_t location)
    {
        FtdiStandInLine line;
        EXPECT_TRUE(m_line(location, &line));
        return line;
    }

private:
    DynamicLibrary m_control;
    PFtdiStandIn_Reset m_reset = nullptr;
    PFtdiStandIn_AddDevice m_add = nullptr;
    PFtdiStandIn_FailReads m_failReads = nullptr;
    PFtdiStandIn_FailWrites m_failWrites = nullptr;
    PFtdiStandIn_GetLine m_line = nullptr;
};

// A device on the stand-in's adapter at one location; the open does not wait.
struct FtdiDevice {
    static constexpr uint32_t Location = 0x1213;

    explicit FtdiDevice(emu::ProtocolForm form = emu::ProtocolForm::Hub)
    {
        engine = standIn.Add(Location);
        EXPECT_NE(engine, nullptr) << "stand-in library not found in " << StandInFolder().toStdString();
        if (engine)
            engine->SetForm(form);
        config.SetSettingByName(QStringLiteral("Timeout"), QStringLiteral("0"));
    }

    // Opens the device and asks INFO, as the device search does.
    bool Open()
    {
        device = std::make_unique<tDevice>(QString::number(Location), DeviceType::FTDI, &config, false);
        QString message;
        if (!device->Init(message)) {
            ADD_FAILURE() << message.toStdString();
            return false;
        }
        tDeviceInfo info;
        const bool identified = device->Info(info, false);
        EXPECT_TRUE(identified);
        engine->ClearRequests();
        return identified;
    }

    FtdiStandInLine Line() { return standIn.Line(Location); }

    FtdiStandIn standIn;
    emu::SensorEmulator *engine = nullptr;
    tSettings config;
    std::unique_ptr<tDevice> device;
};
