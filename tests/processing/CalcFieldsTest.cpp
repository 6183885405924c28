// Calculated fields: the pieces of the variable lists, the formula columns of one record
// and of every record, check frames holding back their columns, and the expected values
// written into the frames.
#include "processing/CalcFields.h"
#include "processing/CalcFieldsVariables.h"
#include "processing/CheckValues.h"

#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

namespace
{

// Each list is a run of "name=value;" pairs, and a name is cut at its first comma ("R, Ohm" gives
// R). Statistics footers are formatted: "1,23456" with "0.00" gives 1.23, "n/a" is dropped, and an
// empty format keeps "7". Table footers keep the shown text with the comma turned to a dot. Chart
// lists are prefixed with their chart index.
TEST(CalcFieldsVariables, ListPieces)
{
    const QList<tNamedValue> rows = {{"R, Ohm", "100"}, {"V0", "2.5"}};
    struct {
        const char *what;
        QString list, expected;
    } cases[] = {
        {"source", GetSourceVariables(rows, true), "Source_R=100;Source_V0=2.5;"},
        {"source page hidden", GetSourceVariables(rows, false), ""},
        {"intermediate", GetTempVariables(rows, 3), "Temp_R=100;Temp_V0=2.5;"},
        {"intermediate in work 8", GetTempVariables(rows, 8), "R=100;V0=2.5;"},
        {"statistics footers in their format; no number left out",
         GetStatFooterVariables(
             {{0, 0, "1,23456", "0.00", "AVG"}, {2, 1, "n/a", "0.00", "TEXT"}, {3, 1, "7", "", "SUM"}}),
         "Stat_Field0_Footer0=1.23;Stat_Field3_Footer1=7;"},
        {"table footers as shown, comma turned; TEXT left out",
         GetTableFooterVariables({{1, 0, "1,23456", "0.00", "AVG"}, {2, 0, "abc", "", "TEXT"}}),
         "Table_Field1_Footer0=1.23456;"},
        {"charts", GetChartVariables({{{"A", "2.10"}}, {{"Sum", "1.00"}}}), "Chart0_A=2.10;Chart1_Sum=1.00;"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.list, c.expected) << c.what;
}

// Fields: "U" (0.00), "I", ":U/:I" (a formula column), "_Linearization0", ":U*2" and a
// string "Note".
class CalcFieldsTest : public ::testing::Test
{
protected:
    // The tests run with ',' as the decimal separator. TearDown checks that nothing changed it and
    // then restores the system one.
    void SetUp() override
    {
        SetDecimalSeparator(QLatin1Char(','));
        table.AddField({"U", FieldType::Float});
        table.AddField({"I", FieldType::Float});
        table.AddField({":U/:I", FieldType::Float});
        table.AddField({"_Linearization0", FieldType::Float});
        table.AddField({":U*2", FieldType::Float});
        table.AddField({"Note", FieldType::String});
        table.Open();
        table.SetDisplayFormat(0, "0.00");
        // Columns are held back through ColumnWaitsForCheck over the frames a test puts in the
        // list. The linearization hook returns the test's formula for any name.
        hooks.WaitsForCheck = [this](int field) { return ColumnWaitsForCheck(frames, field); };
        hooks.LinearizationFormula = [this](const QString &) { return linearization; };
    }
    void TearDown() override
    {
        EXPECT_EQ(DecimalSeparator(), QLatin1Char(','));
        SetDecimalSeparator(SystemDecimalSeparator());
    }
    // Appends and posts one record with the given U and I. A null QVariant leaves that field null.
    void add(QVariant u, QVariant i)
    {
        table.Append();
        table.SetValue(0, u);
        table.SetValue(1, i);
        table.Post();
    }
    QVariant at(int row, int field) const { return table.ValueAt(row, field); }

    RecordTable table;
    tCalcFieldsHooks hooks;
    QList<tProcessCheck *> frames;
    QString linearization;
};

// The display format "0.00" turns 1.234 into "1.23", and a fresh record shows "0.00". The formula
// columns and Note never appear in the list. The two flags together add I, which is empty while
// null, and _Linearization0.
TEST_F(CalcFieldsTest, RecordListAndDisplayFormat)
{
    add(1.234, QVariant());
    EXPECT_EQ(GetFieldValueText(table, 0), "1.23");
    EXPECT_EQ(GetRecordVariables(table, {true, true}), "U=1.23;I=;_Linearization0=;");
    EXPECT_EQ(GetRecordVariables(table, {false, false}), "U=1.23;");
    table.Append();
    EXPECT_EQ(GetFieldValueText(table, 0), "0.00");
    table.Cancel();
}

// 6 / 3 = 2, the linearization U * Source_K = 6 * 10 = 60 (the name matches despite its letter
// case), and U * 2 = 12.
TEST_F(CalcFieldsTest, OneRecordBeforePost)
{
    linearization = ":U*:SOURCE_K";
    table.Append();
    table.SetValue(0, 6.0);
    table.SetValue(1, 3.0);
    CalcFields(table, "Source_K=10;", hooks);
    EXPECT_EQ(table.Value(2).toDouble(), 2.0);
    EXPECT_EQ(table.Value(3).toDouble(), 60.0);
    EXPECT_EQ(table.Value(4).toDouble(), 12.0); // columns read earlier ones of the record
    table.Post();

    // A formula that does not check leaves its field alone: I missing (null).
    table.Append();
    table.SetValue(0, 1.0);
    table.SetValue(2, 99.0);
    linearization.clear();
    CalcFields(table, "", hooks);
    EXPECT_EQ(table.Value(2).toDouble(), 99.0);
    EXPECT_TRUE(table.IsNull(3));
    table.Post();
}

// The frame is linked to field 2, so that column stays null in both records and in the current
// one. The other columns are still computed: 6 * 2 = 12.
TEST_F(CalcFieldsTest, CheckFrameHoldsItsColumnUntilRight)
{
    add(6.0, 3.0);
    add(8.0, 2.0);
    tProcessCheck frame, other;
    frame.LinkedColumn = true;
    frame.LinkedField = 2;
    frame.Formula = ":Temp_R*2";
    other.Formula = "1/0";
    frames = {&frame, &other};
    int recalculations = 0;
    // A right answer triggers one full recalculation, which must now fill the released column.
    frame.OnRightAnswer = [&] {
        ++recalculations;
        RecalcAllRecords(table, "", hooks);
    };

    RecalcAllRecords(table, "", hooks);
    EXPECT_TRUE(table.IsNull(2) && !at(0, 2).isValid() && !at(1, 2).isValid());
    EXPECT_EQ(at(0, 4).toDouble(), 12.0);

    // With false the frame gets no text. With true it gets 1.25 * 2 = 2.5, and the frame whose
    // formula divides by zero stays empty.
    UpdateCheckValues("Temp_R=1.25;", frames, false);
    EXPECT_EQ(frame.CheckText(), "");
    UpdateCheckValues("Temp_R=1.25;", frames, true);
    EXPECT_EQ(frame.CheckText(), "2.5");
    EXPECT_EQ(other.CheckText(), "");

    // "2,5" read with the comma separator equals 2.5, so the callback runs once and fills 6 / 3 =
    // 2 and 8 / 2 = 4.
    frame.SetValueText("2,5");
    EXPECT_EQ(recalculations, 1);
    EXPECT_EQ(at(0, 2).toDouble(), 2.0);
    EXPECT_EQ(at(1, 2).toDouble(), 4.0);
    // Once answered, the frame keeps its text even when Temp_R changes.
    UpdateCheckValues("Temp_R=7;", frames, true);
    EXPECT_EQ(frame.CheckText(), "2.5");
}

// U = 1..4 with I = 0.5 gives 2, 4, 6, 8. The walk does not fire AfterPost but puts the handler
// back, and the cursor returns to record 3.
TEST_F(CalcFieldsTest, AllRecordsKeepCursorAndEvents)
{
    for (int i = 1; i <= 4; ++i)
        add(double(i), 0.5);
    int afterPost = 0;
    table.AfterPost = [&](RecordTable &) { ++afterPost; };
    table.SetRecNo(3);
    RecalcAllRecords(table, "", hooks);
    EXPECT_EQ(table.RecNo(), 3);
    EXPECT_EQ(afterPost, 0);
    EXPECT_TRUE(table.AfterPost != nullptr);
    for (int row = 0; row < 4; ++row)
        EXPECT_EQ(at(row, 2).toDouble(), (row + 1) * 2.0);

    // An error in the walk still restores the cursor, events and controls.
    table.BeforePost = [](RecordTable &) { throw EDatabaseError("refused"); };
    EXPECT_THROW(RecalcAllRecords(table, "", hooks), EDatabaseError);
    EXPECT_EQ(table.RecNo(), 3);
    EXPECT_EQ(table.State(), DataSetState::Browse);
    EXPECT_FALSE(table.ControlsDisabled());
    EXPECT_TRUE(table.AfterPost != nullptr);
}

} // namespace

namespace
{

// In Browse nothing is written. While editing, K * Chart0_A = 2 * 5 = 10, and the column reading
// the measured field _U waits.
TEST(CalcFieldsRecordChanged, MeasuredColumnFormulasWait)
{
    RecordTable table;
    table.AddField({"_U", FieldType::Float});
    table.AddField({"K", FieldType::Float});
    table.AddField({":K*:Chart0_A", FieldType::Float});
    table.AddField({":_U*2", FieldType::Float});
    table.Open();
    table.Append();
    table.SetValue(0, 3.0);
    table.SetValue(1, 2.0);
    table.Post();

    const tCalcFieldsHooks hooks;
    RecordChanged(table, "Chart0_A=5;", hooks, false); // browse state: nothing
    EXPECT_TRUE(table.IsNull(2));
    table.Edit();
    RecordChanged(table, "Chart0_A=5;", hooks, false);
    EXPECT_EQ(table.Value(2).toDouble(), 10.0);
    EXPECT_TRUE(table.IsNull(3)); // left to the calculated-fields run
    // With true a value already present is kept, so 10 stays. With false the new chart value gives
    // 2 * 7 = 14, and CalcFields then computes _U * 2 = 6.
    RecordChanged(table, "Chart0_A=7;", hooks, true);
    EXPECT_EQ(table.Value(2).toDouble(), 10.0); // row-select statistics keep a value
    RecordChanged(table, "Chart0_A=7;", hooks, false);
    EXPECT_EQ(table.Value(2).toDouble(), 14.0);
    CalcFields(table, "", hooks);
    EXPECT_EQ(table.Value(3).toDouble(), 6.0);
    table.Post();
}

} // namespace
