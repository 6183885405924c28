// The calibrated windows of this group against emulated sensors through the program's
// relay: what each asks on opening, the scope choice, the typed room and solution
// temperatures on the wire, and the pH axis without units.
#include "sensors/RelayedSensor.h"

#include "emulator/CalibrationTableModels.h"
#include "emulator/sensors/calibrated/PeriodicSignalModels.h"
#include "emulator/sensors/calibrated/ReferenceTemperatureModels.h"
#include "platform/TextCodec.h"
#include "platform/plot/XYPlot.h"
#include "sensors/calibrated/D147FM.h"
#include "sensors/calibrated/D647FM.h"
#include "sensors/calibrated/H347FM.h"
#include "sensors/calibrated/S647FM.h"
#include "sensors/calibrated/Y847FM.h"
#include "sensors/calibrated/Y947FM.h"

#include <QComboBox>
#include <QToolButton>

// Each model code must open its window class and send exactly the expected commands after the
// table query. It must also caption its plot and show no message box.
TEST(ReferenceTemperatureRelay, EachWindowAsksItsSettingsOnOpening)
{
    const struct {
        const char *code;
        const char *className;
        std::function<std::shared_ptr<emu::StatefulSensor>()> sensor;
        QList<Wire> expected;
        // The expected left-axis caption of Plot0.
        const char *caption; // a single plot takes the sensor's caption and units
    } cases[] = {
        {"D141", "TfmD141", [] { return emu::MakeBodySignalSensor(); }, {}, "Value, V"},
        {"D147", "TfmD147", [] { return emu::MakeD147(1); },
         QList<Wire>{{"SCOPE=?", 1}} + Limits + QList<Wire>{{"EXT_TEMP=?", 39}, {"EXT_TEMP=?", 39}},
         "Value, V"},
        {"D149", "TfmD147", [] { return emu::MakeD147(); },
         QList<Wire>{{"SCOPE=?", 1}} + Limits + QList<Wire>{{"EXT_TEMP=?", 39}, {"EXT_TEMP=?", 39}},
         "Value, V"},
        {"H347", "TfmH347", emu::MakeH347, {{"EXT_TEMP=20", 0}, {"EXT_TEMP=?", 39}}, "Value"},
        {"D647", "TfmD647", [] { return emu::MakeBodySignalSensor(); }, {}, "dT, °C"},
        {"S647", "TfmS647", [] { return emu::MakeBodySignalSensor(); }, {}, "Значение"},
        {"Y947", "TfmY947", [] { return emu::MakeBodySignalSensor(); }, {}, "Value, V"},
        {"Y967", "TfmY947", [] { return emu::MakeBodySignalSensor(); }, {}, "Value, V"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        RelayedSensor sensor(c.code, c.sensor());
        TfmMeasureMDI *window = sensor.main->FindMeasureWindow(0);
        ASSERT_NE(window, nullptr);
        EXPECT_STREQ(window->metaObject()->className(), c.className);
        // Only the traffic after the table query is compared, since AfterTableQuery is applied to
        // everything taken.
        EXPECT_EQ(AfterTableQuery(sensor.Take()), c.expected);
        // All these windows must be calibrated windows, otherwise Plot0 cannot be read.
        auto *calibrated = dynamic_cast<TfmCalibratedSensor *>(window);
        ASSERT_NE(calibrated, nullptr);
        EXPECT_EQ(calibrated->Plot0->LeftAxis()->Caption(), QString::fromUtf8(c.caption));
        // On failure this prints the text of the first box shown.
        EXPECT_TRUE(sensor.boxes.boxes().isEmpty()) << sensor.boxes.boxes().value(0).text.toStdString();
    }
}

TEST(ReferenceTemperatureRelay, RoomTemperatureAndScope)
{
    // The emulated sensor starts at scope 1 and 22.5 °C, as the next two checks read back.
    RelayedSensor sensor("D147", emu::MakeD147(1, "22.5"));
    auto *window = sensor.Get<TfmD147>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->cbScope->currentIndex(), 1);
    EXPECT_EQ(window->sbTemp->text(), QStringLiteral("To=22.5"));
    // Drains the opening traffic, so the next check sees only what the scope change sends.
    sensor.Take();

    // The acknowledgement of a scope reads the limits and the temperature again.
    window->cbScope->setCurrentIndex(2);
    // The handler is called by hand after the index is set.
    window->cbScopeChange();
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"SCOPE=2", 0}} + Limits + QList<Wire>{{"EXT_TEMP=?", 39}}));
    EXPECT_EQ(sensor.model->Value("SCOPE"), "2");

    const struct {
        QStringList typed;
        QStringList warnings;
        QList<Wire> wire;
        QString caption;
    } cases[] = {
        {{"25,5"}, {}, {{"EXT_TEMP=25.5", 0}}, "To=25.5"},
        {{"9.9", "40.1", "abc", "40"},
         {"Комнатная температура должна лежать в пределах от 10 до 40 °C.",
          "Комнатная температура должна лежать в пределах от 10 до 40 °C.", "Введите вещественное число."},
         {{"EXT_TEMP=40.0", 0}},
         "To=40.0"},
        {{"10"}, {}, {{"EXT_TEMP=10.0", 0}}, "To=10.0"},
        {{QString()}, {}, {}, "To=10.0"}, // cancelled: nothing sent
    };
    // Answers are used in order: an out-of-range answer or a non-number shows a warning and asks
    // again, and the accepted value is sent with one decimal (40 becomes "40.0"). The cases share
    // one window, so the cancelled case keeps "To=10.0" from the case before it and sends nothing.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.caption.toStdString());
        sensor.entries = c.typed;
        sensor.asked.clear();
        sensor.boxes.boxes().clear();
        window->sbTempClick();
        EXPECT_EQ(sensor.asked.value(0).prompt, QStringLiteral("Введите комнатную температуру, °C:"));
        QStringList warnings;
        for (const auto &box : sensor.boxes.boxes())
            warnings.append(box.text);
        EXPECT_EQ(warnings, c.warnings);
        EXPECT_EQ(sensor.Take(), c.wire);
        EXPECT_EQ(window->sbTemp->text(), c.caption);
    }
    // The sensor keeps the last value sent.
    EXPECT_EQ(sensor.model->Value("EXT_TEMP"), "10.0");
    // During a run both the scope and the temperature are locked, and stopping frees the
    // temperature again.
    window->StartMeasure();
    EXPECT_FALSE(window->cbScope->isEnabled());
    EXPECT_FALSE(window->sbTemp->isEnabled());
    window->StopMeasure();
    EXPECT_TRUE(window->sbTemp->isEnabled());
}

