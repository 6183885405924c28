// The calibrated windows with a switch of their sensor (voltage kind, range, sub-sensor,
// magnet power, display range) against emulated sensors through the program's relay: what
// each window asks on opening, what each change sends, and the range the window then shows.
#include "sensors/RelayedSensor.h"

#include "emulator/sensors/switches/SwitchModels.h"
#include "platform/plot/XYPlot.h"
#include "sensors/switches/H549FM.h"
#include "sensors/switches/J648FM.h"
#include "sensors/switches/R695FM.h"
#include "sensors/switches/R6XXFM.h"
#include "sensors/switches/S447FM.h"
#include "sensors/switches/V846FM.h"
#include "sensors/switches/Y540FM.h"

#include <QComboBox>
#include <QPushButton>

namespace
{

// The two range queries a window sends after a switch is acknowledged; appended to the expected
// lists throughout.
const QList<Wire> MinMax = {{"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39}};
// What the calibrated window's mode reply asks again.
const QList<Wire> ModeQueries = {{"CAPTION=?", 39},   {"UNITS=?", 39},    {"MIN_VALUE=?", 39},
                                 {"MAX_VALUE=?", 39}, {"MIN_FREQ=?", 39}, {"MAX_FREQ=?", 39},
                                 {"FREQ=?", 39}};

// The window's own commands after the calibrated window's initialisation.
QList<Wire> OwnPart(const QList<Wire> &wires)
{
    // ModelPart is applied first, then everything up to and including the first TABLE=? is dropped
    // as the shared calibrated initialisation, so [CAPTION=?, TABLE=?, VOLTAGE=?] leaves
    // [VOLTAGE=?]; with no TABLE=? the whole model part is returned.
    QList<Wire> model = ModelPart(wires);
    for (qsizetype i = 0; i < model.size(); ++i)
        if (model[i].command == "TABLE=?")
            return model.mid(i + 1);
    return model;
}

// Expected bounds of the left axis of Plot0.
struct Range {
    double min, max;
};

// Both bounds are compared through EXPECT_DOUBLE_EQ, so they must agree to within a few units in
// the last place.
void ExpectRange(TfmCalibratedSensor *window, Range range)
{
    EXPECT_DOUBLE_EQ(window->Plot0->LeftAxis()->Min(), range.min);
    EXPECT_DOUBLE_EQ(window->Plot0->LeftAxis()->Max(), range.max);
}

// Each case names a sensor code, a factory for its emulated sensor, the commands the window sends
// after the calibrated initialisation, and extra checks on the opened window; Y540 and J648 expect
// no own commands at all.
TEST(SwitchWindowRelay, EachWindowReadsItsSettingOnOpening)
{
    const struct {
        const char *code;
        std::function<std::shared_ptr<emu::StatefulSensor>()> sensor;
        QList<Wire> expected;
        std::function<void(TfmCalibratedSensor *)> check;
    } cases[] = {
        {"R687", [] { return emu::MakeVoltageSensor("A"); }, QList<Wire>{{"VOLTAGE=?", 1}} + MinMax,
         [](TfmCalibratedSensor *w) {
             // The sensor answers A, so the voltage box lands on its second entry and the axis
             // takes the window's millivolt caption.
             auto *r = dynamic_cast<TfmR6XX *>(w);
             ASSERT_NE(r, nullptr);
             EXPECT_EQ(r->cbVoltage->currentIndex(), 1);
             EXPECT_EQ(r->Plot0->LeftAxis()->Caption(), QStringLiteral("U, мВ"));
         }},
        {"R607", [] { return emu::MakeVoltageSensor("D"); }, QList<Wire>{{"VOLTAGE=?", 1}} + MinMax,
         [](TfmCalibratedSensor *w) {
             // A code without a caption of its own keeps the sensor's.
             EXPECT_EQ(w->Plot0->LeftAxis()->Caption(), QStringLiteral("Value, V"));
         }},
        {"R695",
         [] {
             // A sensor that names no caption: the window's own stays.
             auto s = emu::MakeVoltageSensor("D");
             // Refused queries appear in the expected list with the third field true, and
             // ModeQueries.mid(2) starts the re-read at MIN_VALUE=? because CAPTION=? and UNITS=?
             // are already listed there.
             s->Refuse("CAPTION=?");
             s->Refuse("UNITS=?");
             return s;
         },
         QList<Wire>{{"MODE=L", 0}, {"CAPTION=?", 0, true}, {"UNITS=?", 0, true}} + ModeQueries.mid(2) +
             QList<Wire>{{"VOLTAGE=?", 1}},
         [](TfmCalibratedSensor *w) {
             auto *r = dynamic_cast<TfmR695 *>(w);
             ASSERT_NE(r, nullptr);
             // Opening selects the fourth range entry, shown as -15..15.
             EXPECT_EQ(r->cbRange->currentIndex(), 3);
             EXPECT_EQ(r->Plot0->LeftAxis()->Caption(), QStringLiteral("U, В"));
             ExpectRange(w, {-15, 15});
         }},
        {"H549", [] { return emu::MakeConductivitySensor("0"); }, QList<Wire>{{"RANGE=?", 1}} + MinMax,
         [](TfmCalibratedSensor *w) {
             // The sensor's range 0 opens on the 0-2 entry, although in the conductivity test
             // below entries 0 and 1 both send RANGE=0.
             auto *h = dynamic_cast<TfmH549 *>(w);
             ASSERT_NE(h, nullptr);
             EXPECT_EQ(h->cbRange->currentText(), QStringLiteral("0-2 мСм/см"));
             ExpectRange(w, {0, 2});
         }},
        {"V846", [] { return emu::MakeFieldSensor("E"); },
         QList<Wire>{{"MEASURE=?", 1}} + MinMax + QList<Wire>{{"SENSOR=?", 1}} + MinMax,
         [](TfmCalibratedSensor *w) {
             // The sensor reports E, the second sub-sensor; the measure choice is read but hidden.
             auto *v = dynamic_cast<TfmV846 *>(w);
             ASSERT_NE(v, nullptr);
             EXPECT_EQ(v->cbSensor->currentIndex(), 1);
             EXPECT_TRUE(v->Choice("cbMeasure")->isHidden());
         }},
        {"S447", [] { return emu::MakeMagnetSensor("120"); }, QList<Wire>{{"MAGNET=?", 39}},
         [](TfmCalibratedSensor *w) {
             // The magnet value from the reply becomes part of the button text.
             auto *s = dynamic_cast<TfmS447 *>(w);
             ASSERT_NE(s, nullptr);
             EXPECT_EQ(s->btnMagnet->text(), QStringLiteral("Магнит : 120"));
         }},
        {"Y540",
         emu::MakeCalibratedSensor,
         {},
         [](TfmCalibratedSensor *w) {
             // The generic calibrated sensor gets no commands beyond the base's, yet the range box
             // stays visible and the axis spans 0..500.
             auto *y = dynamic_cast<TfmY540 *>(w);
             ASSERT_NE(y, nullptr);
             EXPECT_FALSE(y->cbRange->isHidden());
             ExpectRange(w, {0, 500});
         }},
        {"J648",
         emu::MakeCalibratedSensor,
         {},
         [](TfmCalibratedSensor *w) {
             // J648 turns on the automatic lower bound and opens on -40..40.
             ASSERT_NE(dynamic_cast<TfmJ648 *>(w), nullptr);
             EXPECT_TRUE(w->AutoMinY);
             ExpectRange(w, {-40, 40});
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // A fresh relay per case keeps one case's wires and message boxes out of the next.
        RelayedSensor sensor(c.code, c.sensor());
        auto *window = sensor.Get<TfmCalibratedSensor>();
        ASSERT_NE(window, nullptr);
        // The wires taken here are those sent while opening; OwnPart strips the base part before
        // comparing.
        EXPECT_EQ(OwnPart(sensor.Take()), c.expected);
        c.check(window);
        // On failure the first box's text is printed to show what the window reported.
        EXPECT_TRUE(sensor.boxes.boxes().isEmpty()) << sensor.boxes.boxes().value(0).text.toStdString();
    }
}

TEST(SwitchWindowRelay, VoltageChoiceGoesToTheSensorAndTheRangeFollows)
{
    RelayedSensor sensor("R681", emu::MakeVoltageSensor("D"));
    auto *window = sensor.Get<TfmR6XX>();
    ASSERT_NE(window, nullptr);
    // Clears the opening traffic so only the change's wires are compared.
    sensor.Take();
    window->cbVoltage->setCurrentIndex(1);
    // setCurrentIndex alone does not emit QComboBox::activated, which Qt emits only on user
    // interaction, so the test emits it to act as the user's pick.
    window->cbVoltage->activated(1);
    // The acknowledgement keeps the choice and re-reads the sensor's range.
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"VOLTAGE=A", 0}} + MinMax));
    EXPECT_EQ(sensor.model->Value("VOLTAGE"), "A");
    EXPECT_EQ(window->cbVoltage->currentIndex(), 1);

    // A work that asks for direct voltage switches the sensor back.
    tMySensor work;
    work.Params.Add(QStringLiteral("Voltage"), QStringLiteral("D"));
    // A work's Voltage=D parameter is sent to the sensor and moves the box back to its first
    // entry.
    window->InitExperiment(work);
    EXPECT_EQ(sensor.model->Value("VOLTAGE"), "D");
    EXPECT_EQ(window->cbVoltage->currentIndex(), 0);
}

TEST(SwitchWindowRelay, InvalidVoltageReplyIsReportedAndChangesNothing)
{
    auto model = emu::MakeVoltageSensor("D");
    // The sensor answers VOLTAGE with an X the window does not know, so opening reports it, leaves
    // the box on its first entry and the axis on the milliampere caption.
    model->Define("VOLTAGE", "X", emu::StatefulSensor::Shape::Letter);
    RelayedSensor sensor("R667", model);
    auto *window = sensor.Get<TfmR6XX>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->cbVoltage->currentIndex(), 0);
    ASSERT_FALSE(sensor.boxes.boxes().isEmpty());
    EXPECT_TRUE(sensor.boxes.boxes().last().text.contains(QStringLiteral("Invalid voltage response")));
    EXPECT_EQ(window->Plot0->LeftAxis()->Caption(), QStringLiteral("I, мА"));
}

