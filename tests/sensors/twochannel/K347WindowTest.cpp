// The pressure-and-temperature window against an emulated K347 through the program's relay:
// its own Init order, the resolution box, where the limits go, the work's temperature range,
// the pairing of the two streams and the export.
#include "sensors/RelayedSensor.h"

#include "emulator/sensors/twochannel/TwoChannelModels2.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "sensors/twochannel/K347FM.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>

namespace
{

// Members initialise in declaration order, so model exists before the relay whose engine callback
// installs it on port 0.
struct K347Rig {
    K347Rig()
        : model(emu::MakeK347()), sensor("K347", nullptr, {}, "EMUHUB", [this](emu::SensorEmulator &engine) {
              engine.SetSensorModel(0, model->Model());
          })
    {
    }
    std::shared_ptr<emu::ResolutionSensor> model;
    RelayedSensor sensor;
};

TEST(K347Window, InitReadsTheResolutionAndBothRangesEndingOnChannelOne)
{
    K347Rig rig;
    auto *window = rig.sensor.Get<TfmK347>();
    ASSERT_NE(window, nullptr);
    // K347 reads its table and resolution before the sub-channels, then each sub-channel's limits,
    // switching to 1 last.
    EXPECT_EQ(ModelPart(rig.sensor.Take()), (QList<Wire>{{"ADC_REF", 39},
                                                         {"ADC_DROP", 39},
                                                         {"TABLE=?", 1},
                                                         {"DS_MODE=?", 1},
                                                         {"SUBCHANNEL=?", 1},
                                                         {"SUBCHANNEL=0", 0},
                                                         {"MIN_VALUE=?", 39},
                                                         {"MAX_VALUE=?", 39},
                                                         {"SUBCHANNEL=1", 0},
                                                         {"MIN_VALUE=?", 39},
                                                         {"MAX_VALUE=?", 39}}));
    EXPECT_EQ(rig.model->Channels().Channel(), 1);
    EXPECT_EQ(window->Channel, 1);
    EXPECT_EQ(window->cbBits->currentText(), QStringLiteral("12 бит"));
    // Both the channel box and the interpolation box are hidden on this window.
    EXPECT_FALSE(window->cbChannel->isVisibleTo(window));
    EXPECT_FALSE(window->cbInterpol->isVisibleTo(window));
    // Pressure limits on the pressure axes, temperature limits on the temperature axes.
    EXPECT_DOUBLE_EQ(window->MinY, 80);
    EXPECT_DOUBLE_EQ(window->MaxY, 120);
    EXPECT_DOUBLE_EQ(window->XMin, -10);
    EXPECT_DOUBLE_EQ(window->XMax, 60);
    EXPECT_DOUBLE_EQ(window->PlotPT->BottomAxis()->Min(), -10);
    EXPECT_DOUBLE_EQ(window->PlotT->LeftAxis()->Max(), 60);
    EXPECT_DOUBLE_EQ(window->PlotP->LeftAxis()->Max(), 120);
    EXPECT_DOUBLE_EQ(window->PlotP->BottomAxis()->Max(), window->MaxX);
    // The window opens on the first page of nb.
    EXPECT_EQ(window->nb->currentIndex(), 0);
    EXPECT_EQ(window->PlotPT->objectName(), QStringLiteral("PlotPT"));
}

TEST(K347Window, ResolutionReplyAndChoice)
{
    K347Rig rig;
    auto *window = rig.sensor.Get<TfmK347>();
    ASSERT_NE(window, nullptr);
    const struct {
        QByteArray reply;
        int item;  // box item afterwards
        bool told; // the user was shown an error
    } cases[] = {{"2", 2, false}, {"7", 2, false}, {"x", 2, true}, {"0", 0, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply.constData());
        rig.model->Resolution = c.reply;
        const qsizetype boxes = rig.sensor.boxes.boxes().size();
        rig.sensor.Take();
        // A query sent by the window itself; its reply sets the box.
        window->SendCommand(QStringLiteral("DS_MODE=?"), 1);
        // Selecting the item from a reply sends nothing back.
        EXPECT_EQ(rig.sensor.Take(), (QList<Wire>{{"DS_MODE=?", 1}}));
        EXPECT_EQ(window->cbBits->currentIndex(), c.item);
        EXPECT_EQ(rig.sensor.boxes.boxes().size() > boxes, c.told);
    }
    window->cbBits->setCurrentIndex(1);
    window->cbBits->activated(1);
    // A user pick sends DS_MODE with the item index and the sensor stores it.
    EXPECT_EQ(rig.sensor.Take(), (QList<Wire>{{"DS_MODE=1", 0}}));
    EXPECT_EQ(rig.model->Resolution, "1");
}

TEST(K347Window, WorkTemperatureRangeDefaultsAndPairedExport)
{
    K347Rig rig;
    auto *window = rig.sensor.Get<TfmK347>();
    ASSERT_NE(window, nullptr);
    tMySensor work;
    work.Name = "K347";
    work.Min = 90;
    work.Max = 110;
    work.Params = tNameValueList({"FormatY1=0.00000"});
    // The work's pressure limits and a FormatY1 parameter go in; no T_MIN or T_MAX are given.
    window->InitExperiment(work);
    // No T_MIN and T_MAX: -55..120 °C; the work cannot change the temperature format.
    EXPECT_DOUBLE_EQ(window->XMin, -55);
    EXPECT_DOUBLE_EQ(window->XMax, 120);
    EXPECT_EQ(window->FormatY1, QStringLiteral("0.###"));
    EXPECT_DOUBLE_EQ(window->PlotPT->BottomAxis()->Max(), 120);
    EXPECT_DOUBLE_EQ(window->PlotT->LeftAxis()->Min(), -55);
    EXPECT_EQ(window->nb->currentIndex(), 0);

    window->edAVG->setText(QStringLiteral("2"));
    window->Period = 500000;
    window->StartMeasure();
    // The resolution box is locked for the run and the axes keep -55..120.
    EXPECT_FALSE(window->cbBits->isEnabled());
    EXPECT_DOUBLE_EQ(window->PlotPT->BottomAxis()->Min(), -55);
    EXPECT_DOUBLE_EQ(window->PlotT->LeftAxis()->Max(), 120);
    window->AddData({100, 102, 104, 106, 108}, 0);
    // With N = 2 and T = 0.5 s pressure gives (100+102)/2 = 101 and 105, temperature 20.75 and
    // 21.375, with 108 and 22 waiting; the points stand at 0.0 and 1.0 s, not half a block in.
    window->AddData({20.5, 21, 21.25, 21.5, 22}, 1);
    window->StopMeasure();
    EXPECT_TRUE(window->cbBits->isEnabled());
    EXPECT_EQ(window->Pairing().Waiting(0), 1u);
    EXPECT_EQ(window->Pairing().Waiting(1), 1u);
    QStringList lines;
    window->GetDataAsText(lines);
    EXPECT_EQ(lines.join(u'|'), QStringLiteral("t, с\tP, кПа\tt, °C|0.0\t101\t20.75|1.0\t105\t21.375")
                                    .replace(u'.', DecimalSeparator()));
    // The status line shows the last pair.
    EXPECT_EQ(window->StatusText(),
              QStringLiteral("P, кПа = 105\tt, °C = 21.375").replace(u'.', DecimalSeparator()));
}

} // namespace
