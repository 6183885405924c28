// The PD41 force-displacement window against the emulated sensor through the program's
// relay: captions and units from the sensor, the balance as a busy state, and the export
// bounded by the markers or the chosen points.
#include "sensors/RelayedSensor.h"

#include "emulator/sensors/twochannel/SubChannelModels.h"
#include "measure/WindowClock.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "sensors/twochannel/PD41FM.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

namespace
{

// Holds the emulated sub-channel model and the relayed sensor that talks to it. The model is
// declared before the sensor, so it is built first and `model->Model()` is already valid whenever
// the sensor's setup lambda installs it in emulator slot 0.
struct PD41Rig {
    PD41Rig()
        : model(emu::MakeSubChannelSensor("PD41")),
          sensor("PD41", nullptr, {}, "EMUHUB",
                 [this](emu::SensorEmulator &engine) { engine.SetSensorModel(0, model->Model()); })
    {
    }
    std::shared_ptr<emu::SubChannelSensor> model;
    RelayedSensor sensor;
};

// The wire expected when the window selects source channel n. PD41 uses SRC_CHANNEL here, where
// the R561 and S147 tests use SUB_CHANNEL.
Wire sw(int n)
{
    return {"SRC_CHANNEL=" + QByteArray::number(n), 0};
}

// The queries expected after the mode reply re-selects a channel: its bounds, then its caption and
// units.
const QList<Wire> limitsAndNames = {
    {"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39}, {"CAPTION=?", 39}, {"UNITS=?", 39}};
const QList<Wire> frequencies = {{"MIN_FREQ=?", 39}, {"MAX_FREQ=?", 39}, {"FREQ=?", 39}};
// The queries that follow the mode re-reads for the channel being set up. TABLE=? sits between the
// bounds and the names.
const QList<Wire> channelQueries = {
    {"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39}, {"TABLE=?", 1}, {"CAPTION=?", 39}, {"UNITS=?", 39}};

TEST(PD41Window, InitTakesTheSensorsCaptionsAndUnits)
{
    PD41Rig rig;
    auto *window = rig.sensor.Get<TfmPD41>();
    ASSERT_NE(window, nullptr);
    QList<Wire> expected = {{"ADC_REF", 39}, {"ADC_DROP", 39}};
    // For n = 0 the expected order is: sw(0), MODE=?, sw(1) with its limits and names, sw(0) with
    // its limits, names and frequencies, then channelQueries. For n = 1 the same pattern runs with
    // the channels swapped.
    for (int n : {0, 1}) {
        expected += QList<Wire>{sw(n), {"MODE=?", 1}};
        // The mode reply re-reads both channels, the channel the combo shows last.
        expected +=
            QList<Wire>{sw(1 - n)} + limitsAndNames + QList<Wire>{sw(n)} + limitsAndNames + frequencies;
        expected += channelQueries;
    }
    EXPECT_EQ(ModelPart(rig.sensor.Take()), expected);

    // Init ends on channel 1, so the combo shows that channel and the balance button stays hidden.
    EXPECT_EQ(window->cbChannel->currentText(), QStringLiteral("Перемещение"));
    EXPECT_FALSE(window->sbBalance->isVisibleTo(window));
    EXPECT_EQ(window->cbView->itemText(0), QStringLiteral("F(X)"));
    EXPECT_EQ(window->cbView->itemText(1), QStringLiteral("F(t);X(t)"));
    EXPECT_EQ(window->cbView->currentIndex(), 0);
    EXPECT_EQ(window->PlotFX->LeftAxis()->Caption(), QStringLiteral("F, Н"));
    EXPECT_EQ(window->PlotF->LeftAxis()->Caption(), QStringLiteral("F, Н"));
    EXPECT_EQ(window->PlotX->LeftAxis()->Caption(), QStringLiteral("X, мм"));
    EXPECT_EQ(window->PlotFX->BottomAxis()->Caption(), QStringLiteral("X, мм"));
    // Axis bounds the window holds after Init with the emulated PD41. A change to the model's
    // limits changes these expectations.
    EXPECT_DOUBLE_EQ(window->XMax, 40);
    EXPECT_DOUBLE_EQ(window->MinY, -500);

    // Choosing the force channel asks its names again and offers the balance.
    window->cbChannel->setCurrentIndex(0);
    window->cbChannelChange();
    // Unlike R561, this channel change sends no MODE=? and so no re-read of both channels. It
    // sends only the switch and the channel's own queries.
    EXPECT_EQ(rig.sensor.Take(), (QList<Wire>{sw(0)} + channelQueries));
    EXPECT_TRUE(window->sbBalance->isVisibleTo(window));
}

TEST(PD41Window, BalanceKeepsTheWindowBusyUntilTheClockRunsOut)
{
    // Declared before the rig, so it is destroyed after the rig and after any window the rig still
    // owns.
    ManualClock clock;
    PD41Rig rig;
    auto *window = rig.sensor.Get<TfmPD41>();
    ASSERT_NE(window, nullptr);
    window->cbChannel->setCurrentIndex(0);
    window->cbChannelChange();
    // Discards the Init and channel-change traffic, so the next check sees only the BALANCE wire.
    rig.sensor.Take();

    window->sbBalance->click();
    EXPECT_EQ(rig.sensor.Take(), (QList<Wire>{{"BALANCE", 0}}));
    EXPECT_EQ(rig.model->Balances(), 1);
    auto busy = [&](int elapsed) {
        SCOPED_TRACE(elapsed);
        EXPECT_TRUE(window->Balancing());
        EXPECT_FALSE(window->cbChannel->isEnabled());
        EXPECT_FALSE(window->sbBalance->isEnabled());
        EXPECT_FALSE(window->acChangeXLimits->isEnabled());
        EXPECT_FALSE(window->IsReady());
    };
    busy(0);
    // The program keeps running: events are processed while the sensor balances.
    QCoreApplication::processEvents();
    // The busy state holds at 2999 and ends at 3000, so the balance lasts exactly 3000 clock
    // units.
    clock.Advance(2999);
    busy(2999);
    clock.Advance(1);
    EXPECT_FALSE(window->Balancing());
    EXPECT_TRUE(window->cbChannel->isEnabled());
    EXPECT_TRUE(window->sbBalance->isEnabled());
    EXPECT_TRUE(window->acChangeXLimits->isEnabled());
    EXPECT_TRUE(window->IsReady());
    // Still one balance: the end of the wait sends no second BALANCE command.
    EXPECT_EQ(rig.model->Balances(), 1);

    window->StartMeasure();
    EXPECT_FALSE(window->sbBalance->isEnabled());
    window->StopMeasure();
    EXPECT_TRUE(window->sbBalance->isEnabled());

    // A window closed while its sensor balances leaves nothing behind to fire.
    window->sbBalance->click();
    // Deletes the window while a balance is pending. Advancing past 3000 afterwards would fire
    // anything left waiting on the clock, so the test passes only if nothing does.
    delete window;
    clock.Advance(3000);
}

TEST(PD41Window, ExportFollowsTheMarkersOrTheChosenPoints)
{
    PD41Rig rig;
    auto *window = rig.sensor.Get<TfmPD41>();
    ASSERT_NE(window, nullptr);
    auto rows = [&] {
        QStringList lines;
        window->GetDataAsText(lines);
        // Joins the export with '|' and turns the locale's decimal separator into '.', so the
        // expectations do not depend on the locale.
        return lines.join(u'|').replace(DecimalSeparator(), u'.');
    };
    const QString header = QStringLiteral("t, с\tF, Н\tX, мм");
    EXPECT_EQ(rows(), header);

    window->edAVG->setText(QStringLiteral("1"));
    // With Period 500000 the rows show times 0.5·i, so point 3 is exported at 1.5.
    window->Period = 500000;
    window->StartMeasure();
    std::vector<double> force, displacement;
    for (int i = 0; i < 10; ++i) {
        force.push_back(10 * i);
        displacement.push_back(0.25 * i);
    }
    window->AddData(force, 0);
    window->AddData(displacement, 1);
    window->StopMeasure();
    // With edAVG at 1, ten values per channel give ten points, not fewer.
    ASSERT_EQ(window->LineF->Count(), 10);
    auto row = [](int i) {
        return QStringLiteral("|%1\t%2\t%3")
            .arg(FormatFloat(QStringLiteral("0.0###"), 0.5 * i, u'.'), QString::number(10 * i),
                 QString::number(0.25 * i));
    };

    // The markers sit at 7 and 3, in the opposite order. The export still runs from point 3
    // through point 7 inclusive.
    window->StaticMarkerF->SetTag(7);
    window->StaticMarkerF->SetVisible(true);
    window->LineMarkerF->SetTag(3);
    window->LineMarkerF->SetVisible(true);
    QString expected = header;
    for (int i = 3; i <= 7; ++i)
        expected += row(i);
    EXPECT_EQ(rows(), expected);

    // Chosen points take precedence over the markers. They are exported in ascending order, so {8,
    // 2, 8} gives rows 2 and 8.
    window->ChosenPoints = {8, 2, 8};
    // A point stored twice is exported once.
    EXPECT_EQ(rows(), header + row(2) + row(8));
}

} // namespace
