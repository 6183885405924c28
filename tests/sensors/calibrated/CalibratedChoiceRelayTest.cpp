// The calibrated-sensor windows with a setting of their own, against emulated sensors through
// the program's relay: what each asks on opening, what each control sends and how the
// sensor's reply sets the control, the caption and the value limits.
#include "sensors/RelayedSensor.h"

#include "emulator/sensors/calibrated/CalibratedChoiceModels.h"
#include "measure/PresentationHost.h"
#include "measure/WindowClock.h"
#include "platform/TextCodec.h"
#include "platform/plot/XYPlot.h"
#include "sensors/calibrated/CalibratedChoiceWindows.h"
#include "sensors/calibrated/G847FM.h"
#include "sensors/calibrated/R647FM.h"

#include <QComboBox>
#include <QToolBar>
#include <QToolButton>

TEST(CalibratedChoiceRelay, EachWindowAsksItsSettingsOnOpening)
{
    const struct {
        const char *code;
        const char *className;
        std::function<std::shared_ptr<emu::StatefulSensor>()> sensor;
        QList<Wire> expected;
        const char *caption;
        int selected[2]; // current items of the window's combo boxes
    } cases[] = {
        {"R641",
         "TfmR641",
         emu::MakeR641,
         QList<Wire>{{"RANGE=?", 1}} + Limits + QList<Wire>{{"VOLTAGE=?", 1}} + Limits,
         "I, мA",
         {0, 0}},
        {"V347",
         "TfmV347",
         [] { return emu::MakeMeasureSensor("DR"); },
         QList<Wire>{{"MEASURE=?", 1}} + Limits,
         "a, °",
         {0, -2}},
        // In the raw converter mode the unit is not asked.
        {"V347", "TfmV347", [] { return emu::MakeMeasureSensor("DR", "A"); }, {}, "a, °", {0, -2}},
        {"Q347",
         "TfmQ347",
         [] {
             auto s = emu::MakeMeasureSensor("NG");
             s->SetValue("MEASURE", "G");
             return s;
         },
         QList<Wire>{{"MEASURE=?", 1}} + Limits,
         "m, г",
         {1, -2}},
        {"H541", "TfmH541", emu::MakeH541, QList<Wire>{{"RANGE=?", 1}} + Limits, "G, мСм/см", {1, -2}},
        {"Q341", "TfmQ341", [] { return emu::MakeCalibratedSensor(); }, {}, "F, Н", {-2, -2}},
        {"J847", "TfmQ341", [] { return emu::MakeCalibratedSensor(); }, {}, "F, Н", {-2, -2}},
        {"O347", "TfmO347", [] { return emu::MakeCalibratedSensor(); }, {}, "P, мВт", {-2, -2}},
        {"H547", "TfmH547", [] { return emu::MakeCalibratedSensor(); }, {}, "G, мСм/см", {-2, -2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        // A sensor that names no quantity, so that the window's own caption shows.
        auto model = c.sensor();
        model->Refuse("CAPTION=?");
        model->Refuse("UNITS=?");
        RelayedSensor sensor(c.code, model);
        auto *window = sensor.Get<TfmCalibratedChoiceSensor>();
        ASSERT_NE(window, nullptr);
        EXPECT_STREQ(window->metaObject()->className(), c.className);
        EXPECT_EQ(AfterTableQuery(sensor.Take()), c.expected);
        EXPECT_EQ(window->Plot0->LeftAxis()->Caption(), QString::fromUtf8(c.caption));
        for (int i = 0; i < 2; ++i)
            if (c.selected[i] != -2) {
                ASSERT_LT(i, int(window->Choices.size()));
                EXPECT_EQ(window->Choices[i]->currentIndex(), c.selected[i]);
            }
        EXPECT_TRUE(sensor.boxes.boxes().isEmpty()) << sensor.boxes.boxes().value(0).text.toStdString();
        // A calibrated window is a source of the presentation windows.
        auto *source = dynamic_cast<PresentationSource *>(window);
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->SourceLine(), window->Line0);
        EXPECT_EQ(source->SourceLineMarker(), window->LineMarker0);
        EXPECT_EQ(source->SourceStaticMarker(), window->StaticMarker0);
    }
}

// The sensor's CAPTION and UNITS answers name the value axis, and with it the export's
// header and the readouts; the window's own caption stays only where the sensor names no
// quantity or where a later setting reply sets it (force or mass).
TEST(CalibratedChoiceRelay, TheSensorsCaptionAndUnitsNameTheValueAxis)
{
    const auto measure = [](const QByteArray &letters, const QByteArray &value) {
        return [letters, value] {
            auto s = emu::MakeMeasureSensor(letters);
            s->SetValue("MEASURE", value);
            s->Define("SENSOR", "M", emu::StatefulSensor::Shape::Letter, {"M", "E"});
            return s;
        };
    };
    const auto plain = [] { return emu::MakeCalibratedSensor(); };
    const char *refused = nullptr; // the sensor refuses CAPTION=? and UNITS=?
    const struct {
        const char *code;
        std::function<std::shared_ptr<emu::StatefulSensor>()> sensor;
        const char *caption, *units; // the sensor's answers; caption null: both refused
        const char *axis;
    } cases[] = {
        {"V841", measure("TG", "T"), "B", "mT", "B, mT"},
        {"V848", measure("TG", "G"), "B", "Гс", "B, Гс"},
        {"V847", measure("TG", "T"), "B", "мТл", "B, мТл"},
        // The factory's caption for V849 gives way to the sensor's own.
        {"V849", measure("TG", "T"), "B", "mT", "B, mT"},
        {"V849", measure("TG", "T"), refused, nullptr, "B, мкТл"},
        {"V841", measure("TG", "T"), refused, nullptr, "B"},
        // A sensor that names no quantity leaves the window's caption.
        {"V841", measure("TG", "T"), "", "mT", "B"},
        {"R641", emu::MakeR641, "I", "мА", "I, мА"},
        {"V347", measure("DR", "R"), "a", "рад", "a, рад"},
        {"Q341", plain, "F", "Н", "F, Н"},
        {"O347", plain, "P", "мВт", "P, мВт"},
        {"H547", plain, "Удельная проводимость", "мСм/см", "Удельная проводимость, мСм/см"},
        {"G847", [] { return emu::MakeG847({"0,1000"}, 0); }, "E", "лк", "E, лк"},
        // The unit reply comes after the sensor's caption and units.
        {"Q347", measure("NG", "G"), "F", "Н", "m, г"},
        {"Q347", measure("NG", "N"), "m", "г", "F, Н"},
        {"H541", emu::MakeH541, "Удельная проводимость", "мСм/см", "Удельная проводимость, мСм/см"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + " " + (c.caption ? c.caption : "refused") + " " +
                     (c.units ? c.units : ""));
        emu::SensorSettings settings;
        if (c.caption) {
            settings.caption = ToCp1251(QString::fromUtf8(c.caption));
            settings.units = ToCp1251(QString::fromUtf8(c.units));
        } else {
            settings.refused = {"CAPTION=?", "UNITS=?"};
        }
        RelayedSensor sensor(c.code, c.sensor(), settings);
        auto *window = sensor.Get<TfmCalibratedChoiceSensor>();
        ASSERT_NE(window, nullptr);
        const QString axis = QString::fromUtf8(c.axis);
        EXPECT_EQ(window->Plot0->LeftAxis()->Caption(), axis);
        QStringList lines;
        window->GetDataAsText(lines);
        ASSERT_FALSE(lines.isEmpty());
        EXPECT_EQ(lines[0], window->Plot0->BottomAxis()->Caption() + QLatin1Char('\t') + axis);
        // The live readout names the value the same way.
        window->AddData({2.0}, 0);
        EXPECT_TRUE(window->StatusText().startsWith(axis + QStringLiteral(" = ")))
            << window->StatusText().toStdString();
        EXPECT_TRUE(sensor.boxes.boxes().isEmpty());
    }
}

TEST(CalibratedChoiceRelay, CurrentRangeAndVoltage)
{
    RelayedSensor sensor("R641", emu::MakeR641());
    auto *window = sensor.Get<TfmR641>();
    ASSERT_NE(window, nullptr);
    QComboBox *range = window->Choice("cbRange");
    QComboBox *voltage = window->Choice("cbVoltage");
    ASSERT_TRUE(range && voltage);
    EXPECT_EQ(window->Plot0->LeftAxis()->Max(), 300);
    sensor.Take();

    // "±3000 мА": the acknowledgement re-reads the limits and the axis follows them.
    range->setCurrentIndex(1);
    window->ChoiceChange(0);
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"RANGE=1", 0}} + Limits));
    EXPECT_EQ(sensor.model->Value("RANGE"), "1");
    EXPECT_EQ(window->Plot0->LeftAxis()->Min(), -3000);
    EXPECT_EQ(window->Plot0->LeftAxis()->Max(), 3000);

    voltage->setCurrentIndex(1);
    window->ChoiceChange(1);
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"VOLTAGE=A", 0}} + Limits));

    // The sensor's answer sets the list; a digit beyond the items leaves no selection.
    const struct {
        const char *key, *value;
        QComboBox *box;
        int item;
    } replies[] = {{"VOLTAGE", "D", voltage, 0},
                   {"VOLTAGE", "A", voltage, 1},
                   {"RANGE", "0", range, 0},
                   {"RANGE", "5", range, -1}};
    for (const auto &r : replies) {
        SCOPED_TRACE(r.value);
        sensor.model->SetValue(r.key, r.value);
        window->SendCommand(QString::fromLatin1(r.key) + "=?", 1);
        EXPECT_EQ(r.box->currentIndex(), r.item);
        EXPECT_EQ(sensor.Take().mid(1), Limits);
    }

    // An unknown letter is an error, shown; the choice stays, the limits are not re-read.
    sensor.model->SetValue("VOLTAGE", "X");
    window->SendCommand("VOLTAGE=?", 1);
    EXPECT_EQ(voltage->currentIndex(), 1);
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"VOLTAGE=?", 1}}));
    ASSERT_EQ(sensor.boxes.boxes().size(), 1);
    EXPECT_EQ(sensor.boxes.boxes()[0].text, QStringLiteral("Invalid voltage response"));
    // No item, no command.
    voltage->setCurrentIndex(-1);
    window->Guarded([&] { window->ChoiceChange(1); });
    EXPECT_TRUE(sensor.Take().isEmpty());
    ASSERT_EQ(sensor.boxes.boxes().size(), 2);
    EXPECT_EQ(sensor.boxes.boxes()[1].text, QStringLiteral("Invalid voltage index"));

    // The controls are locked while measuring.
    window->StartMeasure();
    EXPECT_FALSE(range->isEnabled());
    EXPECT_FALSE(voltage->isEnabled());
    window->StopMeasure();
    EXPECT_TRUE(range->isEnabled());
    EXPECT_TRUE(voltage->isEnabled());
}

