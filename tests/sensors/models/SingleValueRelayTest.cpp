// The single-value model windows against emulated sensors through the program's relay: what
// each window's Init asks, and what each control sends and makes of the sensor's reply.
#include "sensors/RelayedSensor.h"

#include "measure/AutoAddLink.h"
#include "measure/WindowClock.h"
#include "platform/StringTable.h"
#include "platform/plot/XYPlot.h"
#include "sensors/models/DatAMeasureMDIFM.h"
#include "sensors/models/DatSensorFM.h"
#include "sensors/models/G547FM.h"
#include "sensors/models/G881FM.h"
#include "sensors/models/G886FM.h"
#include "sensors/models/H888FM.h"
#include "sensors/models/S347FM.h"
#include "sensors/models/S547FM.h"
#include "sensors/models/W741FM.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

using emu::MakeRangeSensor;

namespace
{

// With index 1 active, 0..10000 is the current range, which is why the G881 window opens with MaxY
// 10000.
const QList<QByteArray> ThreeRanges = {"0,1000", "0,10000", "0,100000"};

// The first wire sent is always MIN_FREQ=?, ahead of the window's own queries. The part ModelPart
// keeps is compared with each case's list. Opening a window must show no message box.
TEST(SingleValueRelay, EachWindowAsksItsSensorOnOpening)
{
    // Device defaults to "EMUHUB". Only the V647 case names another hub, because its window opens
    // only there.
    const struct {
        const char *code;
        const char *className;
        // A factory rather than one shared object, so that each case starts a fresh emulated
        // sensor.
        std::function<std::shared_ptr<emu::StatefulSensor>()> sensor;
        // A third member set to true marks a command the sensor refused, as with MINMAX=3 once
        // three ranges have been listed.
        QList<Wire> expected;
        const char *device = "EMUHUB";
    } cases[] = {
        {"S347", "TfmS347", emu::MakeS347, {}},
        {"G547",
         "TfmG547",
         emu::MakeG547,
         {{"MEASURE=?", 1},
          {"MIN_VALUE=?", 39},
          {"MAX_VALUE=?", 39},
          {"MIN_FREQ=?", 39},
          {"MAX_FREQ=?", 39},
          {"FREQ=?", 39}}},
        {"S547", "TfmS547", emu::MakeS547, {{"INIT", 0}}},
        {"R041", "TfmDatSensor", emu::MakeS347, {}},
        {"G881",
         "TfmG881",
         [] { return MakeRangeSensor(ThreeRanges, 1); },
         {{"MINMAX=0", 39},
          {"MINMAX=1", 39},
          {"MINMAX=2", 39},
          {"MINMAX=3", 0, true},
          {"RANGE=?", 1},
          {"MIN_VALUE=?", 39},
          {"MAX_VALUE=?", 39}}},
        {"G886",
         "TfmG886",
         [] {
             // With range 0 active, the G886 window switches to its third range itself: RANGE=2
             // goes out after the listing, followed by fresh limits.
             return MakeRangeSensor({"0,2000", "0,20000", "0,200000"}, 0);
         },
         {{"MINMAX=0", 39},
          {"MINMAX=1", 39},
          {"MINMAX=2", 39},
          {"MINMAX=3", 0, true},
          {"RANGE=?", 1},
          {"MIN_VALUE=?", 39},
          {"MAX_VALUE=?", 39},
          {"RANGE=2", 0},
          {"MIN_VALUE=?", 39},
          {"MAX_VALUE=?", 39}}},
        {"W741", "TfmW741", emu::MakeW741, {{"POWER=?", 39}, {"TIME=?", 39}}},
        {"H888", "TfmH888", emu::MakeH888, {{"ADC_REF", 39}, {"ADC_DROP", 39}}},
        {"V647",
         "TfmDatAMeasureMDI",
         [] { return emu::MakeHubChannel("L"); },
         {{"ADC_REF", 39},
          {"ADC_DROP", 39},
          {"MODE=?", 1},
          {"MIN_VALUE=?", 39},
          {"MAX_VALUE=?", 39},
          {"MIN_FREQ=?", 39},
          {"MAX_FREQ=?", 39},
          {"FREQ=?", 39}},
         "V-Trelinka"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        RelayedSensor sensor(c.code, c.sensor(), {}, c.device);
        // Index 0 is the window opened for this sensor.
        TfmMeasureMDI *window = sensor.main->FindMeasureWindow(0);
        ASSERT_NE(window, nullptr);
        EXPECT_STREQ(window->metaObject()->className(), c.className);
        const QList<Wire> wires = sensor.Take();
        // value(0) gives an empty Wire on an empty list, so a missing first command fails the
        // check instead of reading past the end.
        EXPECT_EQ(wires.value(0).command, "MIN_FREQ=?");
        EXPECT_EQ(ModelPart(wires), c.expected);
        // The text of the first box, if any, is printed with the failure.
        EXPECT_TRUE(sensor.boxes.boxes().isEmpty()) << sensor.boxes.boxes().value(0).text.toStdString();
    }
}

TEST(SingleValueRelay, SyringeToolBar)
{
    // Window timers fire only when clock.Advance passes their interval, so the step timing below
    // can be checked exactly.
    ManualClock clock;
    RelayedSensor sensor("S347", emu::MakeS347());
    auto *window = sensor.Get<TfmS347>();
    ASSERT_NE(window, nullptr);
    // Discards the wires from opening, so that later comparisons see only what the controls send.
    sensor.Take();
    window->ToolButton1->click();
    // The diameter goes out as entered, unchecked; cancel sends nothing.
    sensor.entries = {"12,5", "0", QString()};
    window->ToolButton4->click();
    window->ToolButton4->click();
    window->ToolButton4->click();
    ASSERT_EQ(sensor.asked.size(), 3);
    EXPECT_EQ(sensor.asked[0].caption, QStringLiteral("Ввод данных"));
    EXPECT_EQ(sensor.asked[0].prompt, QStringLiteral("Введите диаметр шприца, мм"));
    EXPECT_EQ(sensor.asked[0].proposed, QStringLiteral("10"));
    // The second prompt still proposes 10, not the "12,5" just sent.
    EXPECT_EQ(sensor.asked[1].proposed, QStringLiteral("10"));
    EXPECT_TRUE(sensor.boxes.boxes().isEmpty());
    // The emulated sensor keeps the last diameter it received. The cancelled third entry left it
    // at "0".
    EXPECT_EQ(sensor.model->Value("DIAMETER"), "0");

    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"ZERO", 0}, {"DIAMETER=12,5", 0}, {"DIAMETER=0", 0}}));

    // A direction held steps once every 50 ms; the other direction takes over the timer.
    window->ToolButton2->click();
    // Pressing a direction sends nothing at once. The first step comes only after a full 50 ms.
    EXPECT_TRUE(sensor.Take().isEmpty());
    clock.Advance(49);
    EXPECT_TRUE(sensor.Take().isEmpty());
    clock.Advance(1);
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"DOWN", 0}}));
    clock.Advance(50);
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"DOWN", 0}}));
    clock.Advance(20);
    // Clicked 20 ms into the next interval, ToolButton3 unchecks ToolButton2 and restarts the
    // timer. UP then needs a full 50 ms from this click, not the 30 ms left.
    window->ToolButton3->click();
    EXPECT_FALSE(window->ToolButton2->isChecked());
    clock.Advance(49);
    EXPECT_TRUE(sensor.Take().isEmpty());
    clock.Advance(1);
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"UP", 0}}));
    // Clicking the held direction again stops its timer, so 500 ms pass with no wire.
    window->ToolButton3->click();
    clock.Advance(500);
    EXPECT_TRUE(sensor.Take().isEmpty());
}

