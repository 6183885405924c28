// Pictures of the two-channel windows with data, for people to look at: written to
// screenshots/<name>.png in the test build folder.
#include "sensors/RelayedSensor.h"

#include "emulator/sensors/twochannel/TwoChannelModels.h"
#include "platform/plot/XYPlot.h"
#include "sensors/twochannel/V627FM.h"

#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QStackedWidget>
#include <cmath>

namespace
{

// Fills a V667 window directly, without a live stream. All 150 channel-0 values arrive first, then
// channel 1 in five blocks of 30. The test grabs the window's frame on both pages into the
// screenshots folder, prints each path, and checks that all 150 points were paired.
TEST(TwoChannelScreenshot, V627BothPages)
{
    auto model = emu::MakeTwoChannelSensor("V667");
    RelayedSensor sensor("V667", nullptr, {}, "EMUHUB",
                         [&](emu::SensorEmulator &engine) { engine.SetSensorModel(0, model->Model()); });
    auto *window = sensor.Get<TfmV627>();
    ASSERT_NE(window, nullptr);
    window->edAVG->setText(QStringLiteral("1"));
    window->Period = 100000;
    window->StartMeasure();
    std::vector<double> volume, temperature;
    for (int i = 0; i < 150; ++i) {
        temperature.push_back(20 + 0.5 * i);
        // The volume rises by about 0.08 per point, with a ripple of at most 2 percent of that
        // rise.
        volume.push_back(100 + 0.08 * i * (1 + 0.02 * std::sin(i / 7.0)));
    }
    // Channel 1 arrives late, in other block sizes.
    window->AddData(volume, 0);
    for (int i = 0; i < 150; i += 30)
        window->AddData(std::vector<double>(temperature.begin() + i, temperature.begin() + i + 30), 1);
    window->StopMeasure();
    QWidget *frame = window->parentWidget() ? window->parentWidget() : window;
    frame->resize(940, 620);
    // mkpath makes the folder if it is not there yet; the save below fails the test if the file
    // cannot be written.
    const QString folder = QStringLiteral(VELTRIN_TEST_BIN_DIR "/screenshots");
    QDir().mkpath(folder);
    for (int page : {0, 1}) {
        window->cbView->setCurrentIndex(page);
        window->cbViewChange();
        // The predicate is always false, so this only lets events run for 200 while the new page
        // lays out before the grab.
        WaitUntil([] { return false; }, 200);
        const QString file = folder + QStringLiteral("/TfmV627-page%1.png").arg(page);
        ASSERT_TRUE(frame->grab().toImage().save(file));
        std::printf("screenshot: %s\n", qPrintable(file));
    }
    // With N = 1, each of the 150 samples on one channel pairs with one sample on the other.
    EXPECT_EQ(window->LineFX->Count(), 150);
}

} // namespace
