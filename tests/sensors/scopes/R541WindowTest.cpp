// The voltage oscilloscope window of the R541 family: Init for two-input and one-input
// models, the set-up, sweeps in plot heights, the indicator, readouts in volts, the export
// and the point transfers.
#include "measure/DataExport.h"
#include "platform/IniFile.h"
#include "platform/NumberFormat.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYLine.h"
#include "platform/plot/XYPlot.h"
#include "sensors/scopes/F347FM.h"
#include "sensors/scopes/R541FM.h"
#include "sensors/scopes/S947V2FM.h"
#include "sensors/scopes/S961FM.h"
#include "sensors/scopes/ScopeConversions.h"
#include "sensors/scopes/ScopeWindowFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <cmath>

namespace
{

using Sent = std::vector<SentCommand>;

// Copies every command of more onto the end of to, keeping their order, so expected sequences can
// be built up step by step.
void Append(Sent &to, const Sent &more)
{
    to.insert(to.end(), more.begin(), more.end());
}

// Every "CHANNELS" command is followed by fresh sampling limits and period.
Sent Channels(const char *command)
{
    // The first entry's number is 1 when the command is a query ending in '?' and 0 for a setting;
    // for example, "CHANNELS=?" gives 1 and "CHANNELS=3" gives 0. The three queries after it
    // always carry 39.
    return {{QString::fromLatin1(command), QString::fromLatin1(command).endsWith('?') ? 1 : 0},
            {"MIN_FREQ=?", 39},
            {"MAX_FREQ=?", 39},
            {"FREQ=?", 39}};
}

// Builds the whole command sequence a new window of either kind is expected to send. First come
// the gain and packet queries, the framework part, then the limit, trigger and channel queries.
// Next come a CHANNELS query and the passes that set the channel count, ending with the set-up
// that the dialog's defaults produce.
Sent R541Init(bool oneInput)
{
    Sent s = {{"GAIN0=?", 1}, {"GAIN1=?", 1}, {"PACKET_SIZE=?", 39}};
    Append(s, FrameworkInit(10));
    Append(s, {{"MIN_VALUE0=?", 39},
               {"MAX_VALUE0=?", 39},
               {"MIN_VALUE1=?", 39},
               {"MAX_VALUE1=?", 39},
               {"HISTORY_SIZE=?", 39},
               {"START_CHANNEL=?", 1},
               {"START_LEVEL=?", 39},
               {"DIRECTION=?", 1},
               {"MIN_FREQ=?", 39},
               {"MAX_FREQ=?", 39},
               {"FREQ=?", 39},
               {"CHANNEL0=?", 1},
               {"CHANNEL1=?", 1},
               {"PACKET_SIZE=?", 39},
               {"HISTORY_SIZE=?", 39},
               {"START_CHANNEL=?", 1},
               {"START_LEVEL=?", 39}});
    // The channel-count query, with the sampling limits and period read again after it.
    Append(s, Channels("CHANNELS=?"));
    // Only one-input models get an extra pass at one channel, with a 250-point packet, trigger
    // channel 0 and level 2048.
    if (oneInput) {
        Append(s, Channels("CHANNELS=1"));
        Append(
            s,
            {{"HISTORY_SIZE=0", 0}, {"START_CHANNEL=0", 0}, {"START_LEVEL=2048", 0}, {"PACKET_SIZE=250", 0}});
    }
    // Both kinds then pass through both channels with a 101-point packet and history 0.
    Append(s, Channels("CHANNELS=3"));
    Append(s, {{"PACKET_SIZE=101", 0}, {"START_CHANNEL=N", 0}, {"HISTORY_SIZE=0", 0}});
    // The final set-up keeps both channels only on two-input models; CHANNELS works as a bit mask,
    // 1 for the first input and 3 for both.
    Append(s, Channels(oneInput ? "CHANNELS=1" : "CHANNELS=3"));
    // The dialog's defaults: period 10, 101 points and both gains at 2.
    Append(s, {{"FREQ=10", 0},
               {"PACKET_SIZE=101", 0},
               {"CHANNEL0=D", 0},
               {"CHANNEL1=D", 0},
               {"GAIN0=2", 0},
               {"GAIN1=2", 0},
               {"START_CHANNEL=N", 0},
               {"HISTORY_SIZE=0", 0}});
    return s;
}

class R541WindowTest : public ScopeWindowTest
{
protected:
    // Creates the window through the fixture's Make, using the class name "TfmR541" and the model
    // text, which defaults to R541.
    std::unique_ptr<TfmR541> MakeR541(const char *model = "R541") { return Make<TfmR541>("TfmR541", model); }
    // Converts a time on the bottom axis to the nearest whole pixel, so a test can click at a
    // chosen time.
    int XPixel(TfmR541 &w, double x) { return int(std::lround(w.Plot0->BottomAxis()->ValueToPixel(x))); }
};

TEST_F(R541WindowTest, InitOfTwoInputAndOneInputModels)
{
    // The models are checked in turn on one fixture, so the sent record must be emptied before
    // each one.
    for (const char *model : {"R541", "F341", "F541", "F547", "R547"}) {
        SCOPED_TRACE(model);
        Take();
        // Of these names, only F547 and R547 end in "47" and are treated as one-input.
        const bool oneInput = QByteArray(model).endsWith("47");
        auto window = MakeR541(model);
        // host.sent holds only this model's Init, because Take() emptied it just before.
        EXPECT_EQ(host.sent, R541Init(oneInput));
        // One-input models disable the second input's box, offer one start channel instead of two
        // and leave the second trace inactive.
        EXPECT_EQ(window->Params->chChannel1->isEnabled(), !oneInput);
        EXPECT_EQ(window->Params->cbChStartup->count(), oneInput ? 1 : 2);
        EXPECT_EQ(window->Line1->Active(), !oneInput);
        if (oneInput) {
            // A work cannot switch the missing input on.
            tMySensor sensor;
            // A work record asking for Channel1=1 must still leave the second input off.
            sensor.Name = model;
            sensor.Params = tNameValueList({"Channel1=1"});
            window->InitExperiment(sensor);
            EXPECT_FALSE(window->Params->chChannel1->isChecked());
            EXPECT_FALSE(window->Line1->Active());
        }
    }
}

TEST_F(R541WindowTest, OneChannelWaitingSetUpAndTheTriggerMarker)
{
    auto window = MakeR541();
    Take();
    // The answer runs in place of the modal properties dialog, edits it and accepts it.
    ModalAnswers::answer() = [](QDialog *dialog) {
        auto *p = static_cast<TfmR541_Params *>(dialog);
        p->chChannel1->setChecked(false);
        // Sweep index 2 gives FREQ=20 and a 251-point packet, and start position index 3 gives 75
        // samples of history.
        p->cbFreq->setCurrentIndex(2);
        p->cbMode->setCurrentIndex(1);
        p->cbStartupPos->setCurrentIndex(3);
        p->cbStartupLevel->setEditText("0.5");
        return int(QDialog::Accepted);
    };
    window->acToolsDumbProperties->trigger();
    // With the second input unchecked, the mask is 1, and the CHANNELS command again brings the
    // limit and period queries.
    Sent expected = Channels("CHANNELS=1");
    Append(expected, {{"FREQ=20", 0},
                      {"PACKET_SIZE=251", 0},
                      {"CHANNEL0=D", 0},
                      {"CHANNEL1=D", 0},
                      {"GAIN0=2", 0},
                      {"GAIN1=2", 0},
                      {"HISTORY_SIZE=75", 0},
                      {"START_CHANNEL=0", 0},
                      {"DIRECTION=U", 0},
                      {"START_LEVEL=2252", 0}});
    // The level "0.5" is sent as code 2252. This fits 2047.5 + 0.5 × 409.5 = 2252.25, taken down
    // to a whole code.
    EXPECT_EQ(Take(), expected);
    // The level box keeps the text in volts as typed, not the code sent.
    EXPECT_EQ(window->Params->cbStartupLevel->currentText(), "0.5");
    window->StartMeasure();
    window->StopMeasure();
    // After a run the trigger marker stands at 75 × 0.02 ms = 1.5 ms, and its tag holds the sample
    // index 75.
    EXPECT_DOUBLE_EQ(window->StaticMarker0->Position(), 1.5);
    EXPECT_EQ(window->StaticMarker0->Tag(), 75);

    // A level that is no number: refused, nothing sent, the dialog as it was.
    ModalAnswers::answer() = [](QDialog *dialog) {
        // A new sweep index together with a non-numeric level; the sweep must not be applied
        // either.
        auto *p = static_cast<TfmR541_Params *>(dialog);
        p->cbFreq->setCurrentIndex(5);
        p->cbStartupLevel->setEditText("abc");
        return int(QDialog::Accepted);
    };
    window->acToolsDumbProperties->trigger();
    EXPECT_TRUE(Take().empty());
    // The dialog's sweep stays at index 2 from the accepted set-up, not the 5 chosen here.
    EXPECT_EQ(window->Params->cbFreq->currentIndex(), 2);
    EXPECT_EQ(window->Params->cbStartupLevel->currentText(), "0.5");
    // Exactly one warning box is shown for the refused level.
    ASSERT_EQ(RecordedBoxes().size(), 1u);
    EXPECT_EQ(RecordedBoxes()[0].text, "Введите вещественное число.");
}

TEST_F(R541WindowTest, ChannelsReplyTicksTheRawBoxesAndTraces)
{
    auto window = MakeR541();
    // Reply "2" is the mask with only the second input set, so only the second raw box and trace
    // turn on.
    host.replies["CHANNELS=?"] = "2";
    Take();
    window->SendCommand("CHANNELS=?", 1);
    // A query of CHANNELS also refreshes the sampling limits and period.
    EXPECT_EQ(Take(), Channels("CHANNELS=?"));
    EXPECT_TRUE(window->RawParams->chChannel1->isChecked());
    EXPECT_FALSE(window->RawParams->chChannel0->isChecked());
    EXPECT_FALSE(window->Line0->Active());
    EXPECT_TRUE(window->Line1->Active());
    // Raw replies: gain codes select their items, the start level reads in volts.
    host.replies["GAIN0=?"] = "1";
    // Start channel 0 is needed before the level reply, since the level is converted for the
    // trigger channel.
    host.replies["START_CHANNEL=?"] = "0";
    host.replies["START_LEVEL=?"] = "3000";
    window->SendCommand("GAIN0=?", 1);
    window->SendCommand("START_CHANNEL=?", 1);
    window->SendCommand("START_LEVEL=?", 39);
    EXPECT_EQ(window->RawParams->cbGain0->currentIndex(), 1);
    // The raw level label shows the code in volts with four decimals, through CodeToVolts with
    // range 25.
    EXPECT_EQ(window->RawParams->lbeStartLevel->text(), FormatFloat("0.0000", CodeToVolts(25, 3000)));
}

TEST_F(R541WindowTest, SweepsInPlotHeightsWithTheDropOutFilterOnASingleTrace)
{
    auto window = MakeR541();
    // Samples 49 to 51 make a one-sample dip of 10 between two values of 2000, and the last sample
    // is also set to 10.
    std::vector<double> sweep0 = CodeSweep(0, 0, 101), sweep1 = CodeSweep(0, 1, 101);
    sweep0[49] = 2000, sweep0[50] = 10, sweep0[51] = 2000;
    sweep0[100] = 10;
    // Two traces: drawn as sent.
    window->StartMeasure();
    // With both traces on, no filtering happens and sample 50 keeps its raw value 10.
    window->ParseData(DecimalBlock(0, sweep0) + DecimalBlock(1, sweep1));
    EXPECT_DOUBLE_EQ(window->Line0->Y(50), 10);
    window->StopMeasure();
    // One trace: the lone drop-out is mended, the last sample stays.
    window->Params->chChannel1->setChecked(false);
    // The single-trace set-up also moves the first gain to index 0 before it is applied.
    window->Params->cbGain0->setCurrentIndex(0);
    window->SetupDevice();
    window->StartMeasure();
    sweep0[0] = 3000;
    window->ParseData(DecimalBlock(0, sweep0));
    // The dip at 50 is replaced by its neighbours' value 2000, drawn in plot heights about the
    // zero code 2048.
    EXPECT_DOUBLE_EQ(window->Line0->Y(50), CodeToPlotHeight(0, 2048, 2000));
    // The last sample has no right neighbour, so its 10 is kept.
    EXPECT_DOUBLE_EQ(window->Line0->Y(100), CodeToPlotHeight(0, 2048, 10));
    // The first sample, set to 3000, is checked against its plot height to four decimals.
    EXPECT_NEAR(window->Line0->Y(0), 3095.0977, 1e-4);
    window->StopMeasure();
}

TEST_F(R541WindowTest, DigitalIndicatorShowsTheMeanOfEachSweep)
{
    auto window = MakeR541();
    Take();
    // View index 1 is the digital indicator. Choosing it stops triggering and resends the channel
    // modes, without a new CHANNELS pass.
    window->cbView->setCurrentIndex(1);
    window->cbViewChange();
    EXPECT_EQ(Take(), (Sent{{"START_CHANNEL=N", 0}, {"CHANNEL0=D", 0}, {"CHANNEL1=D", 0}}));
    EXPECT_TRUE(window->Plot0->isHidden());
    EXPECT_TRUE(window->lbeCh0->isVisible());
    window->StartMeasure();
    // Constant sweeps make each mean equal to the constant code.
    window->ParseData(DecimalBlock(0, std::vector<double>(101, 3000)) +
                      DecimalBlock(1, std::vector<double>(101, 2048)));
    EXPECT_EQ(window->lbeCh0->text(), FormatFloat("0.###", CodeToVolts(5, 3000)));
    // This fits a 409.5-codes-per-volt scale centred at 2047.5: (3000 − 2047.5) / 409.5 ≈ 2.326,
    // and for 2048, 0.5 / 409.5 ≈ 0.001.
    EXPECT_EQ(window->lbeCh0->text(), "2.326");
    EXPECT_EQ(window->lbeCh1->text(), "0.001");
    window->StopMeasure();
    // Going back to index 0 shows the plot again and hides the indicator labels.
    window->cbView->setCurrentIndex(0);
    window->cbViewChange();
    EXPECT_FALSE(window->Plot0->isHidden());
    EXPECT_FALSE(window->lbeCh0->isVisible());
}

TEST_F(R541WindowTest, ReadoutsInVolts)
{
    auto window = MakeR541();
    // The same waiting set-up as above: 20 µs per point, 75 points of history, one input, 251
    // points per sweep.
    window->Params->cbFreq->setCurrentIndex(2);
    window->Params->cbMode->setCurrentIndex(1);
    window->Params->cbStartupPos->setCurrentIndex(3);
    window->Params->chChannel1->setChecked(false);
    window->SetupDevice();
    window->StartMeasure();
    window->ParseData(DecimalBlock(0, CodeSweep(0, 0, 251)));
    // During the run the reference is hidden: the time counts from the trigger.
    window->Plot0MouseUp(Qt::LeftButton, XPixel(*window, 2.0), 100);
    // Plot time 2.0 ms reads as 2.0 − 1.5 = 0.5 ms from the trigger. Only the prefix is checked
    // while the run is going.
    EXPECT_TRUE(window->lbData->text().startsWith("t, мс = 0.5\r\nU1, B = "))
        << window->lbData->text().toStdString();
    window->StopMeasure();
    window->Plot0MouseUp(Qt::LeftButton, XPixel(*window, 2.0), 100);
    // Once stopped, the full readout gives the sample at index 2.0 / 0.02 = 100, whose code is
    // 1000 + 100 = 1100.
    EXPECT_EQ(window->lbData->text(), "t, мс = 0.5\r\nU1, B = " + FormatFloat("0.###", CodeToVolts(5, 1100)));

    // Level markers on +-5 V: a difference of 409.5 codes is 1 V whatever the zero line.
    window->sbMarker->setChecked(true);
    // Maps a code on the left axis to the nearest pixel, for clicks on the level markers.
    auto yPixel = [&](double y) { return int(std::lround(window->Plot0->LeftAxis()->ValueToPixel(y))); };
    window->Plot0MouseUp(Qt::RightButton, 10, yPixel(2048));
    // The static marker is set to 2048 exactly, because a pixel click lands only near a code.
    window->hStaticMarker0->SetPosition(2048);
    window->Plot0MouseUp(Qt::LeftButton, 10, yPixel(2457.5));
    // The moving marker's position is read back, since the click rounds to a pixel.
    const double fuchsia = window->hLineMarker0->Position();
    EXPECT_EQ(window->lbData->text(),
              " dU, B = " + FormatFloat("0.###", window->Volts(1, fuchsia) - window->Volts(1, 2048)));
    EXPECT_NEAR(window->Volts(1, 2457.5) - window->Volts(1, 2048), 1, 1e-12);
}

TEST_F(R541WindowTest, ExportIsByteForByteAndMarkerTagsAreClamped)
{
    auto window = MakeR541();
    window->Params->cbFreq->setCurrentIndex(2);
    window->Params->cbMode->setCurrentIndex(1);
    window->Params->cbStartupPos->setCurrentIndex(3);
    window->Params->chChannel1->setChecked(false);
    window->SetupDevice();
    window->StartMeasure();
    window->ParseData(DecimalBlock(0, CodeSweep(0, 0, 251)));
    window->StopMeasure();
    QStringList lines;
    window->GetDataAsText(lines);
    // From the trigger point (index 75, time 0) to the last point.
    ASSERT_EQ(lines.size(), 1 + 251 - 75);
    // 251 points from index 75 give 176 rows, plus the header line.
    const QString file = m_dir.filePath("export.txt");
    SaveLinesToFile(lines, file);
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray bytes = read.readAll();
    // The file is compared byte for byte, header included, with tab-separated columns and CRLF
    // line ends.
    QByteArray expected = "t, \xEC\xF1\tU1, \xC2\tU2, \xC2\r\n";
    // Each row has its time from the trigger, i × 0.02 − 1.5 ms, the first input in volts, and an
    // empty second column because that input is off.
    for (int i = 75; i < 251; ++i)
        expected += FormatFloat("0.0###", i * 0.02 - 1.5).toLatin1() + "\t" +
                    FormatFloat("0.###", CodeToVolts(5, 1000 + i)).toLatin1() + "\t\r\n";
    EXPECT_EQ(bytes, expected);

    // Markers on 7 and 3: rows 3 to 7. A tag past the sweep is clamped to its last point.
    window->StaticMarker0->SetTag(7);
    // Markers at 7 and 3 export rows 3 to 7 in either marker order: 5 rows plus the header make 6.
    window->LineMarker0->SetTag(3);
    window->LineMarker0->SetVisible(true);
    lines.clear();
    window->GetDataAsText(lines);
    ASSERT_EQ(lines.size(), 6);
    // The first data row is index 3, at 3 × 0.02 − 1.5 ms.
    EXPECT_TRUE(lines[1].startsWith(FormatFloat("0.0###", 3 * 0.02 - 1.5)));
    window->LineMarker0->SetTag(5000);
    lines.clear();
    window->GetDataAsText(lines);
    // Tag 5000 is clamped to the last index 250, so rows 7 to 250 are exported: 244 rows plus the
    // header.
    EXPECT_EQ(lines.size(), 1 + 251 - 7);
    // Chosen points go out in order, a point stored twice once.
    window->ChosenPoints = {9, 4, 9};
    // {9, 4, 9} exports as indices 4 and 9 once each, in rising order: a header and two rows.
    lines.clear();
    window->GetDataAsText(lines);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[1].startsWith(FormatFloat("0.0###", 4 * 0.02 - 1.5) + '\t'));
    EXPECT_TRUE(lines[2].startsWith(FormatFloat("0.0###", 9 * 0.02 - 1.5) + '\t'));
    window->ChosenPoints.clear();
    window->bb1Click();
    ASSERT_EQ(window->ChosenPoints.size(), 1u);
    // The stored index is 250, the last point, matching the clamped tag of the moving marker.
    EXPECT_EQ(window->ChosenPoints[0], 250);
    // A channel without points sends nothing.
    window->bb2Click();
    // bb2Click finds no points on the unused second input, so the list keeps its single entry.
    EXPECT_EQ(window->ChosenPoints.size(), 1u);
}

} // namespace