TEST(CalibratedChoiceRelay, ForceOrMassFollowsTheWork)
{
    RelayedSensor sensor("Q347", emu::MakeMeasureSensor("NG"));
    auto *window = sensor.Get<TfmQ347>();
    ASSERT_NE(window, nullptr);
    sensor.Take();
    const struct {
        const char *newtons; // null: no parameter
        const char *sent, *caption;
        int item;
    } cases[] = {{"0", "MEASURE=G", "m, г", 1},
                 {nullptr, "MEASURE=N", "F, Н", 0},
                 {"1", "MEASURE=N", "F, Н", 0},
                 {"7", "MEASURE=G", "m, г", 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sent);
        tMySensor record;
        if (c.newtons)
            record.Params.Add(QStringLiteral("Newtons"), QString::fromLatin1(c.newtons));
        window->InitExperiment(record);
        const QList<Wire> wires = sensor.Take();
        EXPECT_EQ(wires.value(0), (Wire{c.sent, 0}));
        EXPECT_EQ(wires.mid(1, 2), Limits);
        EXPECT_EQ(window->Choices[0]->currentIndex(), c.item);
        EXPECT_EQ(window->Plot0->LeftAxis()->Caption(), QString::fromUtf8(c.caption));
    }
    // The sensor's own answer also sets the caption.
    sensor.model->SetValue("MEASURE", "G");
    window->SendCommand("MEASURE=?", 1);
    EXPECT_EQ(window->Plot0->LeftAxis()->Caption(), QStringLiteral("m, г"));
}

