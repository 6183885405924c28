// The turbidity window, the three-colour optical window and the heater window against
// emulated sensors through the program's relay: readiness answers, the set-up loop with its
// budget and cancel, block means and exports, the quantity switch of the three lines, and
// the heater's regime and temperatures.
#include "sensors/RelayedSensor.h"

#include "emulator/sensors/optical/OpticalModels.h"
#include "platform/StringTable.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYPlot.h"
#include "sensors/optical/D947FM.h"
#include "sensors/optical/N195FM.h"
#include "sensors/optical/N949FM.h"
#include "sensors/optical/SetupProgress.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using emu::ReadyAnswer;

namespace
{

// The periods the sensors report: the turbidity sensor samples every 0.1 s at most, the
// three-colour sensor every 100 us.
emu::SensorSettings TurbidityPeriods()
{
    // The maximum reported value is 200.
    emu::SensorSettings settings;
    settings.minPeriod = 100000;
    settings.maxPeriod = 500000;
    // The period equals the minimum. The window's Period is later expected to be exactly 100000,
    // and that gives the 0.1 s step in exported times.
    settings.period = 100000;
    settings.maxValue = "200";
    return settings;
}
emu::SensorSettings FastPeriod()
{
    emu::SensorSettings settings;
    settings.period = 100;
    return settings;
}

// The lambda copies the model instead of reaching back through this, so this rig has no field
// order to keep.
struct DatedRig {
    DatedRig(const QByteArray &code, const QByteArray &date, emu::SensorModel model,
             const emu::SensorSettings &settings = {})
        : sensor(code, nullptr, settings, "EMUHUB", [code, date, model](emu::SensorEmulator &engine) {
              emu::PortConfig port = emu::PortConfig::Sensor(code, "00000100");
              port.info.date = date;
              engine.SetPorts({port});
              engine.SetSensorModel(0, model);
          })
    {
    }
    RelayedSensor sensor;
};

// The box raised when readiness answers 3. Tests compare only the start of the box text with it.
const QString SetupFailed =
    QStringLiteral("Процедура настройки закончилась неудачей.\r\nВнешняя засветка слишком сильна.");

// Both rows use the same code N195. The date text without dots opens TfmN195, and the dotted one
// opens TfmN62X.
TEST(TurbidityRelay, FactoryPicksTheWindowByTheDateText)
{
    const struct {
        QByteArray date;
        const char *className;
    } cases[] = {{"27092018", "TfmN195"}, {"27.09.2018", "TfmN62X"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.constData());
        auto model = emu::MakeTurbiditySensor();
        DatedRig rig("N195", c.date, model->Model());
        TfmMeasureMDI *window = rig.sensor.Get<TfmMeasureMDI>();
        ASSERT_NE(window, nullptr);
        EXPECT_STREQ(window->metaObject()->className(), c.className);
    }
}

// Answer 2 means ready. Answer 3 is still ready, but raises the set-up failure box. Answer 1 is
// not ready and raises no box. A refused or silent query is not ready and shows a box starting
// with the error word.
TEST(TurbidityRelay, ReadinessAnswers)
{
    const struct {
        const char *what;
        ReadyAnswer answer;
        bool ready;
        QString box; // empty: none; otherwise the start of the one box shown
    } cases[] = {
        {"set up", ReadyAnswer::Say("2"), true, {}},
        {"set-up failed, measures all the same", ReadyAnswer::Say("3"), true, SetupFailed},
        {"still adapting", ReadyAnswer::Say("1"), false, {}},
        {"refused", ReadyAnswer::Refuse(), false, QStringLiteral("Ошибка")},
        {"no answer", ReadyAnswer::Silence(), false, QStringLiteral("Ошибка")},
    };
    // One window serves every row. Each row rescripts the answer, with "2" as the fallback, and
    // clears the boxes first.
    auto model = emu::MakeTurbiditySensor();
    DatedRig rig("N195", "27092018", model->Model(), TurbidityPeriods());
    auto *window = rig.sensor.Get<TfmN195>();
    ASSERT_NE(window, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        model->ScriptReady({c.answer}, ReadyAnswer::Say("2"));
        rig.sensor.boxes.boxes().clear();
        EXPECT_EQ(window->IsReady(), c.ready);
        EXPECT_GE(window->ReadyState, 0);
        if (c.box.isEmpty()) {
            EXPECT_TRUE(rig.sensor.boxes.boxes().isEmpty());
        } else {
            ASSERT_EQ(rig.sensor.boxes.boxes().size(), 1);
            EXPECT_TRUE(rig.sensor.boxes.boxes()[0].text.startsWith(c.box));
        }
    }
}

// One wait of 1000 ms comes before each poll. Cancelling during the fourth wait therefore leaves
// three polls, no box and ReadyState 0. Answer 3 after a 1 ends at two polls with one box, yet
// ReadyState is 1. A sensor that never answers 2 or 3 is polled SetupPolls times and then gets one
// box.
TEST(TurbidityRelay, SetupPollsUntilTheSensorAnswersWithinItsBudget)
{
    const ReadyAnswer one = ReadyAnswer::Say("1");
    const struct {
        const char *what;
        QList<ReadyAnswer> script;
        ReadyAnswer then;
        int cancelAtWait; // 0: never
        int polls;
        int boxes;
        int readyState;
    } cases[] = {
        {"ready at the first poll, after a second", {}, ReadyAnswer::Say("2"), 0, 1, 0, 1},
        {"adapting twice, then ready", {one, one}, ReadyAnswer::Say("2"), 0, 3, 0, 1},
        {"failure reported once, ends the set-up", {one}, ReadyAnswer::Say("3"), 0, 2, 1, 1},
        {"never ready: the budget ends it", {}, one, 0, TfmN195::SetupPolls, 1, 0},
        {"refused poll ends it", {one}, ReadyAnswer::Refuse(), 0, 2, 1, 0},
        {"cancelled", {}, one, 4, 3, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto model = emu::MakeTurbiditySensor();
        DatedRig rig("N195", "27092018", model->Model(), TurbidityPeriods());
        auto *window = rig.sensor.Get<TfmN195>();
        ASSERT_NE(window, nullptr);
        model->ScriptReady(c.script, c.then);
        rig.sensor.boxes.boxes().clear();
        int waits = 0;
        bool shown = false;
        // The fake wait runs inside the set-up loop, so it can see the live progress dialog. An
        // ASSERT in this void lambda only leaves the lambda.
        SetSetupWait([&](int ms) {
            EXPECT_EQ(ms, 1000);
            auto *progress = window->findChild<tSetupProgress *>();
            ASSERT_NE(progress, nullptr);
            shown = progress->isVisible() &&
                    progress->lbText->text() == QStringLiteral("Идет настройка датчика...");
            if (++waits == c.cancelAtWait)
                progress->btnCancel->click();
        });
        window->acSetupSensor->trigger();
        // The wait is reset right away because the lambda holds references to this iteration's
        // locals.
        SetSetupWait({});
        EXPECT_TRUE(shown);
        // Exactly one balance request per set-up, whatever the outcome.
        EXPECT_EQ(model->BalanceRequests(), 1);
        EXPECT_EQ(model->ReadyQueries(), c.polls);
        EXPECT_EQ(rig.sensor.boxes.boxes().size(), c.boxes);
        EXPECT_EQ(window->ReadyState, c.readyState);
        // The progress dialog must be gone after every outcome, cancel included.
        EXPECT_EQ(window->findChild<tSetupProgress *>(), nullptr);
    }
}

TEST(TurbidityRelay, BlockMeansAndTheirExport)
{
    auto model = emu::MakeTurbiditySensor();
    DatedRig rig("N195", "27092018", model->Model(), TurbidityPeriods());
    auto *window = rig.sensor.Get<TfmN195>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Period, 100000);
    EXPECT_EQ(window->Plot0->LeftAxis()->Caption(), QStringLiteral("FNU"));
    QStringList lines;
    window->GetDataAsText(lines);
    // Before any data, the export holds only the header.
    EXPECT_EQ(lines, QStringList{QStringLiteral("t, с\tFNU")});

    window->edAVG->setText(QStringLiteral("2"));
    window->StartMeasure();
    // Blocks of two are averaged: (1+3)/2 = 2 and (5+7)/2 = 6. The lone 9 waits for a partner and
    // makes no point, which is why the count is 2.
    window->AddData({1, 3, 5}, 0);
    window->AddData({7}, 1); // another channel: ignored
    window->AddData({7, 9}, 0);
    window->StopMeasure();
    ASSERT_EQ(window->Line0->Count(), 2);
    lines.clear();
    window->GetDataAsText(lines);
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("t, с\tFNU"), QStringLiteral("0.1\t2"), QStringLiteral("0.3\t6")}));
    double value = 0;
    EXPECT_TRUE(window->GetCurrentValue(3, value));
    EXPECT_EQ(value, 6);
    // The status shows the last mean with its time.
    EXPECT_TRUE(window->StatusText().startsWith(QStringLiteral("FNU = 6\tt, c = 0.3")));
}

