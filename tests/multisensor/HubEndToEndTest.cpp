// The hub windows measuring the emulated devices through the program's data pump: every
// value a sub-sensor streamed lands on its own channel's line, in percent of that channel's
// range, in order; screenshots of the windows with live data.
#include "HubRig.h"

#include "shell/MainFM.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QTabWidget>

namespace
{

void saveShot(TfmHubChannels *window, const QString &name)
{
    // The short run fills the whole width.
    if (window->Line0->Count() > 1)
        window->Plot0->BottomAxis()->SetMinMax(0, window->Line0->X(window->Line0->Count() - 1));
    const QString folder = QStringLiteral(VELTRIN_TEST_BIN_DIR "/screenshots");
    QDir().mkpath(folder);
    QWidget *frame = window->parentWidget() ? window->parentWidget() : window;
    frame->resize(1100, 640);
    WaitUntil([] { return false; }, 200);
    ASSERT_TRUE(frame->grab().toImage().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")));
}

// Runs the pump until every streaming channel has `points` points, then stops it.
void measure(HubRig &rig, TfmHubChannels *window, int points)
{
    window->chAVG->setChecked(false);
    window->edAVG->setText(QStringLiteral("1"));
    rig.sensor.main->Action("acMeasureStart")->trigger();
    const bool enough = WaitUntil(
        [&] {
            for (size_t c = 0; c < window->Channels.size(); ++c)
                if (rig.hub->Streams(int(c)) && window->Channels[c].Line->Count() < points)
                    return false;
            return true;
        },
        20000);
    rig.sensor.main->Action("acMeasureStop")->trigger();
    ASSERT_TRUE(enough);
}

void expectEveryValueOnItsLine(HubRig &rig, TfmHubChannels *window)
{
    for (size_t c = 0; c < window->Channels.size(); ++c) {
        SCOPED_TRACE(c);
        const XYLine *line = window->Channels[c].Line;
        const QList<double> sent = rig.sensor.pty.Engine().SentSamples(0, int(c));
        if (!rig.hub->Streams(int(c))) {
            EXPECT_EQ(line->Count(), 0);
            continue;
        }
        ASSERT_GE(sent.size(), line->Count());
        for (int i = 0; i < line->Count(); ++i) {
            ASSERT_NEAR(line->Y(i), window->ValueToPercent(sent[i], int(c)), 1e-9) << "point " << i;
            ASSERT_NEAR(line->X(i), (i + 0.5) * window->SampleSeconds(), 1e-9) << "point " << i;
        }
    }
}

TEST(HubEndToEnd, ThreeSubSensorsEachValueOnItsOwnLine)
{
    HubRig rig(3, "SY47", -1);
    TfmMultiSensor *window = rig.Window();
    ASSERT_NE(window, nullptr);
    measure(rig, window, 12);
    expectEveryValueOnItsLine(rig, window);
    // The three rates differ: every sample period, every second, every third.
    EXPECT_GT(window->Channels[0].Line->Count(), window->Channels[2].Line->Count());
    saveShot(window, QStringLiteral("hub-three-sub-sensors"));
}

TEST(HubEndToEnd, FourSubSensorsWithSixAxisGroup)
{
    HubRig rig(3);
    TfmMultiSensor *window = rig.Window();
    ASSERT_NE(window, nullptr);
    measure(rig, window, 8);
    expectEveryValueOnItsLine(rig, window);
    saveShot(window, QStringLiteral("hub-four-sub-sensors-chart"));
    window->pcMain->setCurrentWidget(window->tsData);
    saveShot(window, QStringLiteral("hub-four-sub-sensors-readings"));
}

TEST(HubEndToEnd, L347AndL341)
{
    for (const char *code : {"L347", "L341"}) {
        SCOPED_TRACE(code);
        HubRig rig{QByteArray(code)};
        auto *window = rig.Get<TfmL347>();
        ASSERT_NE(window, nullptr);
        measure(rig, window, 8);
        expectEveryValueOnItsLine(rig, window);
        if (QByteArray(code) == "L347")
            saveShot(window, QStringLiteral("l347"));
    }
}

} // namespace