TEST(CalibratedChoiceRelay, BalanceKeepsTheButtonBusyWithoutFreezing)
{
    ManualClock clock;
    RelayedSensor sensor("Q341", emu::MakeCalibratedSensor());
    auto *window = sensor.Get<TfmQ341>();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->sbBalance, nullptr);
    EXPECT_EQ(window->sbBalance->text(), QStringLiteral("> 0 <"));
    sensor.Take();
    window->sbBalance->click();
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"BALANCE", 0}}));
    EXPECT_FALSE(window->sbBalance->isEnabled());
    // The program keeps running while the sensor balances.
    QCoreApplication::processEvents();
    clock.Advance(2999);
    EXPECT_FALSE(window->sbBalance->isEnabled());
    clock.Advance(1);
    EXPECT_TRUE(window->sbBalance->isEnabled());
    EXPECT_TRUE(sensor.Take().isEmpty());

    // A measurement started while balancing keeps the button locked to its end.
    window->sbBalance->click();
    window->StartMeasure();
    clock.Advance(3000);
    EXPECT_FALSE(window->sbBalance->isEnabled());
    window->StopMeasure();
    EXPECT_TRUE(window->sbBalance->isEnabled());
    // Stopped before the balance ends, the button waits for the end.
    window->sbBalance->click();
    window->StartMeasure();
    window->StopMeasure();
    EXPECT_FALSE(window->sbBalance->isEnabled());
    clock.Advance(3000);
    EXPECT_TRUE(window->sbBalance->isEnabled());
}