// A click on a plot with no points leaves the marker hidden. The resize gives the plot an area so
// pixel positions map to values.
TEST(TurbidityRelay, MarkersNeedPoints)
{
    auto model = emu::MakeTurbiditySensor();
    DatedRig rig("N195", "27092018", model->Model(), TurbidityPeriods());
    auto *window = rig.sensor.Get<TfmN195>();
    ASSERT_NE(window, nullptr);
    window->StartMeasure();
    window->StopMeasure();
    window->resize(600, 400);
    window->Plot0MouseUp(Qt::LeftButton, 100, 100);
    EXPECT_FALSE(window->LineMarker0->Visible());
    window->StartMeasure();
    window->edAVG->setText(QStringLiteral("1"));
    window->AddData({4, 8}, 0);
    window->StopMeasure();
    // A click at the left edge picks point 0. The marker's Tag records that index, and the label
    // lists the value, the time and dt on separate lines.
    window->Plot0MouseUp(Qt::LeftButton, 0, 100);
    EXPECT_TRUE(window->LineMarker0->Visible());
    EXPECT_EQ(window->LineMarker0->Tag(), 0);
    EXPECT_EQ(window->lbData->text(), QStringLiteral("FNU = 4\r\nt, c = 0.05\r\ndt, c = 0.05"));
}

