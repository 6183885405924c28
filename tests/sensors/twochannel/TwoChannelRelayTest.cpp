// The two-channel windows against an emulated two-channel sensor through the program's
// relay: the commands of Init and of a channel change, where the range replies go, and the
// readiness query.
#include "sensors/RelayedSensor.h"

#include "emulator/sensors/twochannel/TwoChannelModels.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "sensors/twochannel/V627FM.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>

namespace
{

// Builds a RelayedSensor on an emulated two-channel model and checks what the windows send and
// show. Take hands back the wires sent so far, so a test drains Init before it checks a later
// action. limitsOf gives the block of wires that re-reads both channels' limits after a mode
// reply. The tests cover Init, channel and mode changes, the readiness query, the zero button of
// one model, the pairing of the two streams with its export, and a refused start.
struct TwoChannelRig {
    explicit TwoChannelRig(const QByteArray &code)
        : model(emu::MakeTwoChannelSensor(code)),
          sensor(code, nullptr, {}, "EMUHUB",
                 [this](emu::SensorEmulator &engine) { engine.SetSensorModel(0, model->Model()); })
    {
    }
    // The sensor's setup lambda calls model->Model(), and members are built in declaration order,
    // so model has to stay declared above sensor.
    std::shared_ptr<emu::TwoChannelSensor> model;
    RelayedSensor sensor;
};

// Selects `first`, reads its value limits, selects `second`, reads its value limits, then reads
// the frequency limits and the frequency. For example, limitsOf(1, 0) ends with channel 0
// selected.
QList<Wire> limitsOf(int first, int second)
{
    const auto sw = [](int n) { return Wire{"SRC_CHANNEL=" + QByteArray::number(n), 0}; };
    return {sw(first),           {"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39}, sw(second),    {"MIN_VALUE=?", 39},
            {"MAX_VALUE=?", 39}, {"MIN_FREQ=?", 39},  {"MAX_FREQ=?", 39},  {"FREQ=?", 39}};
}

TEST(TwoChannelRelay, InitReadsBothChannelsAndEndsOnChannelOne)
{
    TwoChannelRig rig("V667");
    auto *window = rig.sensor.Get<TfmV627>();
    ASSERT_NE(window, nullptr);
    // Init asks for ADC_REF and ADC_DROP, selects channel 0 and asks its mode; the mode reply then
    // brings in the limits block.
    QList<Wire> expected = {{"ADC_REF", 39}, {"ADC_DROP", 39}, {"SRC_CHANNEL=0", 0}, {"MODE=?", 1}};
    // The mode reply re-reads both channels' limits, the shown channel last.
    expected += limitsOf(1, 0);
    // Channel 0's own limits and table follow, then the same sequence for channel 1, so Init
    // leaves channel 1 selected.
    expected += QList<Wire>{
        {"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39}, {"TABLE=?", 1}, {"SRC_CHANNEL=1", 0}, {"MODE=?", 1}};
    expected += limitsOf(0, 1);
    expected += QList<Wire>{{"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39}, {"TABLE=?", 1}};
    EXPECT_EQ(ModelPart(rig.sensor.Take()), expected);
    EXPECT_EQ(rig.model->Channel(), 1);
    EXPECT_EQ(window->Channel, 1);
    EXPECT_EQ(window->cbChannel->currentIndex(), 1);
    EXPECT_EQ(window->cbInterpol->currentIndex(), TfmDatCMeasureMDI::Spline);
    EXPECT_EQ(window->cbInterpol->count(), 3);

    // Volume limits went to the F axes, temperature limits to the X axes; the time page
    // stays shown although the limits are applied on the F(X) page.
    EXPECT_DOUBLE_EQ(window->MinY, 0);
    // The volume range 0..250 lands on MinY/MaxY, and the temperature range −20..110 lands on
    // XMin/XMax and on the F(X) bottom axis.
    EXPECT_DOUBLE_EQ(window->MaxY, 250);
    EXPECT_DOUBLE_EQ(window->XMin, -20);
    EXPECT_DOUBLE_EQ(window->XMax, 110);
    EXPECT_DOUBLE_EQ(window->PlotFX->BottomAxis()->Min(), -20);
    EXPECT_DOUBLE_EQ(window->PlotFX->BottomAxis()->Max(), 110);
    EXPECT_DOUBLE_EQ(window->PlotX->LeftAxis()->Max(), 110);
    EXPECT_DOUBLE_EQ(window->PlotF->LeftAxis()->Max(), 250);
    EXPECT_DOUBLE_EQ(window->PlotF->BottomAxis()->Min(), window->MinX);
    EXPECT_DOUBLE_EQ(window->PlotF->BottomAxis()->Max(), window->MaxX);
    EXPECT_EQ(window->nb->currentIndex(), 1);
    EXPECT_TRUE(window->sbZero->isVisibleTo(window));
}

TEST(TwoChannelRelay, ChannelChangeAndModeChangeRereadTheLimits)
{
    TwoChannelRig rig("V667");
    auto *window = rig.sensor.Get<TfmV627>();
    ASSERT_NE(window, nullptr);
    rig.sensor.Take();
    // Setting the index alone is not taken as the change here; the handler is called explicitly,
    // as in the other tests.
    window->cbChannel->setCurrentIndex(0);
    window->cbChannelChange();
    EXPECT_EQ(rig.sensor.Take(),
              (QList<Wire>{{"SRC_CHANNEL=0", 0}, {"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39}, {"TABLE=?", 1}}));
    EXPECT_EQ(window->Channel, 0);

    window->cbInterpol->setCurrentIndex(TfmDatCMeasureMDI::Spline);
    window->cbInterpolChange();
    // A mode change sends only MODE=S and then re-reads the limits, ending on channel 0, which is
    // the channel now shown.
    QList<Wire> expected = {{"MODE=S", 0}};
    expected += limitsOf(1, 0);
    EXPECT_EQ(rig.sensor.Take(), expected);
    EXPECT_EQ(rig.model->Record(0).mode, "S");
    EXPECT_EQ(window->cbInterpol->currentIndex(), TfmDatCMeasureMDI::Spline);
    EXPECT_EQ(window->Channel, 0);
}

TEST(TwoChannelRelay, ReadinessIsOneAnswerAndNoAnswerIsNotReady)
{
    const struct {
        QByteArray ready;
        bool expected;
    } cases[] = {{"Y", true}, {"N", false}, {"", false}};
    TwoChannelRig rig("V621");
    auto *window = rig.sensor.Get<TfmV627>();
    ASSERT_NE(window, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.ready.constData());
        rig.model->Ready = c.ready;
        // Draining first makes value(0) the first wire of this query. QList::value returns a
        // default Wire when the list is empty, so a missing query fails the comparison rather than
        // reading out of range.
        rig.sensor.Take();
        EXPECT_EQ(window->IsReady(), c.expected);
        EXPECT_EQ(rig.sensor.Take().value(0).command, "READY=?");
    }
}

TEST(TwoChannelRelay, ModelV627HasNoZeroButton)
{
    TwoChannelRig rig("V627");
    auto *window = rig.sensor.Get<TfmV627>();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->sbZero->isVisibleTo(window));
}

} // namespace

namespace
{

TEST(TwoChannelRelay, PairsTheStreamsIntoThreeLinesAndExportsThem)
{
    TwoChannelRig rig("V667");
    auto *window = rig.sensor.Get<TfmV627>();
    ASSERT_NE(window, nullptr);
    window->edAVG->setText(QStringLiteral("2"));
    window->Period = 250000; // a quarter second: a point every half second
    window->sbZero->setChecked(true);
    window->StartMeasure();
    // Channel 1 lags two blocks behind; the volumes lose the first one (12.5).
    window->AddData({12.5, 12.5}, 0);
    window->AddData({14.5, 14.5, 16, 17}, 0);
    // No point exists until channel 1 delivers its first block; channel 0's blocks wait for it.
    EXPECT_EQ(window->LineF->Count(), 0);
    window->AddData({20, 21, 22}, 1);
    window->AddData({23, 24.5, 25.5}, 1);
    window->StopMeasure();
    ASSERT_EQ(window->LineFX->Count(), 3);
    QStringList lines;
    window->GetDataAsText(lines);
    EXPECT_EQ(lines.join(u'|'), QStringLiteral("t, с\tV, мл\tT,  °C|"
                                               "0.0\t0\t20.5|"
                                               "0.5\t2\t22.5|"
                                               "1.0\t4\t25.0")
                                    .replace(u'.', DecimalSeparator()));
    // All three channel-0 blocks were paired, so none is left waiting.
    EXPECT_EQ(window->Pairing().Waiting(0), 0u);
}

TEST(TwoChannelRelay, AveragingCountBelowOneRefusesTheStart)
{
    TwoChannelRig rig("V667");
    auto *window = rig.sensor.Get<TfmV627>();
    ASSERT_NE(window, nullptr);
    window->edAVG->setText(QStringLiteral("0"));
    // An averaging count of 0 must make StartMeasure throw instead of starting.
    EXPECT_ANY_THROW(window->StartMeasure());
}

} // namespace