TEST(CalibratedChoiceRelay, VoltageValueKindByOneByteCommands)
{
    std::shared_ptr<emu::StatefulSensor> model;
    emu::SensorSettings namesNothing; // the window's own caption shows
    namesNothing.refused = {"CAPTION=?", "UNITS=?"};
    RelayedSensor sensor("R647", nullptr, namesNothing, "EMUHUB",
                         [&](emu::SensorEmulator &engine) { model = emu::InstallR647(engine, 0); });
    auto *window = sensor.Get<TfmR647>();
    ASSERT_NE(window, nullptr);
    const QList<Wire> kindAndLimits = {
        {"MIN_VALUE=?", 39}, {"MAX_VALUE=?", 39}, {"MIN_FREQ=?", 39}, {"MAX_FREQ=?", 39}};
    const QList<Wire> opening = ModelPart(sensor.Take());
    EXPECT_EQ(opening, (QList<Wire>{{"ADC_REF", 39}, {"ADC_DROP", 39}, {"6", 1}} + kindAndLimits));
    EXPECT_FALSE(window->tlbCalibrate->isVisible());
    EXPECT_EQ(window->Plot0->LeftAxis()->Caption(), QStringLiteral("Напряжение U, В"));
    EXPECT_EQ(window->cbMode->currentIndex(), 0);

    // The work's "Mode" = 1 asks effective values; the sensor then reports 0xEC.
    tMySensor record;
    record.Params.Add(QStringLiteral("Mode"), QStringLiteral("1"));
    window->InitExperiment(record);
    EXPECT_EQ(sensor.Take().mid(0, 5), (QList<Wire>{{"1", 0}} + kindAndLimits));
    EXPECT_EQ(model->Value("KIND"), "1");
    window->cbMode->setCurrentIndex(0);
    window->SendCommand("6", 1);
    EXPECT_EQ(window->cbMode->currentIndex(), 1);
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"6", 1}} + kindAndLimits));

    // A refused switch is shown by the framework and asks nothing further.
    model->SetValue("REFUSE", "0");
    window->cbMode->setCurrentIndex(0);
    window->cbModeChange();
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"0", 0, true}}));
}