// Channels 0, 1 and 2 go to Line0, Line1 and Line2, and channel 3 is dropped. The status lists
// only lines that hold data, each with its last value and a trailing tab.
TEST(ThreeColourRelay, LinesTakeTheirSubChannels)
{
    auto model = emu::MakeOpticalSensor();
    DatedRig rig("N949", "28.09.2018", model->Model(), FastPeriod());
    auto *window = rig.sensor.Get<TfmN949>();
    ASSERT_NE(window, nullptr);
    window->StartMeasure();
    EXPECT_TRUE(window->StatusText().isEmpty());
    window->AddData({0.5, 0.6}, 0);
    EXPECT_EQ(window->StatusText(), QStringLiteral("D[кр] = 0.6\t"));
    window->AddData({1.5}, 2);
    window->AddData({9}, 3); // no such colour
    window->AddData({1.0, 1.1}, 1);
    EXPECT_EQ(window->StatusText(), QStringLiteral("D[кр] = 0.6\tD[зел] = 1.1\tD[син] = 1.5\t"));
    EXPECT_EQ(window->Line0->X(0), 0);
    // A period of 100 gives a time step of 0.0001 s between points.
    EXPECT_DOUBLE_EQ(window->Line0->X(1), 0.0001);
    EXPECT_EQ(window->Line2->Count(), 1);
    window->StopMeasure();

    QStringList lines;
    window->GetDataAsText(lines);
    // A line with fewer points leaves an empty cell in the later rows: the blue line has one
    // point, so the second row ends with two tabs.
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("t, с\tD[кр]\tD[зел]\tD[син]\t"),
                           QStringLiteral("0.0\t0.5\t1\t1.5\t"), QStringLiteral("0.0001\t0.6\t1.1\t\t")}));
}