TEST(SwitchWindowRelay, R695RangeFollowsTheChoicesAndRawCountsTakeTheSensors)
{
    RelayedSensor sensor("R695", emu::MakeVoltageSensor("D"));
    auto *window = sensor.Get<TfmR695>();
    ASSERT_NE(window, nullptr);
    window->cbRange->setCurrentIndex(1);
    window->cbRange->activated(1);
    // Range entry 1 shows -5..5 before any voltage change.
    ExpectRange(window, {-5, 5});
    sensor.Take();
    window->cbVoltage->setCurrentIndex(1);
    window->cbVoltage->activated(1);
    // With calibrated values only VOLTAGE=A goes out, with no range re-read, and the axis follows
    // the choice to 0..5.
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"VOLTAGE=A", 0}}));
    ExpectRange(window, {0, 5});

    // In raw counts the window shows the sensor's range, re-read after a voltage reply.
    window->cbInterpol->setCurrentIndex(TfmDatCMeasureMDI::Adc);
    window->cbInterpol->activated(TfmDatCMeasureMDI::Adc);
    sensor.Take();
    window->cbVoltage->setCurrentIndex(0);
    window->cbVoltage->activated(0);
    // In Adc mode the acknowledgement is followed by MIN_VALUE and MAX_VALUE queries and the axis
    // takes the sensor's 0..100 instead of a range from the boxes.
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"VOLTAGE=D", 0}} + MinMax));
    ExpectRange(window, {0, 100});
}