namespace
{

TEST_F(R541WindowTest, ScenarioKeysRoundTripThroughAWork)
{
    auto window = MakeR541();
    window->Params->cbFreq->setCurrentIndex(7);
    window->Params->cbGain0->setCurrentIndex(4);
    window->Params->cbZeroPosition1->setCurrentIndex(8);
    window->Params->cbStartupLevel->setEditText("1.25");
    // This is the window's own channel box, not the dialog's; the work saves it as Checked1.
    window->chChannel1->setChecked(true);
    IniFile ini(m_dir.filePath("work.ini"));
    window->SaveExperiment(ini, "Sensor1");
    const QString params = "Sensor1_Params";
    // Combo settings are saved as item indices, the start level as its text and the check boxes as
    // 0 or 1, all under the "<name>_Params" section.
    EXPECT_EQ(ini.readString(params, "TimePerCell"), "7");
    EXPECT_EQ(ini.readString(params, "Gain0"), "4");
    EXPECT_EQ(ini.readString(params, "ZeroPosition1"), "8");
    EXPECT_EQ(ini.readString(params, "StartLevel"), "1.25");
    EXPECT_EQ(ini.readString(params, "Checked1"), "1");
    EXPECT_EQ(ini.readString(params, "Checked0"), "0");

    // A new window takes the same settings from the work's record.
    auto other = MakeR541();
    tMySensor sensor;
    sensor.Name = "R541";
    // Every saved key is copied into the record that InitExperiment reads, with the key names kept
    // exactly as the window writes them.
    for (const char *key :
         {"Mode",        "TimePerCell", "StartChannel",  "StartLevel", "StartDrection", "StartPosition",
          "Channel0",    "Gain0",       "ZeroPosition0", "DrawZero0",  "DrawChannel0",  "SignalType0",
          "Channel1",    "Gain1",       "ZeroPosition1", "DrawZero1",  "DrawChannel1",  "SignalType1",
          "CheckedTime", "Checked0",    "Checked1"})
        sensor.Params.Add(key, ini.readString(params, key));
    other->InitExperiment(sensor);
    EXPECT_EQ(other->Params->cbFreq->currentIndex(), 7);
    EXPECT_EQ(other->Params->cbGain0->currentIndex(), 4);
    // Zero position index 8 puts the second zero line at ZeroLineHeight(8).
    EXPECT_DOUBLE_EQ(other->ZeroLine1->Position(), ZeroLineHeight(8));
    EXPECT_TRUE(other->chChannel1->isChecked());
    EXPECT_FALSE(other->chChannel0->isChecked());
}

TEST(ScopeWindowClasses, FactoryNamesMakeTheirClasses)
{
    // Each factory name is paired with a check that the object made is of that class.
    const struct {
        const char *name;
        std::function<bool(TfmMeasureMDI *)> is;
    } cases[] = {
        {"TfmS941", [](TfmMeasureMDI *w) { return dynamic_cast<TfmS941 *>(w) != nullptr; }},
        {"TfmS961", [](TfmMeasureMDI *w) { return dynamic_cast<TfmS961 *>(w) != nullptr; }},
        {"TfmF347", [](TfmMeasureMDI *w) { return dynamic_cast<TfmF347 *>(w) != nullptr; }},
        {"TfmR541", [](TfmMeasureMDI *w) { return dynamic_cast<TfmR541 *>(w) != nullptr; }},
        {"TfmS947V2", [](TfmMeasureMDI *w) { return dynamic_cast<TfmS947V2 *>(w) != nullptr; }},
    };
    for (const auto &c : cases) {
        const std::unique_ptr<TfmMeasureMDI> window = CreateSensorWindow(c.name);
        // A null window fails as well as one of the wrong class.
        EXPECT_TRUE(window && c.is(window.get())) << c.name;
        EXPECT_TRUE(SensorWindowClassNames().contains(c.name));
    }
}

} // namespace
