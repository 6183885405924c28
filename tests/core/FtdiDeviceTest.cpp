// The FTDI link of tDevice over the stand-in driver library: open, requests, close.
#include "CapturedLog.h"
#include "FtdiStandInDevice.h"

#include "core/Exceptions.h"

#include <gtest/gtest.h>

using emu::ProtocolForm;

// The form set on the emulator decides both hub mode and the baud rate: 921600 for the hub form,
// 38400 for the older form. The line format checked afterwards is the same for both.
TEST(FtdiDevice, CarrierDetectChoosesTheFormAndItsSpeed)
{
    struct Case {
        ProtocolForm form;
        const char *ignoreCD;
        bool hub;
        uint32_t baud;
    };
    // The FTDI open reads neither IgnoreCD nor DefCDCSpeed.
    const Case cases[] = {
        {ProtocolForm::Hub, "0", true, 921600},
        {ProtocolForm::Hub, "1", true, 921600},
        {ProtocolForm::Older, "0", false, 38400},
    };
    for (const Case &c : cases) {
        FtdiDevice ftdi(c.form);
        ftdi.config.SetSettingByName(QStringLiteral("IgnoreCD"), QString::fromLatin1(c.ignoreCD));
        ftdi.config.SetSettingByName(QStringLiteral("DefCDCSpeed"), QStringLiteral("9600"));
        ASSERT_TRUE(ftdi.Open());
        EXPECT_EQ(ftdi.device->IsHubMode(), c.hub);
        const FtdiStandInLine line = ftdi.Line();
        EXPECT_EQ(line.baudRate, c.baud);
        EXPECT_EQ(line.byteSize, 8);
        EXPECT_EQ(line.parity, FT_NOPARITY);
        EXPECT_EQ(line.stopBits, FT_ONESTOPBIT);
        EXPECT_EQ(line.rtsControl, FT_RTS_CONTROL_ENABLE);
        EXPECT_TRUE(line.rts);
        EXPECT_FALSE(line.breakOn);
    }
}

// With no settings given, the checks expect latency 16, 4096-byte transfers in both directions, no
// read interval timeout and a write total constant of 500.
TEST(FtdiDevice, LatencyAndTransferSizesComeFromTheSettings)
{
    // One stand-in binding at a time: each device in its own scope.
    {
        FtdiDevice defaults;
        ASSERT_TRUE(defaults.Open());
        const FtdiStandInLine line = defaults.Line();
        EXPECT_EQ(line.latency, 16);
        EXPECT_EQ(line.inTransferSize, 4096u);
        EXPECT_EQ(line.outTransferSize, 4096u);
        EXPECT_EQ(line.timeouts.ReadIntervalTimeout, 0u);
        EXPECT_EQ(line.timeouts.WriteTotalTimeoutConstant, 500u);
    }
    FtdiDevice tuned;
    tuned.config.SetSettingByName(QStringLiteral("Latency"), QStringLiteral("258")); // low byte: 2
    tuned.config.SetSettingByName(QStringLiteral("InSize"), QStringLiteral("512"));
    tuned.config.SetSettingByName(QStringLiteral("OutSize"), QStringLiteral("256"));
    ASSERT_TRUE(tuned.Open());
    const FtdiStandInLine line = tuned.Line();
    // 258 is 0x0102, so the adapter gets 2.
    EXPECT_EQ(line.latency, 2);
    EXPECT_EQ(line.inTransferSize, 512u);
    EXPECT_EQ(line.outTransferSize, 256u);
}

TEST(FtdiDevice, RequestsGoThroughTheDriverInBothForms)
{
    {
        FtdiDevice hub;
        ASSERT_TRUE(hub.Open());
        EXPECT_EQ(hub.device->GetName(), "EMUHUB");
        // Write calls are counted from after Open, so the INFO exchange done by Open stays out of
        // the difference.
        const int writesBefore = hub.Line().writeCalls;
        ASSERT_TRUE(hub.device->Reset());
        // A hub request: the resynchronisation byte, then "RESET" and its 0 byte one by one.
        EXPECT_EQ(hub.Line().writeCalls - writesBefore, 1 + 6);
    }

    FtdiDevice older(ProtocolForm::Older);
    ASSERT_TRUE(older.Open());
    const int olderBefore = older.Line().writeCalls;
    // In the older form the same reset costs a single write call.
    ASSERT_TRUE(older.device->Reset());
    EXPECT_EQ(older.Line().writeCalls - olderBefore, 1);
}

TEST(FtdiDevice, CloseClearsRtsAndSetsABreakFirst)
{
    FtdiDevice ftdi;
    ASSERT_TRUE(ftdi.Open());
    ftdi.device.reset();
    const FtdiStandInLine line = ftdi.Line();
    EXPECT_FALSE(line.open);
    EXPECT_EQ(line.closes, 1);
    EXPECT_TRUE(line.breakAtClose);
    EXPECT_FALSE(line.rtsAtClose);
}

TEST(FtdiDevice, OpenFailuresNameThePort)
{
    FtdiDevice ftdi;
    struct Case {
        const char *port;
    };
    // Not a number opens location 0, where nothing is; an unknown location fails alike.
    for (const char *port : {"COM3", "99"}) {
        // A tDevice built directly on the helper's settings, bypassing FtdiDevice::Open, so the
        // message filled in by a failing Init can be checked.
        tDevice device(QString::fromLatin1(port), DeviceType::FTDI, &ftdi.config, false);
        QString message;
        EXPECT_FALSE(device.Init(message));
        // The message must start with the localized "cannot open device" text naming the port; the
        // system's report follows it.
        EXPECT_TRUE(
            message.startsWith(QStringLiteral("Невозможно открыть устройство '%1'.\r\nСистема сообщает: ")
                                   .arg(QString::fromLatin1(port))))
            << message.toStdString();
        EXPECT_FALSE(device.IsOpen());
    }
    // An adapter that is already open is not shared.
    ASSERT_TRUE(ftdi.Open());
    // The port string is the location written in decimal, the same form Open uses, so it names the
    // adapter that ftdi already holds.
    tDevice second(QString::number(FtdiDevice::Location), DeviceType::FTDI, &ftdi.config, false);
    QString message;
    EXPECT_FALSE(second.Init(message));
}
