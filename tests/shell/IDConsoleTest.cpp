// The ID console over an emulated hub: one port per tick, unticked ports passed over.
#include "QtPrinters.h"
#include "core/Device.h"
#include "core/Settings.h"
#include "emulator/PtyEmulator.h"
#include "shell/IDFM.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(TfmID, CyclesThePortsSkippingClearedOnes)
{
    emu::PtyEmulator hub;
    hub.Engine().SetPorts({emu::PortConfig::Sensor("D377", "00000011"), emu::PortConfig::Sensor("R541"),
                           emu::PortConfig::Sensor("V547", "00000033"), emu::PortConfig::Empty()});
    // The console's request ends in CR LF and then the zero byte of every request; the
    // emulated hub takes that zero byte as an empty command, which this hub leaves unanswered.
    hub.Engine().SetEmptyCommandReply(QByteArray());
    ASSERT_TRUE(hub.Start());
    tSettings config;
    config.SetSettingByName(QStringLiteral("Timeout"), QStringLiteral("0"));
    tDevice device(hub.Path(), DeviceType::COM, &config, false);
    QString message;
    ASSERT_TRUE(device.Init(message)) << message.toStdString();

    TfmID console(nullptr, &device);
    EXPECT_EQ(console.windowTitle(), QStringLiteral("ID"));
    EXPECT_EQ(console.Memo1->toPlainText(), QStringLiteral("Memo1"));
    console.Ports[1]->setChecked(false);
    console.Ports[3]->setChecked(false);
    for (int tick = 0; tick < 5; ++tick)
        console.Timer1Timer();
    EXPECT_EQ(console.TimerTag(), 1); // 0, 1, 2, 3, then 0 again
    const QStringList lines = console.Memo1->toPlainText().split(QLatin1Char('\n'));
    const QStringList expected = {
        "Memo1",
        "<- :ID 0",
        "",
        "-> :" + emu::SensorEmulator::Pad39("D377,1.0,01.01.2024,1,00000011,0"),
        "<- :ID 2",
        "",
        "-> :" + emu::SensorEmulator::Pad39("V547,1.0,01.01.2024,1,00000033,0"),
        "<- :ID 0",
        "",
        "-> :" + emu::SensorEmulator::Pad39("D377,1.0,01.01.2024,1,00000011,0"),
    };
    EXPECT_EQ(lines, expected);
}

TEST(TfmID, ButtonRunsTheTimerWithTheEnteredPeriod)
{
    TfmID console(nullptr, nullptr);
    const struct {
        const char *text;
        int interval;
    } cases[] = {{"250", 250}, {"abc", 1000}, {"", 1000}};
    for (const auto &c : cases) {
        console.edTO->setText(QString::fromLatin1(c.text));
        console.SpeedButton1->click(); // down
        EXPECT_TRUE(console.Timer1->isActive()) << c.text;
        EXPECT_EQ(console.Timer1->interval(), c.interval) << c.text;
        console.SpeedButton1->click(); // up
        EXPECT_FALSE(console.Timer1->isActive()) << c.text;
    }
}
