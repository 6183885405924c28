// Pictures of the three-colour optical window and the heater window with live data from the
// emulated sensors through the program's data pump, written to screenshots/<class>.png in the
// test build folder; every value that arrived is checked against the one sent.
#include "sensors/RelayedSensor.h"
#include "sensors/WindowPicture.h"

#include "emulator/sensors/optical/OpticalModels.h"
#include "platform/plot/XYPlot.h"
#include "sensors/optical/D947FM.h"
#include "sensors/optical/N949FM.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

namespace
{

// Frames the first measure window at 940 by 520 and writes it under the given name.
void Save(RelayedSensor &sensor, const char *name)
{
    SavePicture(SizedFrame(sensor.main->FindMeasureWindow(0), 940, 520), name);
}

TEST(OpticalScreenshot, ThreeColoursLive)
{
    // There are 50 rows of three values. The first runs 0.4 ± 0.2 over one sine period, the second
    // runs 0.8 ± 0.1 over two cosine periods, and the third falls from 1.2 to 0.71. Every value
    // stays below the maxValue of 2.
    QList<double> table;
    for (int i = 0; i < 50; ++i)
        table += {0.4 + 0.2 * std::sin(2 * M_PI * i / 50), 0.8 + 0.1 * std::cos(2 * M_PI * i / 25),
                  1.2 - 0.01 * i};
    emu::PortStream stream = emu::PortStream::Table(table, 3, 20000);
    stream.channels = 3;
    emu::SensorSettings settings;
    settings.period = 20000;
    settings.maxValue = "2";
    auto model = emu::MakeOpticalSensor();
    // The lambda captures model and stream by reference, and both are locals declared above, so
    // they live for the whole test.
    RelayedSensor sensor("N949", nullptr, settings, "EMUHUB", [&](emu::SensorEmulator &engine) {
        engine.SetSensorModel(0, model->Model());
        engine.SetPortStream(0, stream);
    });
    auto *window = sensor.Get<TfmN949>();
    ASSERT_NE(window, nullptr);
    window->SetXRange(0, 1.2);
    sensor.main->Action("acMeasureStart")->trigger();
    // Collection stops once the third line holds 50 points, or the test fails when the wait runs
    // out.
    ASSERT_TRUE(WaitUntil([&] { return window->Line2->Count() >= 50; }, 20000));
    sensor.main->Action("acMeasureStop")->trigger();
    // Each line is compared exactly with what the emulator sent on its channel, so the pump must
    // pass the values through unchanged.
    for (int channel = 0; channel < 3; ++channel) {
        const QList<double> sent = sensor.pty.Engine().SentSamples(0, channel);
        const XYLine *line = channel == 0 ? window->Line0 : channel == 1 ? window->Line1 : window->Line2;
        ASSERT_GE(sent.size(), 50);
        for (int i = 0; i < 50; ++i)
            EXPECT_DOUBLE_EQ(line->Y(i), sent[i]) << channel << " " << i;
    }
    // A left click at the pixel of point 25's x fills the data label, which must start with the
    // first line's name, while the axis keeps the D caption.
    const int x = window->Plot0->BottomAxis()->ValueToPixel(window->Line0->X(25));
    window->Plot0MouseUp(Qt::LeftButton, x, 0);
    EXPECT_TRUE(window->lbData->text().startsWith(QStringLiteral("D[кр] = ")));
    EXPECT_EQ(window->Plot0->LeftAxis()->Caption(), QStringLiteral("D"));
    Save(sensor, "TfmN949");
}

TEST(OpticalScreenshot, HeaterLive)
{
    emu::PortStream stream = emu::PortStream::Ramp(20, 0.25, 2, 20000);
    emu::SensorSettings settings;
    settings.period = 20000;
    settings.minPeriod = 20000;
    settings.maxValue = "60";
    RelayedSensor sensor("D947", emu::MakeHeaterSensor("0", "37", "30", "40"), settings, "EMUHUB",
                         [&](emu::SensorEmulator &engine) { engine.SetPortStream(0, stream); });
    auto *window = sensor.Get<TfmD947>();
    ASSERT_NE(window, nullptr);
    // Averaging 1 makes each sample one point, which lets Y(i) be compared with sent[i] one to
    // one.
    window->edAVG->setText(QStringLiteral("1"));
    window->SetXRange(0, 2);
    sensor.main->Action("acMeasureStart")->trigger();
    // The heater test takes 60 points, against 50 for the three-colour test.
    ASSERT_TRUE(WaitUntil([&] { return window->Line0->Count() >= 60; }, 20000));
    sensor.main->Action("acMeasureStop")->trigger();
    const QList<double> sent = sensor.pty.Engine().SentSamples(0, 0);
    ASSERT_GE(sent.size(), 60);
    for (int i = 0; i < 60; ++i)
        EXPECT_DOUBLE_EQ(window->Line0->Y(i), sent[i]) << i;
    Save(sensor, "TfmD947");
}

} // namespace