TEST(SingleValueRelay, RotationMeasureFollowsTheSensorsConfirmation)
{
    RelayedSensor sensor("G547", emu::MakeG547());
    auto *window = sensor.Get<TfmG547>();
    ASSERT_NE(window, nullptr);
    const QList<Wire> limits = {
        {"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39}, {"MIN_FREQ=?", 39}, {"MAX_FREQ=?", 39}, {"FREQ=?", 39}};
    // The left axis caption follows the measure chosen in cbMeasure.
    EXPECT_EQ(window->Plot0->LeftAxis()->Caption(), QStringLiteral("n, 1/с"));
    sensor.Take();
    // setCurrentIndex alone does not emit activated, so the lambda emits it, as a user's choice
    // would, to reach the window's handler.
    auto choose = [&](int item) {
        window->cbMeasure->setCurrentIndex(item);
        window->cbMeasure->activated(item);
    };
    choose(1);
    // Each accepted change of measure is followed by a fresh query of the limits and frequencies.
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"MEASURE=R", 1}} + limits));
    EXPECT_EQ(window->cbMeasure->currentIndex(), 1);
    EXPECT_EQ(window->Plot0->LeftAxis()->Caption(), QStringLiteral("w, рад/с"));
    choose(0);
    EXPECT_EQ(window->Plot0->LeftAxis()->Caption(), QStringLiteral("n, 1/с"));
    sensor.Take();

    // The sensor answers with the measure it keeps: the list and the axis stay with it.
    sensor.model->Define("MEASURE", "N", emu::StatefulSensor::Shape::Letter, {"N"}, true);
    choose(1);
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"MEASURE=R", 1}} + limits));
    // The sensor confirmed N, so the list goes back to item 0 although item 1 was chosen.
    EXPECT_EQ(window->cbMeasure->currentIndex(), 0);
    EXPECT_EQ(window->Plot0->LeftAxis()->Caption(), QStringLiteral("n, 1/с"));
    // A refusal reaches no handler: the list returns to the confirmed item.
    sensor.model->Refuse("MEASURE=R");
    choose(1);
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"MEASURE=R", 0, true}}));
    EXPECT_EQ(window->cbMeasure->currentIndex(), 0);
    EXPECT_EQ(window->Plot0->LeftAxis()->Caption(), QStringLiteral("n, 1/с"));

    // A work without RadiansPerSecond puts the sensor into revolutions per second.
    tMySensor record;
    window->InitExperiment(record);
    // Only the first wire is checked. InitExperiment may send more after it.
    EXPECT_EQ(sensor.Take().value(0), (Wire{"MEASURE=N", 1}));
}