TEST(CalibratedChoiceRelay, VoltageAxisOnlyGrows)
{
    std::shared_ptr<emu::StatefulSensor> model;
    RelayedSensor sensor("R647", nullptr, {}, "EMUHUB",
                         [&](emu::SensorEmulator &engine) { model = emu::InstallR647(engine, 0); });
    auto *window = sensor.Get<TfmR647>();
    ASSERT_NE(window, nullptr);
    // The emulated sensor's caption and units name the value axis.
    EXPECT_EQ(window->Plot0->LeftAxis()->Caption(), QStringLiteral("Value, V"));
    PlotAxis *axis = window->Plot0->BottomAxis();
    const double min = axis->Min(), max = axis->Max();
    window->FitXAxis(window->Line0, min - 5);
    window->FitXAxis(window->Line0, (min + max) / 2);
    EXPECT_EQ(axis->Min(), min);
    EXPECT_EQ(axis->Max(), max);
    window->FitXAxis(window->Line0, max + 30);
    EXPECT_GE(axis->Max(), max + 30);
    EXPECT_EQ(axis->Min(), min); // grown, not shifted
}

TEST(CalibratedChoiceRelay, IlluminanceRangesListedByTheSensor)
{
    const struct {
        const char *name;
        QList<QByteArray> ranges;
        bool neverRefuses;
        QStringList items;
        QList<Wire> expected;
    } cases[] = {
        {"two ranges",
         {"0,1000", "0,10000"},
         false,
         {"0..1000", "0..10000"},
         QList<Wire>{{"MINMAX 0", 39}, {"MINMAX 1", 39}, {"MINMAX 2", 0, true}, {"RANGE=?", 1}} + Limits},
        {"none", {}, false, {}, {{"MINMAX 0", 0, true}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        RelayedSensor sensor("G847", emu::MakeG847(c.ranges, 1));
        auto *window = sensor.Get<TfmG847>();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(AfterTableQuery(sensor.Take()).mid(0), c.expected);
        QStringList items;
        for (int i = 0; i < window->cbRange->count(); ++i)
            items.append(window->cbRange->itemText(i));
        EXPECT_EQ(items, c.items);
        EXPECT_EQ(window->cbRange->isVisibleTo(window), !c.items.isEmpty());
        EXPECT_EQ(window->cbRange->currentIndex(), c.items.isEmpty() ? -1 : 1);
        EXPECT_TRUE(sensor.boxes.boxes().isEmpty());
    }
    // A sensor that never refuses stops being asked after sixteen ranges.
    auto endless = emu::MakeG847({"0,1000"}, 0);
    endless->SetRanges({"0,1000"}, true);
    RelayedSensor sensor("G847", endless);
    auto *window = sensor.Get<TfmG847>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->cbRange->count(), RangeList::MaxRanges);
    sensor.Take();
    window->cbRange->setCurrentIndex(0);
    window->cbRangeChange();
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"RANGE=0", 0}} + Limits));
}

