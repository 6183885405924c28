// Pictures of the PD41, R561 and S147 windows with data streamed through the measurement
// pump, for people to look at: written to screenshots/<name>.png in the test build folder.
#include "sensors/RelayedSensor.h"

#include "emulator/sensors/twochannel/SubChannelModels.h"
#include "platform/plot/XYPlot.h"
#include "sensors/twochannel/PD41FM.h"
#include "sensors/twochannel/R561FM.h"
#include "sensors/twochannel/R561_ParamsFM.h"
#include "sensors/twochannel/S147FM.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cmath>

namespace
{

QString folder()
{
    // Built on the test build folder from a compile-time macro. `mkpath` creates it if needed and
    // succeeds if it already exists.
    const QString path = QStringLiteral(VELTRIN_TEST_BIN_DIR "/screenshots");
    QDir().mkpath(path);
    return path;
}

void save(QWidget *widget, const QString &name)
{
    // The predicate never holds, so this waits out the whole 200 timeout and lets pending paints
    // finish before the grab.
    WaitUntil([] { return false; }, 200);
    const QString file = folder() + u'/' + name + QStringLiteral(".png");
    ASSERT_TRUE(widget->grab().toImage().save(file));
    std::printf("screenshot: %s\n", qPrintable(file));
}

QWidget *frameOf(QWidget *window)
{
    // Grabs the window's parent frame when it has one, else the window itself.
    return window->parentWidget() ? window->parentWidget() : window;
}

// Channel 0 and channel 1 in turn: F and X of a loading and unloading loop.
emu::PortStream loop(double fScale, double xScale, qint64 periodUs)
{
    // 120 samples make one cycle, each adding an F value then an X value. At i = 0, F = 0 and X =
    // 0. At i = 60, F ≈ 0 and X = xScale.
    QList<double> table;
    for (int i = 0; i < 120; ++i) {
        const double phase = 2 * M_PI * i / 120;
        table += {fScale * std::sin(phase) * (1 + 0.3 * std::cos(phase)), xScale * (1 - std::cos(phase)) / 2};
    }
    emu::PortStream stream = emu::PortStream::Table(table, 2, periodUs);
    stream.channels = 2;
    return stream;
}

// Returns null if no window of that type exists.
template <class Window>
Window *runStream(RelayedSensor &sensor, int points, const std::function<int(Window *)> &count,
                  const std::function<void(Window *)> &prepare = {})
{
    auto *window = sensor.Get<Window>();
    if (!window)
        return nullptr;
    if (prepare)
        prepare(window);
    sensor.main->Action("acMeasureStart")->trigger();
    // Measurement stops after this wait whether or not `points` was reached. Callers check the
    // count themselves.
    WaitUntil([&] { return count(window) >= points; }, 20000);
    sensor.main->Action("acMeasureStop")->trigger();
    return window;
}

emu::SensorSettings fastSettings()
{
    emu::SensorSettings s;
    // Matches the 5000 period of the streams used below.
    s.period = 5000;
    return s;
}

TEST(SubChannelScreenshot, PD41BothPages)
{
    auto model = emu::MakeSubChannelSensor("PD41");
    RelayedSensor sensor("PD41", nullptr, fastSettings(), "EMUHUB", [&](emu::SensorEmulator &engine) {
        engine.SetSensorModel(0, model->Model());
        engine.SetPortStream(0, loop(400, 30, 5000));
    });
    // The time page shows the run's first second.
    auto *window = runStream<TfmPD41>(
        sensor, 120, [](TfmPD41 *w) { return w->LineFX->Count(); },
        [](TfmPD41 *w) {
            // Switches to the time page before the run and limits its X axis to 0..0.7.
            w->cbView->setCurrentIndex(1);
            w->cbViewChange();
            w->SetXRange(0, 0.7);
        });
    ASSERT_NE(window, nullptr);
    EXPECT_GE(window->LineFX->Count(), 120);
    frameOf(window)->resize(940, 620);
    // Saves both views after the run.
    for (int page : {0, 1}) {
        window->cbView->setCurrentIndex(page);
        window->cbViewChange();
        save(frameOf(window), QStringLiteral("TfmPD41-page%1").arg(page));
    }
}

TEST(SubChannelScreenshot, R561AndItsRangeDialog)
{
    auto model = emu::MakeSubChannelSensor("R561");
    RelayedSensor sensor("R561", nullptr, fastSettings(), "EMUHUB", [&](emu::SensorEmulator &engine) {
        engine.SetSensorModel(0, model->Model());
        engine.SetPortStream(0, loop(2.5, 4, 5000));
    });
    auto *window = runStream<TfmR561>(sensor, 120, [](TfmR561 *w) { return w->LineFX->Count(); });
    ASSERT_NE(window, nullptr);
    frameOf(window)->resize(940, 620);
    save(frameOf(window), QStringLiteral("TfmR561"));
    // Shown without a modal loop only to be grabbed, then hidden again.
    window->Params->show();
    save(window->Params, QStringLiteral("TfmR561_Params"));
    window->Params->hide();
}

TEST(SubChannelScreenshot, S147SixPlots)
{
    QList<double> table;
    for (int i = 0; i < 60; ++i) {
        const double p = 2 * M_PI * i / 60;
        // Sixty rows of six values, in the log's column order. Pressure stays within 740 ± 8,
        // inside the 600..800 axis. Direction runs from 180 up to about 300, since sin(p/2) ≥ 0
        // for p < 2π. The last column climbs 0.2 per row, from 2 to 13.8.
        table += {12 + 6 * std::sin(p),    60 + 20 * std::cos(p),       740 + 8 * std::sin(2 * p),
                  6 + 4 * std::sin(3 * p), 180 + 120 * std::sin(p / 2), 2 + i * 0.2};
    }
    emu::PortStream stream = emu::PortStream::Table(table, 1, 2000);
    // Six channels per row, to match the six sub-channels.
    stream.channels = 6;
    auto model = emu::MakeSubChannelSensor("S147");
    emu::SensorSettings settings;
    settings.period = 2000;
    RelayedSensor sensor("S147", nullptr, settings, "EMUHUB", [&](emu::SensorEmulator &engine) {
        engine.SetSensorModel(0, model->Model());
        engine.SetPortStream(0, stream);
    });
    QTemporaryDir dir;
    auto *window = runStream<TfmS147>(
        sensor, 60, [](TfmS147 *w) { return w->Sensors[5].line->Count(); },
        [&](TfmS147 *w) {
            w->SetXRange(0, 0.13);
            // Points the weather log into the temporary folder, so the run's log goes there.
            w->lbeFile->setText(dir.filePath(QStringLiteral("weather.txt")));
        });
    ASSERT_NE(window, nullptr);
    frameOf(window)->resize(1000, 700);
    save(frameOf(window), QStringLiteral("TfmS147"));
}

} // namespace