TEST(SingleValueRelay, PositionDriveStepsOnlyWhenReady)
{
    ManualClock clock;
    RelayedSensor sensor("S547", emu::MakeS547());
    auto *window = sensor.Get<TfmS547>();
    ASSERT_NE(window, nullptr);
    sensor.Take();
    // A direction starts only on a ready drive, then steps once every 100 ms.
    window->ToolButton3->click();
    EXPECT_TRUE(window->ToolButton3->isChecked());
    // The click first asks READY=?. The button stays checked only after a ready answer.
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"READY=?", 1}}));
    clock.Advance(99);
    EXPECT_TRUE(sensor.Take().isEmpty());
    clock.Advance(1);
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"STEP=+", 0}}));
    clock.Advance(100);
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"STEP=+", 0}}));
    window->ToolButton2->click(); // takes over from "Вперед"
    EXPECT_FALSE(window->ToolButton3->isChecked());
    clock.Advance(100);
    // The switch of direction asks READY=? again before stepping with "STEP=-".
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"READY=?", 1}, {"STEP=-", 0}}));
    // A refused step ends the stepping.
    sensor.model->Refuse("STEP=-");
    // The refused step, due at this tick, stops the timer and releases the button.
    clock.Advance(100);
    EXPECT_FALSE(window->tm->isActive());
    EXPECT_FALSE(window->ToolButton2->isChecked());
    sensor.Take();
    clock.Advance(1000);
    EXPECT_TRUE(sensor.Take().isEmpty());

    // "> 0 <" releases a held direction, then zeroes when ready.
    window->ToolButton3->click();
    window->ToolButton1->click();
    EXPECT_FALSE(window->ToolButton3->isChecked());
    EXPECT_FALSE(window->tm->isActive());
    // Each click asks READY=? on its own, and ZERO follows only the second.
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"READY=?", 1}, {"READY=?", 1}, {"ZERO", 0}}));

    // Not ready, refused or silent: no step, no zero, no start.
    for (const char *how : {"N", "refused"}) {
        SCOPED_TRACE(how);
        if (QByteArray(how) == "N")
            sensor.model->SetValue("READY", "N");
        else
            sensor.model->Refuse("READY=?");
        window->ToolButton3->click();
        EXPECT_FALSE(window->ToolButton3->isChecked());
        EXPECT_FALSE(window->tm->isActive());
        window->ToolButton1->click();
        EXPECT_FALSE(window->IsReady());
        // Only READY=? queries may have gone out, with no STEP or ZERO.
        for (const Wire &w : sensor.Take())
            EXPECT_EQ(w.command, "READY=?");
    }
    // A work's GOTO_ZERO = 0 leaves the drive; without it the drive is initialised.
    tMySensor record;
    record.Params.Add(QStringLiteral("GOTO_ZERO"), QStringLiteral("0"));
    window->InitExperiment(record);
    // With GOTO_ZERO set to 0 no INIT is sent. An empty record does send it.
    EXPECT_FALSE(sensor.Take().contains(Wire{"INIT", 0}));
    window->InitExperiment(tMySensor());
    EXPECT_TRUE(sensor.Take().contains(Wire{"INIT", 0}));
}