// Entries 0 and 1 both send RANGE=0 and differ only in the range shown, 0..0.2 or 0..2; entry 2
// sends RANGE=1 and shows 0..20.
TEST(SwitchWindowRelay, ConductivityEntriesShareTheSensorsRanges)
{
    const struct {
        int entry;
        QByteArray command, sensorRange;
        Range shown;
    } cases[] = {
        {0, "RANGE=0", "0", {0, 0.2}},
        {1, "RANGE=0", "0", {0, 2}},
        {2, "RANGE=1", "1", {0, 20}},
    };
    RelayedSensor sensor("H549", emu::MakeConductivitySensor("1"));
    auto *window = sensor.Get<TfmH549>();
    ASSERT_NE(window, nullptr);
    // The sensor starts at range 1, which opens on entry 2.
    EXPECT_EQ(window->cbRange->currentIndex(), 2);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        // Clears the previous entry's traffic so each entry is compared alone.
        sensor.Take();
        window->cbRange->setCurrentIndex(c.entry);
        window->cbRange->activated(c.entry);
        EXPECT_EQ(sensor.Take(), (QList<Wire>{{c.command, 0}} + MinMax));
        EXPECT_EQ(sensor.model->Value("RANGE"), c.sensorRange);
        ExpectRange(window, c.shown);
    }
    // No entry: the change is refused and nothing is sent.
    sensor.Take();
    window->cbRange->setCurrentIndex(-1);
    // With no entry there is nothing to activate, so cbRangeChange is called directly inside
    // Guarded, and its refusal is expected as an "Unknown range." box.
    window->Guarded([&] { window->cbRangeChange(); });
    EXPECT_TRUE(sensor.Take().isEmpty());
    EXPECT_TRUE(sensor.boxes.boxes().last().text.contains(QStringLiteral("Unknown range.")));
}