// Entry 1 scales stored values and MaxY by 0.676, and entry 0 restores them. Picking the entry
// already shown leaves the factor at 0.676 and does not apply it twice. The 1e-15 tolerance
// requires the trip back to D to restore the values almost exactly.
TEST(ThreeColourRelay, QuantitySwitchConvertsAndComesBack)
{
    auto model = emu::MakeOpticalSensor();
    DatedRig rig("N949", "28.09.2018", model->Model(), FastPeriod());
    auto *window = rig.sensor.Get<TfmN949>();
    ASSERT_NE(window, nullptr);
    const std::vector<double> red = {0.123456789, 1.5, 2.75};
    window->StartMeasure();
    window->AddData(red, 0);
    window->AddData({0.3}, 1);
    window->StopMeasure();
    const double maxY = window->MaxY;

    const struct {
        int entry;
        double factor; // of the stored values against what the sensor sent
        const char *caption, *name;
    } steps[] = {
        {1, 0.676, "A", "A[кр]"},
        {1, 0.676, "A", "A[кр]"}, // the quantity shown already: nothing changes
        {0, 1.0, "D", "D[кр]"},
    };
    for (const auto &s : steps) {
        SCOPED_TRACE(s.entry);
        // As with the LED combo, activated is emitted by hand because setCurrentIndex does not
        // emit it.
        window->cbType->setCurrentIndex(s.entry);
        window->cbType->activated(s.entry);
        EXPECT_EQ(window->Plot0->LeftAxis()->Caption(), QString::fromLatin1(s.caption));
        EXPECT_EQ(window->LineName(0), QString::fromUtf8(s.name));
        for (size_t i = 0; i < red.size(); ++i)
            EXPECT_NEAR(window->Line0->Y(int(i)), red[i] * s.factor, 1e-15);
        EXPECT_NEAR(window->Line1->Y(0), 0.3 * s.factor, 1e-15);
        EXPECT_NEAR(window->MaxY, maxY * s.factor, 1e-12);
        EXPECT_FALSE(window->lbData->isVisible());
    }
    // New values come in the shown quantity.
    window->cbType->setCurrentIndex(1);
    window->cbType->activated(1);
    window->StartMeasure();
    window->AddData({2}, 0);
    // A value arriving after the switch is stored already converted: 2 × 0.676 = 1.352.
    EXPECT_DOUBLE_EQ(window->Line0->Y(0), 1.352);
    window->StopMeasure();
}

// With the earlier date, ready is answered without a query. With the later one, a single query
// gets N and the answer is not ready.
TEST(ThreeColourRelay, ReadinessByDate)
{
    const struct {
        QByteArray date;
        int queries;
        bool ready;
    } cases[] = {{"27.09.2018", 0, true}, {"28.09.2018", 1, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.date.constData());
        auto model = emu::MakeOpticalSensor();
        model->ScriptReady({}, ReadyAnswer::Say("N"));
        DatedRig rig("N949", c.date, model->Model());
        auto *window = rig.sensor.Get<TfmN949>();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->IsReady(), c.ready);
        EXPECT_EQ(model->ReadyQueries(), c.queries);
    }
}

// The four requests the heater window sends while opening, in this order and each with 39.
QList<Wire> HeaterQueries()
{
    return {{"HEAT_MODE=?", 39}, {"TEMP_LIM=?", 39}, {"TEMP_LOW=?", 39}, {"TEMP_HIGH=?", 39}};
}

// For mode 1 the window sends HEAT_MODE=1 right after the first query, selects entry 1, shows T
// and hides the limits. Mode 0 selects entry 0 and shows only the limits. Mode 5 sends nothing
// back, selects no entry and shows all three.
TEST(HeaterRelay, InitShowsTheSensorsRegimeAndTemperatures)
{
    const struct {
        QByteArray mode;
        QList<Wire> echo;
        int entry;
        bool held, limits; // visibility of sbTemp and of sbLow/sbHigh
    } cases[] = {
        {"1", {{"HEAT_MODE=1", 0}}, 1, true, false},
        {"0", {{"HEAT_MODE=0", 0}}, 0, false, true},
        {"5", {}, -1, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode.constData());
        RelayedSensor sensor("D947", emu::MakeHeaterSensor(c.mode, "37.5", "20", "40"));
        auto *window = sensor.Get<TfmD947>();
        ASSERT_NE(window, nullptr);
        QList<Wire> wires = ModelPart(sensor.Take());
        // Requests before HEAT_MODE=? are cut off, since only the heater part of the opening is
        // checked.
        wires = wires.mid(wires.indexOf(Wire{"HEAT_MODE=?", 39}));
        QList<Wire> expected = HeaterQueries();
        // Any set command the window sends back goes between the mode query and the temperature
        // queries.
        expected = expected.mid(0, 1) + c.echo + expected.mid(1);
        EXPECT_EQ(wires, expected);
        EXPECT_EQ(window->cbHeatMode->currentIndex(), c.entry);
        EXPECT_EQ(window->sbTemp->text(), QStringLiteral("T = 37.5"));
        EXPECT_EQ(window->sbLow->text(), QStringLiteral("Tmin = 20"));
        EXPECT_EQ(window->sbHigh->text(), QStringLiteral("Tmax = 40"));
        EXPECT_EQ(!window->sbTemp->isHidden(), c.held);
        EXPECT_EQ(!window->sbLow->isHidden(), c.limits);
        EXPECT_EQ(!window->sbHigh->isHidden(), c.limits);
        EXPECT_EQ(window->Plot0->LeftAxis()->Caption(), QStringLiteral("t, °C"));
    }
}