TEST(SingleValueRelay, RangeListsFromTheSensor)
{
    const struct {
        const char *name;
        QList<QByteArray> ranges;
        bool neverRefuses;
        QByteArray active; // the RANGE=? byte, as a number
        QStringList items;
        int selected;
        bool enabled;
        int queries; // MINMAX queries sent
        bool asksLimits;
    } cases[] = {
        {"three ranges", ThreeRanges, false, "1", {"0..1000", "0..10000", "0..100000"}, 1, true, 4, true},
        {"none", {}, false, "0", {}, -1, false, 1, false},
        {"an index past the list", ThreeRanges, false, "3", {}, -1, false, 4, false},
        {"a negative index", ThreeRanges, false, "-1", {}, -1, false, 4, false},
        {"a sensor that never refuses", {"0,50"}, true, "0", QStringList(16, "0..50"), 0, true, 16, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto model = MakeRangeSensor(c.ranges, 0);
        // The sensor's ranges are set again here, so that the never-refusing flag applies to this
        // case.
        model->SetRanges(c.ranges, c.neverRefuses);
        model->Define("RANGE", c.active, emu::StatefulSensor::Shape::Number);
        RelayedSensor sensor("G881", model);
        auto *window = sensor.Get<TfmG881>();
        ASSERT_NE(window, nullptr);
        QStringList items;
        // The combo's item texts are gathered so that they can be compared as one list.
        for (int i = 0; i < window->cbRange->count(); ++i)
            items.append(window->cbRange->itemText(i));
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(window->cbRange->currentIndex(), c.selected);
        EXPECT_EQ(window->cbRange->isEnabled(), c.enabled);
        const QList<Wire> wires = ModelPart(sensor.Take());
        int queries = 0;
        for (const Wire &w : wires)
            queries += w.command.startsWith("MINMAX=");
        EXPECT_EQ(queries, c.queries);
        // RANGE=? is asked when ranges were listed, or when listing ended after four queries even
        // though the index is then rejected. The "none" case, refused at its first query, never
        // asks.
        EXPECT_EQ(wires.contains(Wire{"RANGE=?", 1}), !c.items.isEmpty() || c.queries == 4);
        // Limits are queried only when the reported index picks a listed range.
        EXPECT_EQ(wires.contains(Wire{"MAX_VALUE=?", 39}), c.asksLimits);
        EXPECT_TRUE(sensor.boxes.boxes().isEmpty());
    }
}

TEST(SingleValueRelay, RangeChoiceSwitchesTheSensorAndTheAxis)
{
    RelayedSensor sensor("G881", MakeRangeSensor(ThreeRanges, 1));
    auto *window = sensor.Get<TfmG881>();
    ASSERT_NE(window, nullptr);
    // MaxY starts at the upper bound of active range 1.
    EXPECT_EQ(window->MaxY, 10000);
    sensor.Take();
    window->cbRange->setCurrentIndex(2);
    window->cbRange->activated(2);
    // Choosing a range sends RANGE with its index, then queries the limits. MaxY and the axis then
    // take the new upper bound, 100000.
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"RANGE=2", 0}, {"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39}}));
    EXPECT_EQ(window->MaxY, 100000);
    EXPECT_EQ(window->Plot0->LeftAxis()->Max(), 100000);
    // The range list is locked while measuring and unlocked on stop.
    window->StartMeasure();
    EXPECT_FALSE(window->cbRange->isEnabled());
    window->StopMeasure();
    EXPECT_TRUE(window->cbRange->isEnabled());
}

TEST(SingleValueRelay, G886OpensOnItsThirdRangeOnlyWhenItHasOne)
{
    {
        RelayedSensor sensor("G886", MakeRangeSensor({"0,2000", "0,20000", "0,200000"}, 0));
        auto *window = sensor.Get<TfmG886>();
        ASSERT_NE(window, nullptr);
        // The third item reads 0..180000 although the sensor reported 0,200000, and MaxY follows
        // the listed value.
        EXPECT_EQ(window->cbRange->itemText(2), QStringLiteral("0..180000"));
        EXPECT_EQ(window->cbRange->currentIndex(), 2);
        EXPECT_EQ(window->MaxY, 180000);
    }
    RelayedSensor sensor("G886", MakeRangeSensor({"0,2000", "0,20000"}, 0));
    auto *window = sensor.Get<TfmG886>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->cbRange->currentIndex(), 0);
    // With only two ranges the window stays on range 0 and sends no RANGE=n switch.
    for (const Wire &w : sensor.Take())
        EXPECT_FALSE(w.command.startsWith("RANGE=") && w.command != "RANGE=?") << w.command.toStdString();
}

