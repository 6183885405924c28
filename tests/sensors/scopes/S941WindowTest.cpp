// The two-channel oscilloscope window S941 and its integration variant S961: the Init
// sequence, the set-up after the dialog, the sweeps drawn from channel blocks, readouts
// and export.
#include "measure/CalibratedWindowFixture.h"
#include "platform/NumberFormat.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYLine.h"
#include "platform/plot/XYPlot.h"
#include "sensors/scopes/S961FM.h"
#include "sensors/scopes/ScopeWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <cmath>

namespace
{

using Sent = std::vector<SentCommand>;

// Joins the parts in the order given, for comparing with one recorded sequence.
Sent Concat(std::initializer_list<Sent> parts)
{
    Sent all;
    for (const Sent &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The queries an S941 sends after the framework part, ending with the channel query and a pass at
// both channels with 101 points. Unlike the R541 sequence, no frequency queries follow the
// CHANNELS commands here.
const Sent S941Queries = {
    {"MIN_VALUE0=?", 39},   {"MAX_VALUE0=?", 39},   {"MIN_VALUE1=?", 39},   {"MAX_VALUE1=?", 39},
    {"HISTORY_SIZE=?", 39}, {"START_CHANNEL=?", 1}, {"START_LEVEL=?", 39},  {"DIRECTION=?", 1},
    {"MIN_FREQ=?", 39},     {"MAX_FREQ=?", 39},     {"FREQ=?", 39},         {"PACKET_SIZE=?", 39},
    {"HISTORY_SIZE=?", 39}, {"START_CHANNEL=?", 1}, {"START_LEVEL=?", 39},  {"CHANNELS=?", 1},
    {"CHANNELS=3", 0},      {"PACKET_SIZE=101", 0}, {"START_CHANNEL=N", 0}, {"HISTORY_SIZE=0", 0}};

class S941WindowTest : public ScopeWindowTest
{
};

TEST_F(S941WindowTest, InitEndsWithTheSetUpOfTheDialogsContents)
{
    auto window = Make<TfmS941>("TfmS941", "S941");
    // The dialog's defaults: both channels, period 10, 101 points, no trigger channel and no
    // history.
    const Sent setup = {{"CHANNELS=3", 0},
                        {"FREQ=10", 0},
                        {"PACKET_SIZE=101", 0},
                        {"START_CHANNEL=N", 0},
                        {"HISTORY_SIZE=0", 0}};
    // Init sends the packet query first, then the framework part, the queries, and finally this
    // set-up.
    EXPECT_EQ(host.sent, Concat({{{"PACKET_SIZE=?", 39}}, FrameworkInit(10), S941Queries, setup}));
    // At period 10 the 101 points span 100 × 0.01 ms = 1.0 ms, and codes from 0 draw from s / 4095
    // − 0.5 = −0.5 upward.
    EXPECT_EQ(window->PacketSize, 101);
    EXPECT_DOUBLE_EQ(window->Plot0->BottomAxis()->Max(), 1.0);
    EXPECT_DOUBLE_EQ(window->Plot0->LeftAxis()->Min(), -0.5);
    EXPECT_EQ(window->MinY, -0.5);
}

TEST_F(S941WindowTest, DialogOkSendsTheSetUpAndCancelRestores)
{
    auto window = Make<TfmS941>("TfmS941", "S941");
    // Each case fills the dialog, accepts it and lists the commands expected, the level text
    // afterwards, and the bottom axis maximum in ms.
    struct Case {
        const char *what;
        std::function<void(TfmS941_Params *)> fill;
        Sent sent;
        QString levelText;
        double axisMax;
    };
    // The cases share one window and run in order, so each one starts from the dialog as the one
    // before left it. The third case keeps the second case's start channel and falling edge.
    const Case cases[] = {
        {"both, 1 ms/div, automatic",
         [](TfmS941_Params *p) { p->cbFreq->setCurrentIndex(3); },
         {{"CHANNELS=3", 0},
          {"FREQ=50", 0},
          {"PACKET_SIZE=201", 0},
          {"START_CHANNEL=N", 0},
          {"HISTORY_SIZE=0", 0}},
         "0",
         10},
        {"channel 2, 0.5, waiting, falling, level abc",
         [](TfmS941_Params *p) {
             p->chChannel0->setChecked(false);
             p->cbFreq->setCurrentIndex(2);
             p->cbMode->setCurrentIndex(1);
             p->cbChStartup->setCurrentIndex(1);
             p->cbStartupPos->setCurrentIndex(3);
             p->cbSignalType->setCurrentIndex(1);
             p->cbStartupLevel->setEditText("abc");
         },
         {{"CHANNELS=2", 0},
          {"FREQ=20", 0},
          {"PACKET_SIZE=251", 0},
          {"HISTORY_SIZE=75", 0},
          {"START_CHANNEL=1", 0},
          {"DIRECTION=D", 0},
          {"START_LEVEL=2048", 0}},
         "2048",
         5},
        {"single shot 100 ms/div, both",
         [](TfmS941_Params *p) {
             p->chChannel0->setChecked(true);
             p->chChannel1->setChecked(true);
             p->cbFreq->setCurrentIndex(9);
             p->cbMode->setCurrentIndex(2);
             p->cbStartupPos->setCurrentIndex(0);
             p->cbStartupLevel->setEditText("100");
         },
         {{"CHANNELS=3", 0},
          {"FREQ=1000", 0},
          {"PACKET_SIZE=1001", 0},
          {"HISTORY_SIZE=0", 0},
          {"START_CHANNEL=1", 0},
          {"DIRECTION=D", 0},
          {"START_LEVEL=100", 0}},
         "100",
         1000},
    };
    // The axis maximum is (points − 1) × period / 1000 ms, for example 200 × 50 / 1000 = 10 and
    // 1000 × 1000 / 1000 = 1000.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Take();
        // The answer captures the current case by reference and is set again on each pass.
        ModalAnswers::answer() = [&](QDialog *dialog) {
            c.fill(static_cast<TfmS941_Params *>(dialog));
            return int(QDialog::Accepted);
        };
        window->acToolsDumbProperties->trigger();
        EXPECT_EQ(Take(), c.sent);
        EXPECT_EQ(window->Params->cbStartupLevel->currentText(), c.levelText);
        // An automatic run sends no history, direction or level. Unlike the R541, the level "abc"
        // here is replaced by the default code 2048 instead of being refused.
        EXPECT_DOUBLE_EQ(window->Plot0->BottomAxis()->Max(), c.axisMax);
    }
    // After a waiting run with 75 samples of history at 20 us the lime marker stands at 1.5 ms.
    window->Params->cbFreq->setCurrentIndex(2);
    // Start position index 3 gives 75 samples of history at 20 µs, and channel 2 alone is used.
    window->Params->cbMode->setCurrentIndex(1);
    window->Params->cbStartupPos->setCurrentIndex(3);
    window->Params->chChannel0->setChecked(false);
    window->SetupDevice();
    window->StartMeasure();
    window->StopMeasure();
    EXPECT_TRUE(window->StaticMarker0->Visible());
    EXPECT_DOUBLE_EQ(window->StaticMarker0->Position(), 1.5);

    // Cancel puts the sweep back and sends nothing; a level outside the codes is refused
    // with nothing sent and the dialog as before.
    const int sweep = window->Params->cbFreq->currentIndex();
    // The earlier commands are cleared, so the Take() below sees only what the refused dialog
    // sends.
    Take();
    ModalAnswers::answer() = [](QDialog *dialog) {
        static_cast<TfmS941_Params *>(dialog)->cbFreq->setCurrentIndex(7);
        return int(QDialog::Rejected);
    };
    window->acToolsDumbProperties->trigger();
    // Rejecting the dialog puts the sweep back to the value that was applied.
    EXPECT_EQ(window->Params->cbFreq->currentIndex(), sweep);
    ModalAnswers::answer() = [](QDialog *dialog) {
        auto *p = static_cast<TfmS941_Params *>(dialog);
        p->cbFreq->setCurrentIndex(7);
        p->cbStartupLevel->setEditText("5000");
        return int(QDialog::Accepted);
    };
    window->acToolsDumbProperties->trigger();
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(window->Params->cbFreq->currentIndex(), sweep);
    ASSERT_EQ(RecordedBoxes().size(), 1u);
}

TEST_F(S941WindowTest, DialogShowsTheZeroLineWhereItStands)
{
    auto window = Make<TfmS941>("TfmS941", "S941");
    // The zero-line position is applied only by SetupDevice; index 3 gives 0.2 of the screen.
    window->Params->cbZeroPosition0->setCurrentIndex(3); // "2"
    window->SetupDevice();
    EXPECT_DOUBLE_EQ(window->ZeroLine0->Position(), 0.2);
    // This edit is not applied, so the dialog must open showing the applied index 3.
    window->Params->cbZeroPosition0->setCurrentIndex(5);
    int shown = -1;
    ModalAnswers::answer() = [&](QDialog *dialog) {
        shown = static_cast<TfmS941_Params *>(dialog)->cbZeroPosition0->currentIndex();
        return int(QDialog::Rejected);
    };
    window->acToolsDumbProperties->trigger();
    EXPECT_EQ(shown, 3);
}

TEST_F(S941WindowTest, AcceptedPeriodReplies)
{
    // A period reply counts as accepted when it is "CONNECT: Ok." with or without surrounding
    // spaces, or empty. Any other reply keeps the old Period and shows a box naming the method and
    // command.
    auto window = Make<TfmS941>("TfmS941", "S941");
    const struct {
        const char *reply;
        bool accepted;
    } cases[] = {{"CONNECT: Ok.", true}, {"", true}, {"  CONNECT: Ok. ", true}, {"what", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.reply);
        // The period and the recorded boxes are reset on each pass, so every reply is judged
        // alone.
        window->Period = 10;
        RecordedBoxes().clear();
        host.replies["FREQ=500"] = QString::fromLatin1(c.reply);
        window->SendCommand("FREQ=500", 0);
        EXPECT_EQ(window->Period, c.accepted ? 500 : 10);
        EXPECT_EQ(RecordedBoxes().empty(), c.accepted);
        if (!c.accepted) {
            EXPECT_TRUE(RecordedBoxes()[0].text.startsWith("TfmS941::OnSetFreq:\r\n -> \"FREQ=500\""));
        }
    }
}

TEST_F(S941WindowTest, SweepsAreDrawnWholeFromChannelBlocks)
{
    auto window = Make<TfmS941>("TfmS941", "S941");
    window->StartMeasure();
    // Channel 1 lags: nothing until both hold a sweep; channel 2 blocks are ignored.
    window->ParseData(DecimalBlock(0, CodeSweep(0, 0, 101)));
    // Blocks for a channel number 2 are ignored.
    window->ParseData(DecimalBlock(2, CodeSweep(9, 2, 101)));
    EXPECT_EQ(window->Line0->Count(), 0);
    // Both lines appear at once with all 101 points, only when channel 1's block completes the
    // pair.
    window->ParseData(DecimalBlock(1, CodeSweep(0, 1, 101)));
    ASSERT_EQ(window->Line0->Count(), 101);
    ASSERT_EQ(window->Line1->Count(), 101);
    EXPECT_DOUBLE_EQ(window->Line0->X(100), 1.0);
    // Heights are code / 4095 − 0.5; sample 5 of channel 1 is code 1105.
    EXPECT_DOUBLE_EQ(window->Line1->Y(5), 1105 / 4095.0 - 0.5);
    window->StopMeasure();

    // A zero line at "-5" draws half a screen lower; readout and export stay s/4095 - 0.5.
    window->Params->cbZeroPosition0->setCurrentIndex(10);
    // Index 10 lowers the drawing by half a screen, to code / 4095 − 1.0.
    window->SetupDevice();
    window->StartMeasure();
    window->ParseData(DecimalBlock(0, CodeSweep(1, 0, 101)) + DecimalBlock(1, CodeSweep(1, 1, 101)));
    EXPECT_DOUBLE_EQ(window->Line0->Y(1), 1001 / 4095.0 - 1.0);
    window->StopMeasure();
    QStringList lines;
    window->GetDataAsText(lines);
    // 101 data rows plus the header; row 2 is index 1, at 0.01 ms.
    ASSERT_EQ(lines.size(), 102);
    EXPECT_EQ(lines[0], "t, мс\tКанал1\tКанал2");
    EXPECT_EQ(lines[2], "0.01\t" + FormatFloat("0.###", 1001 / 4095.0 - 0.5) + "\t" +
                            FormatFloat("0.###", 1101 / 4095.0 - 0.5));

    // Single shot, "100" ms/div: the first sweep stays until the next start.
    window->Params->cbMode->setCurrentIndex(2);
    // Index 9 is 1 ms per point with 1001 points per sweep.
    window->Params->cbFreq->setCurrentIndex(9);
    window->SetupDevice();
    window->StartMeasure();
    window->ParseData(DecimalBlock(0, CodeSweep(1, 0, 1001)) + DecimalBlock(1, CodeSweep(1, 1, 1001)));
    window->ParseData(DecimalBlock(0, CodeSweep(2, 0, 1001)) + DecimalBlock(1, CodeSweep(2, 1, 1001)));
    // The second sweep is ignored, so channel 2 still shows the first sweep's code 1 at index 0.
    EXPECT_DOUBLE_EQ(window->Line1->Y(0), 1 / 4095.0 - 0.5);
    EXPECT_EQ(window->Line0->Count(), 1001);
}

TEST_F(S941WindowTest, ExportWithOnlyTheSecondChannel)
{
    auto window = Make<TfmS941>("TfmS941", "S941");
    window->Params->chChannel0->setChecked(false);
    window->SetupDevice();
    window->StartMeasure();
    // With channel 1 off, only channel 1's block, the second channel, is sent.
    window->ParseData(DecimalBlock(1, CodeSweep(0, 1, 101)));
    window->StopMeasure();
    QStringList lines;
    window->GetDataAsText(lines);
    ASSERT_EQ(lines.size(), 102);
    // Row 3 is index 2, at 0.02 ms; the first channel's column is left empty between the two tabs.
    EXPECT_EQ(lines[3], "0.02\t\t" + FormatFloat("0.###", 1102 / 4095.0 - 0.5));
}

TEST_F(S941WindowTest, ReadoutOfBothChannels)
{
    auto window = Make<TfmS941>("TfmS941", "S941");
    window->StartMeasure();
    window->ParseData(DecimalBlock(0, CodeSweep(0, 0, 101)) + DecimalBlock(1, CodeSweep(0, 1, 101)));
    window->StopMeasure();
    QCoreApplication::processEvents();
    // 0.5 ms at 0.01 ms per point is index 50, giving codes 1050 and 1150.
    const int px = int(std::lround(window->Plot0->BottomAxis()->ValueToPixel(0.5)));
    window->Plot0MouseUp(Qt::LeftButton, px, 100);
    EXPECT_EQ(window->LineMarker0->Tag(), 50);
    EXPECT_EQ(window->lbData->text(), "t, мс = 0.5\r\nКанал1 = " + FormatFloat("0.###", 1050 / 4095.0 - 0.5) +
                                          "\r\nКанал2 = " + FormatFloat("0.###", 1150 / 4095.0 - 0.5));
    // The status line shows the same values on one line, separated by a tab.
    EXPECT_EQ(window->StatusText(), "Канал1 = " + FormatFloat("0.###", 1050 / 4095.0 - 0.5) +
                                        "\tКанал2 = " + FormatFloat("0.###", 1150 / 4095.0 - 0.5));
}

TEST_F(S941WindowTest, IntegrationModeOfTheS961)
{
    auto window = Make<TfmS961>("TfmS961", "S961");
    // Clears Init's commands, so only the mode switch is checked.
    Take();
    window->sbLevel->setChecked(true);
    // Turning integration on sends LEVEL=1 and reads the limits and period again. It sets the axes
    // to 20–110 in height and 20 in width, and hides the zero line and the properties action.
    window->sbLevelClick();
    EXPECT_EQ(Take(), (Sent{{"LEVEL=1", 0}, {"MIN_FREQ=?", 39}, {"MAX_FREQ=?", 39}, {"FREQ=?", 39}}));
    EXPECT_DOUBLE_EQ(window->Plot0->LeftAxis()->Min(), 20);
    EXPECT_DOUBLE_EQ(window->Plot0->LeftAxis()->Max(), 110);
    EXPECT_DOUBLE_EQ(window->Plot0->BottomAxis()->Max(), 20);
    EXPECT_FALSE(window->ZeroLine0->Visible());
    EXPECT_FALSE(window->acToolsDumbProperties->isVisible());

    // Each channel averages its own values: 2 per point.
    window->edAVG->setText("2");
    // Starting a run keeps the integration axes instead of resetting them to the packet range.
    window->StartMeasure();
    EXPECT_DOUBLE_EQ(window->Plot0->LeftAxis()->Min(), 20); // kept, not -0.5
    // Blocks of both channels may interleave across ParseData calls, and each channel averages its
    // own values in pairs. Channel 0 gets 30, 40, 50, 70, giving 35 and 60; channel 1 gets 90,
    // 100, 80, 60, giving 95 and 70.
    window->ParseData(DecimalBlock(0, {30, 40}) + DecimalBlock(1, {90, 100}) + DecimalBlock(0, {50}));
    window->ParseData(DecimalBlock(1, {80}) + DecimalBlock(0, {70}) + DecimalBlock(1, {60}));
    window->StopMeasure();
    EXPECT_EQ(window->Line0->YValues(), (std::vector<double>{35, 60}));
    EXPECT_EQ(window->Line1->YValues(), (std::vector<double>{95, 70}));
    EXPECT_DOUBLE_EQ(window->Line0->X(1), 3 * 10e-6);

    // Back to packets: the axes, zero lines and the set-up again; 1024 x 10 us cut to 10 ms.
    window->PacketSize = 1024;
    // The period is set along with the packet size, for the 10 ms cut described above.
    window->Period = 10;
    window->sbLevel->setChecked(false);
    Take();
    window->sbLevelClick();
    const Sent sent = Take();
    ASSERT_GE(sent.size(), 5u);
    // After LEVEL=0 come the three limit and period queries, so CHANNELS=3 is the fifth command.
    EXPECT_EQ(sent[0], (SentCommand{"LEVEL=0", 0}));
    EXPECT_EQ(sent[4], (SentCommand{"CHANNELS=3", 0}));
    EXPECT_TRUE(window->ZeroLine0->Visible());
    EXPECT_TRUE(window->acToolsDumbProperties->isVisible());
    EXPECT_DOUBLE_EQ(window->Plot0->LeftAxis()->Min(), -0.5);

    // LEVEL replies: a byte or a digit; anything else warns and keeps the mode.
    const struct {
        // Each reply is judged after the previous one, so "x" leaves the button up as the zero
        // byte set it.
        QString reply;
        bool down;
        bool warned;
    } replies[] = {{QString(QChar(1)), true, false},
                   {"0", false, false},
                   {"1", true, false},
                   {QString(QChar(0)), false, false},
                   {"x", false, true}};
    for (const auto &r : replies) {
        RecordedBoxes().clear();
        host.replies["LEVEL=?"] = r.reply;
        window->SendCommand("LEVEL=?", 1);
        EXPECT_EQ(window->sbLevel->isChecked(), r.down);
        EXPECT_EQ(!RecordedBoxes().empty(), r.warned);
    }
    // The first warning box, the only one recorded for the last reply, is the unknown-reply
    // warning.
    EXPECT_EQ(RecordedBoxes()[0].text, "Unknown LEVEL response.");
    EXPECT_EQ(RecordedBoxes()[0].caption, "Warning");
}

TEST_F(S941WindowTest, IntegrationMeansOfBothChannelsFollowTheMeasurementModes)
{
    TestModes modes;
    // Integration with one value per point, so each complete pair of values can become a point.
    auto window = Make<TfmS961>("TfmS961", "S961");
    window->sbLevel->setChecked(true);
    window->sbLevelClick();
    window->edAVG->setText("1");
    using Points = std::vector<std::pair<double, double>>;
    auto points = [](const XYLine *line) {
        Points p;
        for (int i = 0; i < line->Count(); ++i)
            p.emplace_back(line->X(i), line->Y(i));
        return p;
    };

    // Typed abscissa: one stored point reaches both lines, at the abscissa it was stored at.
    modes.mode = MeasureMode::TypedAbscissa;
    // Without a pending store, values only update the live values and no point is kept.
    window->StartMeasure();
    window->ParseData(DecimalBlock(0, {30}) + DecimalBlock(1, {90}));
    EXPECT_EQ(window->Line0->Count() + window->Line1->Count(), 0);
    modes.pending = true;
    modes.abscissa = 4;
    // After the store request, the next value of each channel, 40 and 100, is stored once at
    // abscissa 4. The later 50 and 60 add no points.
    window->ParseData(DecimalBlock(0, {40}) + DecimalBlock(1, {100}) + DecimalBlock(0, {50}));
    window->ParseData(DecimalBlock(1, {60}));
    EXPECT_EQ(points(window->Line0), (Points{{4, 40}}));
    EXPECT_EQ(points(window->Line1), (Points{{4, 100}}));
    window->StopMeasure();

    // By press: each line's last point follows its live value until the next store.
    modes.mode = MeasureMode::ByPress;
    // In this mode a live point exists from the start at abscissa 1 and takes each new value.
    modes.abscissa = 1;
    window->StartMeasure();
    window->ParseData(DecimalBlock(0, {30, 31}) + DecimalBlock(1, {90, 91}));
    modes.pending = true;
    modes.abscissa = 2;
    window->ParseData(DecimalBlock(0, {32}) + DecimalBlock(1, {92, 93}));
    EXPECT_EQ(points(window->Line0), (Points{{1, 31}, {2, 32}}));
    // Channel 0 stores 32 at abscissa 2 and keeps 31 on the first point. Channel 1's new point
    // moves on from 92 to 93.
    EXPECT_EQ(points(window->Line1), (Points{{1, 91}, {2, 93}}));
}

TEST_F(S941WindowTest, WorkParametersOutsideTheirListsKeepTheDefault)
{
    // Sweep index 12 and start channel 5 are outside their lists, so both stay at index 0. Mode 1,
    // level 100 and Channel1=0 are applied.
    auto window = Make<TfmS941>("TfmS941", "S941");
    tMySensor sensor;
    sensor.Name = "S941";
    sensor.Params =
        tNameValueList({"TimePerCell=12", "StartChannel=5", "Mode=1", "StartLevel=100", "Channel1=0"});
    Take();
    window->InitExperiment(sensor);
    EXPECT_EQ(window->Params->cbFreq->currentIndex(), 0);
    EXPECT_EQ(window->Params->cbChStartup->currentIndex(), 0);
    const Sent sent = Take();
    // Only the last seven commands are compared: the set-up that follows the record being read.
    const Sent tail(sent.end() - 7, sent.end());
    // Channel1=0 leaves the mask at 1, and waiting mode adds history, start channel, direction and
    // the level 100 sent as a code.
    EXPECT_EQ(tail, (Sent{{"CHANNELS=1", 0},
                          {"FREQ=10", 0},
                          {"PACKET_SIZE=101", 0},
                          {"HISTORY_SIZE=0", 0},
                          {"START_CHANNEL=0", 0},
                          {"DIRECTION=U", 0},
                          {"START_LEVEL=100", 0}}));
}

} // namespace
