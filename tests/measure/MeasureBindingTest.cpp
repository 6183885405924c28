// Binding a window to a laboratory work's sensor record: which records it accepts, what it
// takes from the bound record, the scenario section it writes, and the column chooser.
#include "MeasureWindowFixture.h"
#include "ProcessTableFixture.h"
#include "platform/IniFile.h"
#include "platform/NumberFormat.h"

#include <QAction>
#include <QComboBox>

namespace
{

class MeasureBindingTest : public MeasureWindowTest
{
};

// Each alternative gets Freq 4000, so a bound result with Freq 4000 shows that BindSensor returned
// the matching alternative rather than the main record.
tMySensor Record(const QString &name, const QStringList &alternatives = {})
{
    tMySensor sensor;
    sensor.Name = name;
    for (const QString &alt : alternatives) {
        tMySensor a;
        a.Name = alt;
        a.Freq = 4000;
        sensor.Alternatives.push_back(a);
    }
    return sensor;
}

TEST_F(MeasureBindingTest, AcceptsAndBindsByExactModelCode)
{
    TfmMeasureMDI window;
    window.ModelCode = "D377";
    struct Case {
        tMySensor record;
        bool accepted;
    };
    // Matching is exact and case-sensitive: "d377" is refused both as the main code and as an
    // alternative. An alternative list is searched past a non-matching entry: "D3770" is skipped
    // and "D377" accepts the record.
    const Case cases[] = {
        {Record("D377"), true},
        {Record("d377"), false},
        {Record("R541", {"D3770", "D377"}), true},
        {Record("R541", {"d377"}), false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(window.AcceptsSensor(c.record), c.accepted) << c.record.Name.toStdString();

    // With alternatives "D3770" then "D377", the result is the "D377" alternative (Name D377, Freq
    // 4000). The longer code that merely starts with D377 does not match.
    const tMySensor bound = window.BindSensor(Record("R541", {"D3770", "D377"}));
    EXPECT_EQ(bound.Name, "D377");
    EXPECT_EQ(bound.Freq, 4000);
    EXPECT_EQ(window.SensorCode, "R541"); // the main record's code, also when an alternative matched
    // Unbinding clears SensorCode, so a later check sees no bound record.
    window.UnbindSensor();
    EXPECT_TRUE(window.SensorCode.isEmpty());
}

TEST_F(MeasureBindingTest, InitExperimentAppliesTheRecordAndSendsItsPeriod)
{
    auto window = MakeWindow("D377", 1);
    window->ModelCode = "D377";
    tMySensor record = Record("D377");
    record.MinX = -2;
    record.MaxX = 8.5;
    record.Freq = 20000;
    record.FormatX = "0.00";
    record.FormatY = "0.0";
    // InitExperiment copies the record's X limits and formats. Its one command is FREQ with the
    // record's Freq, and Period becomes 20000 once that is sent.
    window->InitExperiment(record);
    EXPECT_EQ(window->MinX, -2);
    EXPECT_EQ(window->MaxX, 8.5);
    EXPECT_EQ(window->FormatX, "0.00");
    EXPECT_EQ(window->FormatY, "0.0");
    EXPECT_EQ(host.Commands(), QStringList{"FREQ=20000"});
    EXPECT_EQ(window->Period, 20000);
}

TEST_F(MeasureBindingTest, FixMinXOfOneSwitchesTheAutomaticMinimumOn)
{
    struct Case {
        const char *param; // nullptr: none
        bool before;
        bool after;
    };
    // Only the exact value "1" turns the automatic minimum on. "0", "2", a non-number or a missing
    // FixMinX all leave it off, even when it was on before, so the record both sets and clears it.
    const Case cases[] = {
        {"FixMinX=1", false, true}, {"FixMinX=1", true, true},  {"FixMinX=0", true, false},
        {"FixMinX=2", true, false}, {"FixMinX=x", true, false}, {nullptr, true, false},
        {nullptr, false, false},
    };
    for (const Case &c : cases) {
        auto window = MakeWindow("D377");
        // Triggering the action is how the "before" state is reached; the ASSERT confirms that the
        // action and AutoXMin move together.
        if (c.before)
            window->acFixMinX->trigger();
        ASSERT_EQ(window->AutoXMin, c.before);
        tMySensor record = Record("D377");
        if (c.param)
            record.Params.Add(c.param);
        window->InitExperiment(record);
        EXPECT_EQ(window->AutoXMin, c.after) << (c.param ? c.param : "none");
        // The action's check mark follows AutoXMin after InitExperiment.
        EXPECT_EQ(window->acFixMinX->isChecked(), c.after);
    }
}

TEST_F(MeasureBindingTest, SaveExperimentWritesTheScenarioKeys)
{
    DotDecimalSeparator dot;
    TfmMeasureMDI window;
    window.ModelCode = "D377";
    window.Period = 5000;
    window.FormatX = "0.00";
    window.SetXRange(-1.5, 12.25);
    const QString path = m_dir.filePath("scenario.ini");
    IniFile ini(path);
    window.SaveExperiment(ini, "Sensor2");
    IniFile back(path);
    // Name comes from ModelCode and Freq from Period. MinX and MaxX are written in the "0.00"
    // form, so -1.5 becomes "-1.50"; the keys come in this order.
    EXPECT_EQ(back.readSectionValues("Sensor2"),
              QStringList({"ID=1", "Name=D377", "Freq=5000", "FormatX=0.00", "MinX=-1.50", "MaxX=12.25"}));
}

TEST_F(MeasureBindingTest, ChooserOffersTheSensorsColumnsWhenThereIsAChoice)
{
    struct Case {
        const char *model;
        QStringList fields;
        int mode;
        QStringList offered; // empty: hidden
    };
    // Unrelated columns such as "x" are dropped. Rewrite mode hides the chooser in both R541
    // cases. The "_X"/"_T_X" pair is offered for R541 but not for D377.
    const Case cases[] = {
        {"D377", {"_D377_1", "x", "_D377_2"}, TableMode::Edit, {"_D377_1", "_D377_2"}},
        {"D377", {"_D377", "_T_D377"}, TableMode::Edit, {}},
        {"R541", {"_R541", "_T_R541"}, TableMode::Edit, {"_R541", "_T_R541"}},
        {"R541", {"_R541", "_T_R541"}, TableMode::Append, {"_R541", "_T_R541"}},
        {"R541", {"_R541", "_T_R541"}, TableMode::Rewrite, {}},
        {"R541", {"_R541_1", "_R541_2"}, TableMode::Rewrite, {}},
    };
    for (const Case &c : cases) {
        FixtureTable table(c.fields);
        table.mode = c.mode;
        TableWindow window(&table);
        // Tag 3 is the value every DistinctColumnChoosers notice below must carry.
        window.Tag = 3;
        window.ModelCode = c.model;
        window.BindSensor(Record(c.model));
        // Notices posted while binding are cleared, so only those from FillTableChooser are
        // counted.
        notices.notices.clear();
        window.FillTableChooser();
        QStringList offered, labels;
        for (int i = 0; i < window.cbChoose->count(); ++i) {
            // Item data holds the column name and item text holds its label.
            offered.append(window.cbChoose->itemData(i).toString());
            labels.append(window.cbChoose->itemText(i));
        }
        EXPECT_EQ(offered, c.offered) << c.model << " " << c.mode;
        EXPECT_EQ(window.cbChoose->isHidden(), c.offered.isEmpty()) << c.model << " " << c.mode;
        if (!offered.isEmpty()) {
            EXPECT_EQ(labels.first(), "label " + offered.first());
        }
        // Reset and fill each tell the main window, by the window's Tag.
        const std::vector<PostedNotice> sync = {{AppMsg::DistinctColumnChoosers, 3, 0},
                                                {AppMsg::DistinctColumnChoosers, 3, 0}};
        // Exactly two notices are expected in every case, including those where the chooser ends
        // up hidden.
        EXPECT_EQ(notices.Of(AppMsg::DistinctColumnChoosers), sync);
    }
}

TEST_F(MeasureBindingTest, ResetHidesAndEmptiesTheChooser)
{
    FixtureTable table({"_D377_1", "_D377_2"});
    TableWindow window(&table);
    window.ModelCode = "D377";
    window.BindSensor(Record("D377"));
    window.FillTableChooser();
    ASSERT_EQ(window.cbChoose->count(), 2);
    // Resetting removes every item and hides the chooser again.
    window.ResetTableChooser();
    EXPECT_EQ(window.cbChoose->count(), 0);
    EXPECT_TRUE(window.cbChoose->isHidden());
}

} // namespace