TEST(SingleValueRelay, HeaterControls)
{
    RelayedSensor sensor("W741", emu::MakeW741());
    auto *window = sensor.Get<TfmW741>();
    ASSERT_NE(window, nullptr);
    // The button captions show the power of 40 and the time of 10 held by the emulated sensor.
    EXPECT_EQ(window->btnPower->text(), QStringLiteral("Мощность : 40"));
    EXPECT_EQ(window->btnTime->text(), QStringLiteral("Время эксперимента : 10"));
    EXPECT_FALSE(window->sbMarker->isHidden());
    EXPECT_TRUE(window->sbZero->isHidden());
    sensor.Take();

    // Refused entries come back in the box as typed; the accepted one goes out as typed.
    sensor.entries = {"0", "101", "abc", "050"};
    window->btnPower->click();
    ASSERT_EQ(sensor.asked.size(), 4);
    EXPECT_EQ(sensor.asked[0].proposed, QStringLiteral("40"));
    EXPECT_EQ(sensor.asked[0].prompt, QStringLiteral("Введите мощность (1..100):"));
    EXPECT_EQ(sensor.asked[3].proposed, QStringLiteral("abc"));
    // Each of the three refusals shows the range message, even the non-number "abc".
    ASSERT_EQ(sensor.boxes.boxes().size(), 3);
    for (const ShownBox &box : sensor.boxes.boxes()) {
        EXPECT_EQ(box.text, QStringLiteral("Значение должно лежать в пределах от 1 до 100 ед."));
        EXPECT_EQ(box.caption, QStringLiteral("Внимание"));
    }
    EXPECT_EQ(window->btnPower->text(), QStringLiteral("Мощность : 050"));
    // The time bound is 30, so "31" is refused and "30" accepted.
    sensor.entries = {"31", "30"};
    window->btnTime->click();
    EXPECT_EQ(sensor.boxes.boxes().last().text,
              QStringLiteral("Значение должно лежать в пределах от 1 до 30 c."));
    // A cancelled prompt leaves the time at 30.
    sensor.entries = {QString()};
    window->btnTime->click();
    EXPECT_EQ(window->btnTime->text(), QStringLiteral("Время эксперимента : 30"));
    window->bbCooling->click();
    window->bbStop->click();
    // Only accepted entries reach the sensor, followed by the cooling and stop commands.
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"POWER=050", 0}, {"TIME=30", 0}, {"COOLING", 0}, {"STOP", 0}}));
    EXPECT_EQ(sensor.model->Value("POWER"), "050");

    // While measuring only the stop is offered, and it is sent at once.
    window->StartMeasure();
    for (QWidget *control :
         std::initializer_list<QWidget *>{window->btnPower, window->btnTime, window->bbCooling})
        EXPECT_FALSE(control->isEnabled());
    EXPECT_TRUE(window->bbStop->isEnabled());
    window->bbStop->click();
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"STOP", 0}}));
    window->StopMeasure();

    // A refused stop is shown and logged.
    const qsizetype before = sensor.boxes.boxes().size();
    sensor.model->Refuse("STOP");
    window->bbStop->click();
    // Exactly one more box appears for the refused stop.
    ASSERT_EQ(sensor.boxes.boxes().size(), before + 1);
    EXPECT_TRUE(
        sensor.boxes.boxes().last().text.startsWith(QStringLiteral("Датчик не выполнил команду остановки")));
    // A log line is found if it starts with the handler's name.
    bool logged = false;
    for (const QString &line : sensor.log.Texts())
        logged = logged || line.startsWith(QStringLiteral("TfmW741::bbStopClick"));
    EXPECT_TRUE(logged);
}

