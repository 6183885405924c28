// The sixteen-channel force window: per-channel block averaging with its own countdown,
// the export of uneven lines, the click readout, and a live run of sixteen channels from
// the emulated sensor through the program's data pump.
#include "sensors/RelayedSensor.h"
#include "sensors/ShownMainWindow.h"

#include "emulator/sensors/twochannel/TwoChannelModels2.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "sensors/twochannel/E345FM.h"

#include <QLabel>
#include <QLineEdit>

namespace
{

// Like the sub-channel rig, with an optional extra callback that can give the engine a data
// stream; the window pointer may be null, so each test asserts it.
struct E345Rig {
    explicit E345Rig(const std::function<void(emu::SensorEmulator &)> &stream = {})
        : model(emu::MakeE345()),
          sensor("E345", nullptr, emu::E345Settings(), "EMUHUB", [this, stream](emu::SensorEmulator &engine) {
              engine.SetSensorModel(0, model->Model());
              if (stream)
                  stream(engine);
          })
    {
        window = sensor.Get<TfmE345>();
    }
    std::shared_ptr<emu::TwoChannelSensor> model;
    RelayedSensor sensor;
    TfmE345 *window = nullptr;
};

TEST(E345Window, EachChannelAveragesItsOwnBlocks)
{
    E345Rig rig;
    TfmE345 *window = rig.window;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Plot0->LeftAxis()->Caption(), QStringLiteral("F, Н"));
    // 100000 gives the 0.1 s period used in the time checks below.
    window->Period = 100000;

    window->edAVG->setText(QStringLiteral("1"));
    window->StartMeasure();
    window->AddData({5, 6, 7}, 3);
    window->StopMeasure();
    ASSERT_EQ(window->Lines[3]->Count(), 3);
    for (int k = 0; k < 3; ++k) {
        // With N = 1 every sample is a point at the middle of its period: 0.05, 0.15, 0.25 s.
        EXPECT_DOUBLE_EQ(window->Lines[3]->X(k), (k + 0.5) * 0.1);
        EXPECT_DOUBLE_EQ(window->Lines[3]->Y(k), 5 + k);
    }