TEST(HeaterRelay, TemperatureEntriesAreCheckedAndSentAsTyped)
{
    const QString range = QStringLiteral("Значение должно лежать в интервале from 0 to 100!.");
    const struct {
        const char *button;
        QStringList typed;
        QString proposed;
        QList<Wire> sent;
        QStringList warnings;
        QString caption;
    } cases[] = {
        {"sbHigh", {"100"}, "40", {{"TEMP_HIGH=100", 0}}, {}, "Tmax = 100"},
        {"sbLow", {"2.5e-7"}, "20", {{"TEMP_LOW=2.5e-7", 0}}, {}, "Tmin = 2.5e-7"},
        {"sbLow", {"0"}, "2.5e-7", {{"TEMP_LOW=0", 0}}, {}, "Tmin = 0"},
        {"sbTemp", {"0,00001"}, "37.5", {{"TEMP_LIM=0,00001", 0}}, {}, "T = 0,00001"},
        {"sbTemp", {"36,6"}, "0,00001", {{"TEMP_LIM=36,6", 0}}, {}, "T = 36,6"},
        {"sbTemp", {"abc", QString()}, "36,6", {}, {LoadStr(1010)}, "T = 36,6"},
        {"sbTemp", {"101", "-0.5", QString()}, "36,6", {}, {range, range}, "T = 36,6"},
        // The limits are not compared with each other: a lower limit above the upper one is sent.
        {"sbLow", {"100"}, "0", {{"TEMP_LOW=100", 0}}, {}, "Tmin = 100"},
        {"sbHigh", {"50"}, "100", {{"TEMP_HIGH=50", 0}}, {}, "Tmax = 50"},
    };
    // The rows run in order on one window, so each prompt proposes the last accepted text: the
    // third row proposes 2.5e-7 from the second.
    RelayedSensor sensor("D947", emu::MakeHeaterSensor("0", "37.5", "20", "40"));
    auto *window = sensor.Get<TfmD947>();
    ASSERT_NE(window, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.join(QLatin1Char('|')).toStdString());
        // This Take discards wires left over from opening or from the previous row.
        sensor.Take();
        sensor.asked.clear();
        sensor.boxes.boxes().clear();
        // Text is sent exactly as typed, exponent or comma included. 0 and 100 are accepted, 101
        // and -0.5 warn with the range text, a non-number warns with string 1010, and the empty
        // entry ends with nothing sent.
        sensor.entries = c.typed;
        auto *button = window->findChild<QToolButton *>(QString::fromLatin1(c.button));
        ASSERT_NE(button, nullptr);
        button->click();
        ASSERT_FALSE(sensor.asked.isEmpty());
        EXPECT_EQ(sensor.asked[0].proposed, c.proposed);
        EXPECT_EQ(sensor.Take(), c.sent);
        QStringList warnings;
        for (const ShownBox &b : sensor.boxes.boxes())
            warnings.append(b.text);
        EXPECT_EQ(warnings, c.warnings);
        EXPECT_EQ(button->text(), c.caption);
    }
    // Rejected entries sent nothing, so the model keeps the last accepted T.
    EXPECT_EQ(sensor.model->Value("TEMP_LIM"), "36,6");
    // The mode combo and the limit buttons are disabled only while measuring.
    window->StartMeasure();
    EXPECT_FALSE(window->cbHeatMode->isEnabled());
    EXPECT_FALSE(window->sbHigh->isEnabled());
    window->StopMeasure();
    EXPECT_TRUE(window->sbHigh->isEnabled());
}

} // namespace