TEST(SingleValueRelay, HeaterStopWhileTheDeviceMeasures)
{
    RelayedSensor sensor("W741", emu::MakeW741(), {}, "EMUHUB", [](emu::SensorEmulator &engine) {
        // The port streams a ramp, so that starting a measurement produces points on Line0.
        engine.SetPortStream(0, emu::PortStream::Ramp(20, 0.5, 1, 100000));
    });
    auto *window = sensor.Get<TfmW741>();
    ASSERT_NE(window, nullptr);
    sensor.main->Action("acMeasureStart")->trigger();
    ASSERT_TRUE(WaitUntil([&] { return window->Line0->Count() >= 3; }, 20000));
    sensor.Take();
    const qsizetype before = sensor.boxes.boxes().size();
    const int points = window->Line0->Count();
    // The click comes while the device is still measuring.
    window->bbStop->click();
    // The measurement ends so that the stop reaches the sensor at once; the points stay and
    // the window's controls come back.
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"STOP", 0}}));
    // A stop accepted during measurement shows no box.
    EXPECT_EQ(sensor.boxes.boxes().size(), before);
    EXPECT_FALSE(sensor.main->Action("acMeasureStop")->isEnabled());
    EXPECT_TRUE(sensor.main->Action("acMeasureStart")->isEnabled());
    EXPECT_TRUE(window->btnPower->isEnabled());
    // The measured points stay: the count is at least what it was before the stop.
    EXPECT_GE(window->Line0->Count(), points);
    // A second stop, now idle, goes out the same way.
    window->bbStop->click();
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"STOP", 0}}));
}

