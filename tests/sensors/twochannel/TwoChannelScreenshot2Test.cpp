// Pictures of the pressure-and-pulsation window with its derived curve, the sixteen-channel
// force window and the pressure-and-temperature window, each after a live run from the
// emulated sensor: written to screenshots/<name>.png in the test build folder.
#include "sensors/RelayedSensor.h"
#include "sensors/WindowPicture.h"

#include "emulator/sensors/twochannel/TwoChannelModels2.h"
#include "platform/plot/XYPlot.h"
#include "sensors/twochannel/E345FM.h"
#include "sensors/twochannel/K347FM.h"
#include "sensors/twochannel/Y887FM.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <cmath>

namespace
{

// Each test runs its window live from the emulated sensor through the hub, waits for a number of
// points, stops, and saves a 940×620 picture through Save. Every gives the emulator a sample
// period in microseconds and a maximum period of one second. The pressure-and-pulsation test also
// switches on the derived curve, the force test feeds sixteen channels from a table, and the
// pressure-and-temperature test saves both of its pages.
void Save(TfmMeasureMDI *window, const char *name)
{
    SavePicture(SizedFrame(window, 940, 620), name);
}

// Only period and maxPeriod are set; every other field of the settings keeps its default.
emu::SensorSettings Every(int periodUs)
{
    emu::SensorSettings settings;
    settings.period = periodUs;
    settings.maxPeriod = 1000000;
    return settings;
}

TEST(TwoChannelScreenshot2, Y887WithDerivedCurve)
{
    auto model = emu::MakeY887();
    const auto value = [](int channel, qint64 i) {
        const double t = double(i);
        // Channel 0 is a slow wave with a 120-sample period plus a 9-sample ripple. Channel 1
        // carries the same ripple plus a 31-sample wave, and the lag is 0.
        return channel == 0 ? 750 + 3 * std::sin(2 * M_PI * t / 120) + 1.2 * std::sin(2 * M_PI * t / 9)
                            : 1.2 * std::sin(2 * M_PI * t / 9) + 0.3 * std::sin(2 * M_PI * t / 31);
    };
    RelayedSensor sensor("Y887", nullptr, Every(10000), "EMUHUB", [&](emu::SensorEmulator &engine) {
        engine.SetSensorModel(0, model->Model());
        engine.SetPortStream(0, emu::LaggingPair(10000, 0, 2, value));
    });
    auto *window = sensor.Get<TfmY887>();
    ASSERT_NE(window, nullptr);
    window->edAVG->setText(QStringLiteral("1"));
    window->SetXRange(0, 3);
    sensor.main->Action("acMeasureStart")->trigger();
    ASSERT_TRUE(WaitUntil([&] { return window->LineF->Count() >= 300; }, 30000));
    sensor.main->Action("acMeasureStop")->trigger();
    // The double click after the stop switches the derived curve on, which fills LineC from the
    // 300 or more pressure points.
    window->stbDataDblClick();
    ASSERT_TRUE(window->LineC->Active());
    EXPECT_GE(window->LineC->Count(), 15);
    Save(window, "TfmY887");
}

TEST(TwoChannelScreenshot2, E345SixteenChannels)
{
    auto model = emu::MakeE345();
    QList<double> table;
    // Row i holds one value per channel. Channel c is centred on 2 + 2.5c, so channel 15 peaks at
    // 2 + 37.5 + 1.5 = 41, inside the 0..45 range set below.
    for (int i = 0; i < 64; ++i)
        for (int c = 0; c < 16; ++c)
            table += 2 + 2.5 * c + 1.5 * std::sin(2 * M_PI * (i + 3 * c) / 64);
    emu::PortStream stream = emu::PortStream::Table(table, 2, 5000);
    stream.channels = 16;
    RelayedSensor sensor("E345", nullptr, emu::E345Settings(), "EMUHUB", [&](emu::SensorEmulator &engine) {
        engine.SetSensorModel(0, model->Model());
        engine.SetPortStream(0, stream);
    });
    auto *window = sensor.Get<TfmE345>();
    ASSERT_NE(window, nullptr);
    window->edAVG->setText(QStringLiteral("2"));
    window->SetYRange(0, 45);
    sensor.main->Action("acMeasureStart")->trigger();
    // The last of the sixteen lines is the one awaited, so every line has been filled.
    ASSERT_TRUE(WaitUntil([&] { return window->Lines[15]->Count() >= 40; }, 30000));
    sensor.main->Action("acMeasureStop")->trigger();
    window->SetXRange(0, window->Lines[0]->X(window->Lines[0]->Count() - 1));
    Save(window, "TfmE345");
}

TEST(TwoChannelScreenshot2, K347BothPages)
{
    auto model = emu::MakeK347();
    const auto value = [](int channel, qint64 i) {
        const double t = double(i) / 40;
        return channel == 0 ? 95 + 4 * t + 0.6 * std::sin(3 * t) : 15 + 6 * t;
    };
    RelayedSensor sensor("K347", nullptr, Every(10000), "EMUHUB", [&](emu::SensorEmulator &engine) {
        engine.SetSensorModel(0, model->Model());
        // Channel 1 starts 30 samples late, so the picture shows the paired result after that lag.
        engine.SetPortStream(0, emu::LaggingPair(10000, 30, 2, value));
    });
    auto *window = sensor.Get<TfmK347>();
    ASSERT_NE(window, nullptr);
    window->edAVG->setText(QStringLiteral("2"));
    window->SetXRange(0, 3);
    sensor.main->Action("acMeasureStart")->trigger();
    ASSERT_TRUE(WaitUntil([&] { return window->LineP->Count() >= 120; }, 30000));
    sensor.main->Action("acMeasureStop")->trigger();
    for (int page : {0, 1}) {
        window->cbView->setCurrentIndex(page);
        window->cbViewChange();
        Save(window, page == 0 ? "TfmK347-page0" : "TfmK347-page1");
    }
}

} // namespace
