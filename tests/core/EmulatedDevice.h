#pragma once
// A tDevice on a serial port whose far end is the emulator: the real termios link over a
// pseudo-terminal. The settings skip the open's wait; the older form is reached the way a
// user reaches it on a port without modem lines, with IgnoreCD=1.
#include "core/Device.h"
#include "core/Settings.h"
#include "emulator/PtyEmulator.h"

#include <gtest/gtest.h>
#include <memory>

struct EmulatedDevice {
    // `engine` serves the port instead of the default hub (e.g. a subclass that watches requests).
    explicit EmulatedDevice(emu::ProtocolForm form = emu::ProtocolForm::Hub,
                            std::unique_ptr<emu::SensorEmulator> engine = nullptr)
        : pty(std::move(engine))
    {
        pty.Engine().SetForm(form);
        QString error;
        started = pty.Start(&error);
        EXPECT_TRUE(started) << error.toStdString();
        config.SetSettingByName(QStringLiteral("Timeout"), QStringLiteral("0"));
        if (form == emu::ProtocolForm::Older)
            config.SetSettingByName(QStringLiteral("IgnoreCD"), QStringLiteral("1"));
    }

    // Opens the device; false (with the message in a test failure) when it did not open.
    bool Open()
    {
        device = std::make_unique<tDevice>(pty.Path(), DeviceType::COM, &config, false);
        QString message;
        const bool opened = device->Init(message);
        EXPECT_TRUE(opened) << message.toStdString();
        pty.Engine().ClearRequests();
        return opened;
    }

    emu::SensorEmulator &engine() { return pty.Engine(); }

    emu::PtyEmulator pty;
    tSettings config;
    std::unique_ptr<tDevice> device;
    bool started = false;
};

inline QString Pad39(const QString &text)
{
    return text.leftJustified(39, QLatin1Char(' '));
}
