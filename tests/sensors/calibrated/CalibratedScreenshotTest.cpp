// Pictures of calibrated windows with live data from emulated sensors, for people to look
// at: written to screenshots/<class>.png in the test build folder. The current window with
// its range, the pulse window with its averaged rates, and the flow window with the volume
// between its markers.
#include "sensors/RelayedSensor.h"
#include "sensors/WindowPicture.h"

#include "emulator/sensors/calibrated/CalibratedChoiceModels.h"
#include "emulator/sensors/calibrated/PeriodicSignalModels.h"
#include "platform/TextCodec.h"
#include "platform/plot/XYPlot.h"
#include "sensors/calibrated/CalibratedChoiceWindows.h"
#include "sensors/calibrated/S647FM.h"
#include "sensors/calibrated/Y947FM.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <cmath>

namespace
{

// Sizes measure window 0 to 940 by 560 through SizedFrame and returns it. Each test calls it
// before measuring, so the plot already has the size it is saved at when PixelOf turns sample
// positions into click pixels.
QWidget *Frame(RelayedSensor &sensor)
{
    return SizedFrame(sensor.main->FindMeasureWindow(0), 940, 560);
}

void Save(RelayedSensor &sensor, const char *name)
{
    SavePicture(Frame(sensor), name);
}

// The caption and units arrive as UTF-8 literals and are stored through ToCp1251. The limits stay
// text, as given, and the allowed period is fixed to 100..1000000 whatever `period` is.
emu::SensorSettings Settings(int period, const char *caption, const char *units, const char *min,
                             const char *max)
{
    emu::SensorSettings settings;
    settings.period = period;
    settings.minPeriod = 100;
    settings.maxPeriod = 1000000;
    settings.caption = ToCp1251(QString::fromUtf8(caption));
    settings.units = ToCp1251(QString::fromUtf8(units));
    settings.minValue = min;
    settings.maxValue = max;
    return settings;
}

// Starts and stops through the main window's actions, waiting up to 30000 for `enough`. A timeout
// only records a failure, and the run is still stopped. The second wait has a predicate that never
// holds, so it always runs its full 100 as a pause after the stop.
void Measure(RelayedSensor &sensor, const std::function<bool()> &enough)
{
    sensor.main->Action("acMeasureStart")->trigger();
    EXPECT_TRUE(WaitUntil(enough, 30000));
    sensor.main->Action("acMeasureStop")->trigger();
    WaitUntil([] { return false; }, 100);
}

// Converts a data x to a pixel of the plot's bottom axis, so the mouse-up calls below land on a
// chosen sample rather than a fixed pixel.
int PixelOf(XYPlot *plot, double x)
{
    return plot->BottomAxis()->ValueToPixel(x);
}

} // namespace

TEST(CalibratedScreenshot, CurrentWindowLive)
{
    const std::vector<double> wave = emu::SineSignal(0.5, 20000, 1, 120, 900);
    // The emulator replays `wave` on port 0 over and over, so the run lasts as long as Measure
    // needs.
    RelayedSensor sensor(
        "R641", emu::MakeR641(), Settings(20000, "I", "мА", "-300", "300"), "EMUHUB",
        [&](emu::SensorEmulator &engine) { engine.SetPortStream(0, emu::PeriodicStream(wave, 20000, 1)); });
    auto *window = sensor.Get<TfmR641>();
    ASSERT_NE(window, nullptr);
    // ChoiceChange is called by hand after the index is set, so the window applies the range
    // picked in cbRange.
    window->Choice("cbRange")->setCurrentIndex(1);
    window->ChoiceChange(0); // ±3000 мА
    Frame(sensor);
    Measure(sensor, [&] { return window->Line0->Count() >= 150; });
    // Guards the X(40) and X(110) lookups below, which need at least 111 points.
    ASSERT_GE(window->Line0->Count(), 150);
    // A right click at sample 40 and then a left click at sample 110 set the two markers, after
    // which the data label must be shown.
    window->Plot0MouseUp(Qt::RightButton, PixelOf(window->Plot0, window->Line0->X(40)), 0);
    window->Plot0MouseUp(Qt::LeftButton, PixelOf(window->Plot0, window->Line0->X(110)), 0);
    EXPECT_FALSE(window->lbData->isHidden());
    Save(sensor, "TfmR641");
}