    // N = 4: blocks of two channels interleave; each keeps its sum and countdown.
    window->edAVG->setText(QStringLiteral("4"));
    // A new run clears the lines of the last.
    window->StartMeasure();
    EXPECT_EQ(window->Lines[3]->Count(), 0);
    window->AddData({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0);
    window->AddData({10, 10, 10}, 15);
    // Channel 0's third block is 9, 10, 11, 12, split over two calls: mean 10.5.
    window->AddData({11, 12}, 0);
    // Channel 15's first block is 10, 10, 10, 30, mean 15; the 100 opens the next block.
    window->AddData({30, 100}, 15);
    window->AddData({1, 2, 3, 4, 5}, 16); // no such line
    window->StopMeasure();
    const XYLine *line0 = window->Lines[0];
    ASSERT_EQ(line0->Count(), 3);
    EXPECT_DOUBLE_EQ(line0->Y(0), 2.5);
    EXPECT_DOUBLE_EQ(line0->Y(1), 6.5);
    EXPECT_DOUBLE_EQ(line0->Y(2), 10.5);
    // Point 1 covers samples 4..7, so its time is the block middle, (4 + 2)·0.1 = 0.6 s.
    EXPECT_DOUBLE_EQ(line0->X(1), 6 * 0.1);
    ASSERT_EQ(window->Lines[15]->Count(), 1);
    EXPECT_DOUBLE_EQ(window->Lines[15]->Y(0), 15);
    EXPECT_DOUBLE_EQ(window->ChannelSum[15], 100);
    // The open block holds 100 in ChannelSum and Tag reads 3 after its first of four samples.
    EXPECT_EQ(window->Lines[15]->Tag(), 3);
}

TEST(E345Window, AveragingCountBelowOneIsRefusedAndTheLinesStay)
{
    E345Rig rig;
    TfmE345 *window = rig.window;
    ASSERT_NE(window, nullptr);
    window->edAVG->setText(QStringLiteral("1"));
    window->StartMeasure();
    window->AddData({1, 2}, 4);
    window->StopMeasure();
    for (const char *count : {"0", "-2", "x"}) {
        SCOPED_TRACE(count);
        window->edAVG->setText(QString::fromLatin1(count));
        EXPECT_ANY_THROW(window->StartMeasure());
        EXPECT_EQ(window->Lines[4]->Count(), 2);
        EXPECT_TRUE(window->edAVG->isEnabled());
    }
}

TEST(E345Window, ExportOfUnevenLines)
{
    E345Rig rig;
    TfmE345 *window = rig.window;
    ASSERT_NE(window, nullptr);
    QStringList lines;
    window->GetDataAsText(lines);
    EXPECT_TRUE(lines.isEmpty()); // no points: not even the header

    window->edAVG->setText(QStringLiteral("2"));
    // With N = 2 and T = 0.5 s a point covers 1 s and stands at its middle: 0.5, 1.5, 2.5 s.
    window->Period = 500000;
    window->StartMeasure();
    window->AddData({1, 3, 5, 7, 9, 11, 13, 15, 17, 19}, 2);
    // Channel 2 gets five means, 2, 6, 10, 14, 18, channel 7 three, 2, 4, 6, and channel 14 one,
    // 0.5; rows run as long as the longest line.
    window->AddData({2, 2, 4, 4, 6, 6}, 7);
    window->AddData({0.5, 0.5}, 14);
    window->StopMeasure();
    window->GetDataAsText(lines);
    QString expected = QStringLiteral("t, c");
    for (int c = 0; c < 16; ++c)
        expected += QStringLiteral("\tF%1").arg(c);
    // A channel without a point at that row leaves an empty cell, so every row keeps its 16 tabs.
    const char *rows[] = {"0.5\t\t\t2\t\t\t\t\t2\t\t\t\t\t\t\t0.5\t", "1.5\t\t\t6\t\t\t\t\t4\t\t\t\t\t\t\t\t",
                          "2.5\t\t\t10\t\t\t\t\t6\t\t\t\t\t\t\t\t", "3.5\t\t\t14\t\t\t\t\t\t\t\t\t\t\t\t\t",
                          "4.5\t\t\t18\t\t\t\t\t\t\t\t\t\t\t\t\t"};
    for (const char *row : rows)
        expected += u'\n' + QString::fromLatin1(row).replace(u'.', DecimalSeparator());
    EXPECT_EQ(lines.join(u'\n'), expected);
    for (const QString &line : lines)
        EXPECT_EQ(line.count(u'\t'), 16);
    // Channel 14 is exported but not drawn.
    EXPECT_FALSE(window->Lines[14]->Active());
}

TEST(E345Window, ClickReadsOutThePositionAlsoDuringARun)
{
    E345Rig rig;
    TfmE345 *window = rig.window;
    ASSERT_NE(window, nullptr);
    window->SetXRange(0, 10);
    window->SetYRange(0, 50);
    QWidget *frame = window->parentWidget() ? window->parentWidget() : window;
    // The window is shown and resized, then given 150 ms and a replot so the axes map pixels
    // before the click.
    ShowMainWindow(rig.sensor);
    frame->resize(800, 500);
    WaitUntil([] { return false; }, 150);
    window->Plot0->ReplotNow();
    window->edAVG->setText(QStringLiteral("1"));
    window->StartMeasure();
    const int x = int(std::lround(window->Plot0->BottomAxis()->ValueToPixel(2.5)));
    const int y = int(std::lround(window->Plot0->LeftAxis()->ValueToPixel(20)));
    // A right click shows no readout.
    window->Plot0MouseUp(Qt::RightButton, x, y);
    EXPECT_FALSE(window->lbData->isVisibleTo(window));
    // A left click shows the readout even while measuring.
    window->Plot0MouseUp(Qt::LeftButton, x, y);
    EXPECT_TRUE(window->pV->Visible());
    EXPECT_TRUE(window->pH->Visible());
    // The clicked position itself, within a pixel of where the click was aimed.
    EXPECT_DOUBLE_EQ(window->pV->Position(), window->Plot0->BottomAxis()->PixelToValue(x));
    EXPECT_DOUBLE_EQ(window->pH->Position(), window->Plot0->LeftAxis()->PixelToValue(y));
    // The pixel was rounded, so the marker lies within one pixel of 20.
    EXPECT_NEAR(window->Plot0->LeftAxis()->ValueToPixel(window->pH->Position()),
                window->Plot0->LeftAxis()->ValueToPixel(20), 1);
    // F has one decimal and t two, each formatted with the locale's separator.
    EXPECT_EQ(window->lbData->text(),
              QStringLiteral("F=") +
                  FormatFloat(QStringLiteral("0.0"), window->pH->Position(), DecimalSeparator()) +
                  QStringLiteral("\r\nt=") +
                  FormatFloat(QStringLiteral("0.00"), window->pV->Position(), DecimalSeparator()));
    window->StopMeasure();
}

TEST(E345Window, LiveSixteenChannelsEveryBlockOnItsLine)
{
    // The stream sends sixteen channels; each line should show means of three consecutive sent
    // samples.
    emu::PortStream stream = emu::PortStream::Ramp(1, 0.5, 1, 10000);
    stream.channels = 16;
    E345Rig rig([&](emu::SensorEmulator &engine) { engine.SetPortStream(0, stream); });
    TfmE345 *window = rig.window;
    ASSERT_NE(window, nullptr);
    window->edAVG->setText(QStringLiteral("3"));
    rig.sensor.main->Action("acMeasureStart")->trigger();
    // Waits up to 20000 for channel 15's fourth point.
    ASSERT_TRUE(WaitUntil([&] { return window->Lines[15]->Count() >= 4; }, 20000));
    rig.sensor.main->Action("acMeasureStop")->trigger();
    for (int c = 0; c < 16; ++c) {
        SCOPED_TRACE(c);
        const QList<double> sent = rig.sensor.pty.Engine().SentSamples(0, c);
        const XYLine *line = window->Lines[size_t(c)];
        ASSERT_GE(line->Count(), 4);
        // Every point must come from samples the engine actually sent.
        ASSERT_LE(line->Count() * 3, sent.size());
        for (int k = 0; k < line->Count(); ++k) {
            const double mean = (sent[3 * k] + sent[3 * k + 1] + sent[3 * k + 2]) / 3;
            EXPECT_NEAR(line->Y(k), mean, 1e-9) << k;
            // Point k covers samples 3k..3k+2, so it stands at (3k + 1.5)·T, with Period in
            // microseconds.
            EXPECT_DOUBLE_EQ(line->X(k), (3 * k + 1.5) * window->Period * 1e-6);
        }
    }
}

} // namespace
