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
#include <cmath>
#include <memory>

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

// The illuminance sensors stream darkness (0 lx) among their readings: on the logarithmic
// percent scale a dark point sits at the foot of the 0..100 axis, at the height of 1e-6
// itself, and its export reads 0; a lit one sits at ln(E) / ln(max).
TEST(HubEndToEnd, DarknessSitsAtTheFootOfTheLogarithmicScale)
{
    const struct {
        const char *code;
        int channel; // the illuminance channel
        double max;
    } cases[] = {{"SY47", 1, 100000}, {"L347", 3, 200000}, {"L341", 2, 200000}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const QByteArray code(c.code);
        auto rig = code == "SY47" ? std::make_unique<HubRig>(3, code, -1) : std::make_unique<HubRig>(code);
        auto *window = rig->Get<TfmHubChannels>();
        ASSERT_NE(window, nullptr);
        ASSERT_DOUBLE_EQ(window->Channels[size_t(c.channel)].Max, c.max);
        measure(*rig, window, 6);
        const XYLine *line = window->Channels[size_t(c.channel)].Line;
        const QList<double> sent = rig->sensor.pty.Engine().SentSamples(0, c.channel);
        ASSERT_GE(sent.size(), line->Count());
        ASSERT_TRUE(sent.mid(0, line->Count()).contains(0.0));
        QStringList lines;
        window->GetDataAsText(lines);
        ASSERT_GT(lines.size(), line->Count());
        const int column = int(lines[0].split(u'\t').indexOf(window->Channels[size_t(c.channel)].Caption +
                                                             QStringLiteral(", лк")));
        ASSERT_GT(column, 0) << lines[0].toStdString();
        for (int i = 0; i < line->Count(); ++i) {
            SCOPED_TRACE(i);
            const double expected =
                sent[i] > 1e-6 ? std::log(sent[i]) * 100 / std::log(c.max) : 1e-6 * 100 / std::log(c.max);
            EXPECT_NEAR(line->Y(i), expected, 1e-9);
            EXPECT_GE(line->Y(i), 0);
            if (sent[i] == 0) {
                EXPECT_EQ(lines[i + 1].split(u'\t').value(column), QStringLiteral("0"));
            }
        }
    }
}

} // namespace