TEST(CalibratedChoiceRelay, MagneticFieldUnitZeroAndRange)
{
    const struct {
        const char *code;
        const char *mode;
        QList<Wire> expected;
        int busyMs; // 0: "ZERO" returns at once
    } cases[] = {
        {"V841", "L", QList<Wire>{{"MEASURE=?", 1}} + Limits, 0},
        {"V848", "L", QList<Wire>{{"MEASURE=?", 1}} + Limits, 6000},
        {"V849", "A", {}, 0},
        {"V847", "L", QList<Wire>{{"MEASURE=?", 1}} + Limits + QList<Wire>{{"SENSOR=?", 1}} + Limits, 0},
        // In the raw converter mode V847 still asks its range.
        {"V847", "A", QList<Wire>{{"SENSOR=?", 1}} + Limits, 0},
    };
    ManualClock clock;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.code) + c.mode);
        auto model = emu::MakeMeasureSensor("TG", c.mode);
        model->Define("SENSOR", "M", emu::StatefulSensor::Shape::Letter, {"M", "E"});
        RelayedSensor sensor(c.code, model);
        auto *window = sensor.Get<TfmCalibratedChoiceSensor>();
        ASSERT_NE(window, nullptr);
        EXPECT_STREQ(window->metaObject()->className(),
                     QByteArray(c.code) == "V847" ? "TfmV847" : "TfmMagnetSensor");
        EXPECT_EQ(AfterTableQuery(sensor.Take()), c.expected);
        EXPECT_EQ(window->FormatY, QStringLiteral("0.00"));
        QComboBox *unit = window->Choice("cbMeasure");
        ASSERT_NE(unit, nullptr);
        EXPECT_FALSE(unit->isVisibleTo(window));
        if (QByteArray(c.mode) == "L") {
            EXPECT_EQ(unit->currentIndex(), 0); // the sensor said "T"
        }
        window->sbBalance->click();
        EXPECT_EQ(sensor.Take(), (QList<Wire>{{"ZERO", 0}}));
        // Busy to the last millisecond of the sensor's zeroing time, free after it.
        EXPECT_EQ(window->sbBalance->isEnabled(), c.busyMs == 0);
        clock.Advance(std::max(c.busyMs - 1, 0));
        EXPECT_EQ(window->sbBalance->isEnabled(), c.busyMs == 0);
        clock.Advance(1);
        EXPECT_TRUE(window->sbBalance->isEnabled());
    }

    // V847 bound to a work: "Range" = 1 switches to ±5 мТл, none to ±40 мТл, 5 sends nothing.
    auto model = emu::MakeMeasureSensor("TG");
    model->Define("SENSOR", "M", emu::StatefulSensor::Shape::Letter, {"M", "E"});
    RelayedSensor sensor("V847", model);
    auto *window = sensor.Get<TfmV847>();
    ASSERT_NE(window, nullptr);
    QComboBox *range = window->Choice("cbSensor");
    const struct {
        const char *range;
        const char *sent; // null: nothing
        int item;
    } works[] = {{"1", "SENSOR=E", 1}, {nullptr, "SENSOR=M", 0}, {"5", nullptr, -1}};
    for (const auto &w : works) {
        SCOPED_TRACE(w.range ? w.range : "none");
        sensor.Take();
        tMySensor record;
        if (w.range)
            record.Params.Add(QStringLiteral("Range"), QString::fromLatin1(w.range));
        window->InitExperiment(record);
        QList<Wire> sensorWires;
        for (const Wire &wire : sensor.Take())
            if (wire.command.startsWith("SENSOR"))
                sensorWires.append(wire);
        EXPECT_EQ(sensorWires, (w.sent ? QList<Wire>{{w.sent, 0}} : QList<Wire>{}));
        EXPECT_EQ(range->currentIndex(), w.item);
    }
    sensor.model->SetValue("SENSOR", "E");
    window->SendCommand("SENSOR=?", 1);
    EXPECT_EQ(range->currentIndex(), 1);
}
