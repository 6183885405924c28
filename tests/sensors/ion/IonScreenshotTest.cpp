// A picture of the two-channel ion-selective window with data streamed by the emulated
// sensor, for people to look at: screenshots/TfmR847.png in the test build folder.
#include "sensors/RelayedSensor.h"

#include "emulator/SampleStream.h"
#include "emulator/sensors/ion/IonModels.h"
#include "platform/plot/XYPlot.h"
#include "sensors/ion/R847FM.h"
#include "sensors/ion/R8X1FM.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace
{

TEST(IonScreenshot, R847TwoChannelsLive)
{
    auto model = emu::MakeIonSensor("R847");
    // Channel 2 shows the exponent, so the two plots have different quantities.
    emu::IonChannelState exponent;
    exponent.sensor = 3; // channel 2: "Показатель активности Ca"
    model->SetChannel(1, exponent);
    QList<double> table;
    // 80 interleaved pairs. Channel 1 is a sine of 120 ± 40 over one period, and channel 2 is a
    // cosine of 3 ± 1.5 over two periods.
    for (int i = 0; i < 80; ++i)
        table += {120 + 40 * std::sin(2 * M_PI * i / 80), 3 + 1.5 * std::cos(2 * M_PI * i / 40)};
    emu::PortStream stream = emu::PortStream::Table(table, 2, 50000);
    // Tells the stream its values alternate between two channels.
    stream.channels = 2;
    emu::SensorSettings settings;
    settings.period = 50000;
    settings.minPeriod = 100;
    settings.maxPeriod = 1000000;
    // The callback captures model and stream by reference and puts both on port 0. Both are locals
    // that outlive the sensor.
    RelayedSensor sensor("R847", nullptr, settings, "EMUHUB", [&](emu::SensorEmulator &engine) {
        engine.SetSensorModel(0, model->Model());
        engine.SetPortStream(0, stream);
    });
    auto *window = sensor.Get<TfmR847>();
    ASSERT_NE(window, nullptr);
    window->SetXRange(0, 4);
    sensor.main->Action(QStringLiteral("acMeasureStart"))->trigger();
    // Waits for 70 points on channel 2, the later of the two channels, before stopping.
    ASSERT_TRUE(WaitUntil([&] { return window->Ch(1).Line->Count() >= 70; }, 20000));
    sensor.main->Action(QStringLiteral("acMeasureStop"))->trigger();

    // Every value reached its channel's line, in order.
    for (int c = 0; c < 2; ++c) {
        // The first 70 values the engine sent on each channel must appear on that channel's line
        // unchanged and in the same order.
        const QList<double> sent = sensor.pty.Engine().SentSamples(0, c);
        ASSERT_GE(sent.size(), 70);
        for (int i = 0; i < 70; ++i)
            EXPECT_DOUBLE_EQ(window->Ch(c).Line->Y(i), sent[i]) << c << " " << i;
    }

    QWidget *frame = window->parentWidget() ? window->parentWidget() : window;
    frame->resize(940, 640);
    // Runs the event loop only, so the resized frame is laid out before pixels are mapped.
    WaitUntil([] { return false; }, 200);
    // A left click at channel 1's 31st point puts a marker readout in the picture.
    const int x = window->Ch(0).Plot->BottomAxis()->ValueToPixel(window->Ch(0).Line->X(30));
    window->PlotMouseUp(0, Qt::LeftButton, x);
    EXPECT_TRUE(window->lbData->text().startsWith(QStringLiteral("E, mV = ")));
    WaitUntil([] { return false; }, 100);
    const QString folder = QStringLiteral(VELTRIN_TEST_BIN_DIR "/screenshots");
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/TfmR847.png");
    // The frame is grabbed, not the window, so the whole shown form lands in the file.
    ASSERT_TRUE(frame->grab().toImage().save(file));
    std::printf("screenshot: %s\n", qPrintable(file));
}

TEST(IonScreenshot, R8X1StandardAdditionLive)
{
    // The potential in the sample, after the first and after the second addition.
    QList<double> table;
    // 40 samples per level. The first 12 ramp up from 6 below the level, and the first 30 carry a
    // ripple of 0.3, so samples 30 to 39 sit exactly on 100, 110 and 115.
    for (double level : {100.0, 110.0, 115.0})
        for (int i = 0; i < 40; ++i)
            table += level + 0.3 * std::sin(i / 3.0) * (i < 30 ? 1.0 : 0.0) + (i < 12 ? (i - 12) * 0.5 : 0.0);
    emu::PortStream stream = emu::PortStream::Table(table, 2, 50000);
    emu::SensorSettings settings;
    settings.period = 50000;
    settings.minPeriod = 100;
    settings.maxPeriod = 1000000;
    auto model = emu::MakeIonSensor("R881");
    RelayedSensor sensor("R881", nullptr, settings, "EMUHUB", [&](emu::SensorEmulator &engine) {
        engine.SetSensorModel(0, model->Model());
        engine.SetPortStream(0, stream);
    });
    auto *window = sensor.Get<TfmR8X1>();
    ASSERT_NE(window, nullptr);
    window->SetXRange(0, 6);
    window->SetYRange(80, 130);
    // Enables the addition panel and sets the addition with Co 0.1, Vo 1 and Vx 100.
    window->chAddition->setChecked(true);
    window->chAdditionClick();
    window->lbeCo->setText(QStringLiteral("0.1"));
    window->lbeVo->setText(QStringLiteral("1"));
    window->lbeVx->setText(QStringLiteral("100"));
    window->bbSet->click();
    sensor.main->Action(QStringLiteral("acMeasureStart"))->trigger();
    // Counts 35, 75 and 115 fall in the flat tail of each level, so the saves store the potentials
    // 100, 110 and 115.
    for (int count : {35, 75, 115}) {
        ASSERT_TRUE(WaitUntil([&] { return window->Ch(0).Line->Count() >= count; }, 20000));
        window->bbSave->click();
    }
    sensor.main->Action(QStringLiteral("acMeasureStop"))->trigger();
    // After three saves the result field is filled.
    EXPECT_FALSE(window->lbeCx->text().isEmpty());

    QWidget *frame = window->parentWidget() ? window->parentWidget() : window;
    frame->resize(940, 560);
    WaitUntil([] { return false; }, 200);
    const QString folder = QStringLiteral(VELTRIN_TEST_BIN_DIR "/screenshots");
    QDir().mkpath(folder);
    const QString file = folder + QStringLiteral("/TfmR8X1.png");
    ASSERT_TRUE(frame->grab().toImage().save(file));
    std::printf("screenshot: %s\n", qPrintable(file));
}

} // namespace