// "> 0 <" down at the start: the streamed values come out as the run's first value minus
// each value (a fall reads positive), averaged after that replacement.
TEST(SingleValueRelay, ZeroButtonPlotsTheFirstValueMinusEachValue)
{
    const struct {
        QList<double> streamed; // repeated by the sensor
        const char *average;
        std::vector<double> points;
    } cases[] = {
        {{5, 5, 4.5, 6}, "1", {0, 0, 0.5, -1, 0, 0, 0.5, -1}},
        {{3, 3, 2, 1}, "2", {0, 1.5, 0, 1.5}},
    };
    // First case, average 1: the first value is 5, so 5,5,4.5,6 become 0,0,0.5,-1 and then repeat.
    // Second case, average 2: 3,3,2,1 become 0,0,1,2, and their pairs average to 0 and 1.5.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.average);
        RelayedSensor sensor("R041", emu::MakeS347(), {}, "EMUHUB", [&c](emu::SensorEmulator &engine) {
            engine.SetPortStream(0, emu::PortStream::Table(c.streamed, 1, 20000));
        });
        auto *window = sensor.Get<TfmDatSensor>();
        ASSERT_NE(window, nullptr);
        // R041's window offers the zero button, which W741 keeps hidden.
        ASSERT_FALSE(window->sbZero->isHidden());
        window->sbZero->setChecked(true);
        window->edAVG->setText(QString::fromLatin1(c.average));
        sensor.main->Action("acMeasureStart")->trigger();
        const int wanted = int(c.points.size());
        // The measurement is stopped before the assert, so it ends even if the wait ran out.
        const bool enough = WaitUntil([&] { return window->Line0->Count() >= wanted; }, 20000);
        sensor.main->Action("acMeasureStop")->trigger();
        ASSERT_TRUE(enough) << window->Line0->Count();
        // The first four samples the emulator sent on port 0 must equal the table, so the expected
        // points follow from known inputs.
        ASSERT_EQ(sensor.pty.Engine().SentSamples(0, 0).mid(0, 4), c.streamed);
        for (int i = 0; i < wanted; ++i)
            EXPECT_DOUBLE_EQ(window->Line0->Y(i), c.points[size_t(i)]) << "point " << i;
    }
}

TEST(SingleValueRelay, HubChannelWindowOnlyOnTheNamedHub)
{
    {
        RelayedSensor sensor("V647", emu::MakeHubChannel("L"), {}, "V-Trelinka");
        auto *window = sensor.Get<TfmDatAMeasureMDI>();
        ASSERT_NE(window, nullptr);
        // In linear mode the axis, the bounds 0..200 and the format come from the V647 model.
        EXPECT_EQ(window->Plot0->LeftAxis()->Caption(), QStringLiteral("V, мл"));
        EXPECT_EQ(window->MinY, 0);
        EXPECT_EQ(window->MaxY, 200);
        EXPECT_EQ(window->FormatY, QStringLiteral("0.0"));
        EXPECT_TRUE(window->acCalibrateCorrection->isEnabled());
        sensor.Take();
        // The ADC mode takes the sensor's limits; back to linear, the model's range.
        window->cbInterpol->setCurrentIndex(1);
        window->cbInterpol->activated(1);
        EXPECT_EQ(sensor.Take(), (QList<Wire>{{"MODE=A", 0},
                                              {"MIN_VALUE=?", 39},
                                              {"MAX_VALUE=?", 39},
                                              {"MIN_FREQ=?", 39},
                                              {"MAX_FREQ=?", 39},
                                              {"FREQ=?", 39}}));
        EXPECT_EQ(window->MaxY, 100);
        window->cbInterpol->setCurrentIndex(0);
        window->cbInterpol->activated(0);
        // Back in linear mode, MaxY returns to the model's 200 and the sensor's mode is again "L".
        EXPECT_EQ(window->MaxY, 200);
        EXPECT_EQ(sensor.model->Value("MODE"), "L");
        // A refused switch leaves the list with the sensor's mode.
        sensor.model->Refuse("MODE=A");
        window->cbInterpol->setCurrentIndex(1);
        window->cbInterpol->activated(1);
        // After a refused switch the list returns to item 0, the sensor's mode.
        EXPECT_EQ(window->cbInterpol->currentIndex(), 0);
    }
    {
        RelayedSensor sensor("Y541", emu::MakeHubChannel("A"), {}, "V-Trelinka");
        auto *window = sensor.Get<TfmDatAMeasureMDI>();
        ASSERT_NE(window, nullptr);
        // A channel in mode "A" opens on the ADC item. Y541 has no correction, so correction
        // calibration is disabled.
        EXPECT_EQ(window->cbInterpol->currentIndex(), 1);
        EXPECT_EQ(window->MaxY, 100); // the sensor's limit in the ADC mode
        EXPECT_FALSE(window->acCalibrateCorrection->isEnabled());
    }
    RelayedSensor sensor("V647", emu::MakeHubChannel("L"), {}, "EMUHUB");
    // On a hub other than the named one, V647 gets no hub-channel window.
    EXPECT_EQ(sensor.Get<TfmDatAMeasureMDI>(), nullptr);
}

} // namespace