TEST(SwitchWindowRelay, WorkRangeChoosesTheFieldSubSensor)
{
    RelayedSensor sensor("V846", emu::MakeFieldSensor("M"));
    auto *window = sensor.Get<TfmV846>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->cbSensor->currentIndex(), 0);
    tMySensor work;
    // A work range of 1 selects the second sub-sensor, E.
    work.Params.Add(QStringLiteral("Range"), QStringLiteral("1"));
    sensor.Take();
    window->InitExperiment(work);
    const QList<Wire> wires = sensor.Take();
    const QList<Wire> tail = QList<Wire>{{"SENSOR=E", 0}} + MinMax;
    // InitExperiment may send other commands first, so only the tail of the traffic is compared.
    ASSERT_GE(wires.size(), tail.size());
    EXPECT_EQ(wires.mid(wires.size() - tail.size()), tail);
    EXPECT_EQ(window->cbSensor->currentIndex(), 1);
    EXPECT_EQ(sensor.model->Value("SENSOR"), "E");
}

TEST(SwitchWindowRelay, MagnetPowerIsCheckedAndSentAsEntered)
{
    const struct {
        QStringList typed;
        QByteArray sent; // empty: nothing
        int warnings;
    } cases[] = {
        {{"255"}, "MAGNET=255", 0},   {{"256", QString()}, "", 1},  {{"-1", "0"}, "MAGNET=0", 1},
        {{" 007"}, "MAGNET= 007", 0}, {{"12.5", QString()}, "", 1},
    };
    // Cases run in order on one sensor: 255 is accepted, 256 warns and the empty second entry
    // sends nothing, -1 warns and the retry 0 is sent, " 007" goes out as typed with its space,
    // 12.5 warns and nothing is sent.
    RelayedSensor sensor("S447", emu::MakeMagnetSensor("40"));
    auto *window = sensor.Get<TfmS447>();
    ASSERT_NE(window, nullptr);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.join(QLatin1Char('|')).toStdString());
        // Read before the click because the prompt must propose the sensor's current value, which
        // the previous case may have changed, e.g. 255 after the first.
        const QByteArray before = sensor.model->Value("MAGNET");
        sensor.Take();
        sensor.boxes.boxes().clear();
        sensor.asked.clear();
        // Each prompt the window opens takes the next string from entries.
        sensor.entries = c.typed;
        window->btnMagnetClick();
        EXPECT_EQ(sensor.boxes.boxes().size(), c.warnings);
        // Every refused entry shows the same 0..255 message; only the first box is checked.
        if (c.warnings) {
            EXPECT_EQ(sensor.boxes.boxes()[0].text,
                      QStringLiteral("Значение должно лежать в пределах от 0 до 255 ед."));
        }
        ASSERT_FALSE(sensor.asked.isEmpty());
        EXPECT_EQ(sensor.asked[0].proposed, QString::fromLatin1(before));
        if (c.sent.isEmpty()) {
            EXPECT_TRUE(sensor.Take().isEmpty());
            EXPECT_EQ(sensor.model->Value("MAGNET"), before);
        } else {
            EXPECT_EQ(sensor.Take(), (QList<Wire>{{c.sent, 0}}));
            // mid(7) skips "MAGNET=", so MAGNET=255 expects the button to read "Магнит : 255".
            EXPECT_EQ(window->btnMagnet->text(),
                      QStringLiteral("Магнит : ") + QString::fromLatin1(c.sent.mid(7)));
        }
    }
}

TEST(SwitchWindowRelay, SwitchesAreLockedDuringARunAndRawCountsKeepTheSensorsRange)
{
    RelayedSensor sensor("Y540", emu::MakeCalibratedSensor());
    auto *window = sensor.Get<TfmY540>();
    ASSERT_NE(window, nullptr);
    sensor.Take();
    window->cbRange->setCurrentIndex(0);
    window->cbRange->activated(0);
    // Entry 0 narrows the axis to 0..200 and sends nothing to the sensor.
    ExpectRange(window, {0, 200});
    EXPECT_TRUE(sensor.Take().isEmpty());
    // The range box is disabled for the run and enabled again after it.
    window->StartMeasure();
    EXPECT_FALSE(window->cbRange->isEnabled());
    window->StopMeasure();
    EXPECT_TRUE(window->cbRange->isEnabled());

    window->cbInterpol->setCurrentIndex(TfmDatCMeasureMDI::Adc);
    window->cbInterpol->activated(TfmDatCMeasureMDI::Adc);
    window->cbRange->setCurrentIndex(1);
    window->cbRange->activated(1);
    // In Adc mode entry 1 leaves the axis at 0..100, the range the test name attributes to the
    // sensor.
    ExpectRange(window, {0, 100});
}

} // namespace