TEST(CalibratedScreenshot, PulseWindowLiveWithRates)
{
    const std::vector<double> pulse = emu::PulseSignal(1.2, 20000, 3);
    RelayedSensor sensor(
        "S647", emu::MakeBodySignalSensor(), Settings(20000, "Значение", "", "0", "1"), "EMUHUB",
        [&](emu::SensorEmulator &engine) { engine.SetPortStream(0, emu::PeriodicStream(pulse, 20000)); });
    auto *window = sensor.Get<TfmS647>();
    ASSERT_NE(window, nullptr);
    // The queued entry answers the input query that sbAVGClick opens, giving an averaging interval
    // of 2.
    sensor.entries = {"2"};
    window->sbAVGClick();
    EXPECT_EQ(window->sbAVG->text(), QStringLiteral("Интервал, с=2"));
    Frame(sensor);
    Measure(sensor, [&] { return window->Line2->Count() >= 4; });
    ASSERT_GE(window->Line2->Count(), 4);
    // A 1.2 Hz pulse is 1.2 × 60 = 72 per minute, and every rate found must be within 2.2 of it.
    for (double rate : window->Line1->YValues())
        EXPECT_NEAR(rate, 72, 2.2);
    // The user's zoom on the first seconds of the rate plot.
    PlotAxis *time = window->Plot1->BottomAxis();
    // The current range is pushed first, so it can be restored. The new range starts at 5 and ends
    // at a whole number of seconds past 5: a last sample at 12.3 gives 5 + ceil(7.3) = 13.
    window->PushAxisRange(time);
    time->SetMinMax(5, 5 + std::ceil(window->Line0->X(window->Line0->Count() - 1) - 5));
    // Clicking at the second averaged rate must show the rate plot's line marker.
    window->Plot1MouseUp(Qt::LeftButton, PixelOf(window->Plot1, window->Line2->X(1)), 0);
    EXPECT_TRUE(window->LineMarker1->Visible());
    Save(sensor, "TfmS647");
}

TEST(CalibratedScreenshot, FlowWindowLiveWithItsIntegral)
{
    const std::vector<double> flow = emu::SineSignal(0.5, 20000, 1, 2.5, 2);
    RelayedSensor sensor(
        "Y947", emu::MakeBodySignalSensor("L", "-4", "4"), Settings(20000, "V", "л/c", "-4", "4"), "EMUHUB",
        [&](emu::SensorEmulator &engine) { engine.SetPortStream(0, emu::PeriodicStream(flow, 20000)); });
    auto *window = sensor.Get<TfmY947>();
    ASSERT_NE(window, nullptr);
    // Zeroing is on from the start, which is why the first point checked below is 0.
    EXPECT_TRUE(window->sbZero->isChecked());
    Frame(sensor);
    Measure(sensor, [&] { return window->Line0->Count() >= 160; });
    ASSERT_GE(window->Line0->Count(), 160);
    EXPECT_NEAR(window->Line0->Y(0), 0, 1e-9); // the run starts at zero
    // Markers at samples 40 and 140, 100 samples apart.
    window->Plot0MouseUp(Qt::RightButton, PixelOf(window->Plot0, window->Line0->X(40)), 0);
    window->Plot0MouseUp(Qt::LeftButton, PixelOf(window->Plot0, window->Line0->X(140)), 0);
    // The integral action is only usable once the run is stopped and both markers are shown.
    ASSERT_TRUE(window->acToolsIntegral->isEnabled());
    window->acToolsIntegral->trigger();
    // One point of the running integral per segment between the markers.
    EXPECT_EQ(window->Line1->Count(), std::abs(window->LineMarker0->Tag() - window->StaticMarker0->Tag()));
    // A loose lower bound that fails if the two clicks ended up on nearby points.
    EXPECT_GT(window->Line1->Count(), 50);
    EXPECT_TRUE(window->Line1->Caption().startsWith(QStringLiteral("Площадь = ")));
    Save(sensor, "TfmY947");
}