TEST(ReferenceTemperatureRelay, SolutionTemperatureAndUnitlessAxis)
{
    emu::SensorSettings settings;
    settings.caption = "pH";
    // Units are given to the sensor, yet the window keeps none, so the axis shows just "pH".
    settings.units = ToCp1251(QStringLiteral("ед."));
    RelayedSensor sensor("H347", emu::MakeH347(), settings);
    auto *window = sensor.Get<TfmH347>();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->Plot0->LeftAxis()->Caption(), QStringLiteral("pH"));
    EXPECT_TRUE(window->Units.isEmpty());
    // The new window set the sensor to 20 °C and shows what the sensor answered.
    EXPECT_EQ(sensor.model->Value("EXT_TEMP"), "20");
    EXPECT_EQ(window->sbTemp->text(), QStringLiteral("T раствора,°C=20"));
    sensor.Take();
    // 101 is out of range and gives one warning, and 36.6 is then sent.
    sensor.entries = {"101", "36.6"};
    window->sbTempClick();
    // The query offers the sensor's current 20 as its starting value.
    EXPECT_EQ(sensor.asked.value(0).proposed, QStringLiteral("20"));
    ASSERT_EQ(sensor.boxes.boxes().size(), 1);
    EXPECT_EQ(sensor.boxes.boxes()[0].text,
              QStringLiteral("Температура раствора должна лежать в пределах от 0 до 100 °C."));
    EXPECT_EQ(sensor.Take(), (QList<Wire>{{"EXT_TEMP=36.6", 0}}));
    EXPECT_EQ(window->sbTemp->text(), QStringLiteral("T раствора,°C=36.6"));
}

TEST(ReferenceTemperatureRelay, BloodPressureReadsItsTableAndSetsItsPeriod)
{
    std::unique_ptr<emu::CalibrationTableSensor> table;
    // The calibration-table sensor is built inside the engine callback and owned by the test, so
    // it can be reset before the sensor is torn down.
    RelayedSensor sensor("Y847", nullptr, {}, "EMUHUB", [&](emu::SensorEmulator &engine) {
        emu::CalibrationSensorState state;
        // The sensor's table runs from -50 to 350, yet the axis is still set to -30..180.
        state.base.points = {{"0", "-50"}, {"4000", "350"}};
        state.base.min = "-50";
        state.base.max = "350";
        table = std::make_unique<emu::CalibrationTableSensor>(engine, 0, state);
    });
    auto *window = sensor.Get<TfmY847>();
    ASSERT_NE(window, nullptr);
    const QList<Wire> wires = AfterTableQuery(sensor.Take());
    ASSERT_GE(wires.size(), 2);
    // The window first sends FILTER=0 and ends with FREQ=1000, which is also the Period it keeps.
    EXPECT_EQ(wires.first(), (Wire{"FILTER=0", 0}));
    EXPECT_EQ(wires.last(), (Wire{"FREQ=1000", 0}));
    EXPECT_EQ(window->Period, 1000);
    EXPECT_EQ(window->cbInterpol->currentIndex(), TfmDatCMeasureMDI::AdcCalibrated);
    EXPECT_EQ(window->CalibrationTable.Count(), 2);
    EXPECT_EQ(window->Plot0->LeftAxis()->Min(), -30);
    EXPECT_EQ(window->Plot0->LeftAxis()->Max(), 180);
    EXPECT_TRUE(sensor.boxes.boxes().isEmpty()) << sensor.boxes.boxes().value(0).text.toStdString();
    table.reset(); // leaves the engine's port while the engine is there
}
