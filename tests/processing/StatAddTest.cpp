// Adding the table's results to the statistics: the verdict of the check frames, the
// completeness scan over labelled preset rows, the numbered variables of the rows and the
// statistics fields computed from them.
#include "processing/StatAdd.h"
#include "platform/NumberFormat.h"
#include "processing/ProcessDataSet.h"
#include "processing/RecordTable.h"

#include <gtest/gtest.h>

namespace
{

void AddRow(RecordTable &table, const QList<QVariant> &values)
{
    ASSERT_TRUE(table.Append());
    for (int f = 0; f < values.size(); ++f)
        table.SetValue(f, values[f]);
    table.Post();
}

TEST(StatAdd, VerdictOfTheCheckFrames)
{
    const StatCheckFrame requiredWrong{true, false, false};
    const StatCheckFrame requiredRight{true, true, false};
    const StatCheckFrame requiredLinked{true, false, true};
    const StatCheckFrame optionalWrong{false, false, false};
    const StatCheckFrame optionalRight{false, true, false};
    const struct {
        QList<StatCheckFrame> frames;
        int statRows;
        bool verdict;
    } cases[] = {
        {{}, 0, true},
        {{requiredWrong}, 0, false},
        {{requiredWrong}, 1, true}, // once the statistics holds a row
        {{requiredRight}, 0, true},
        {{requiredLinked}, 0, true},
        {{requiredWrong, optionalRight}, 0, true}, // a right optional frame restores it
        {{requiredWrong, optionalWrong}, 0, false},
        {{optionalRight, requiredWrong}, 0, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StatVerdict(c.frames, c.statRows), c.verdict) << c.frames.size() << " " << c.statRows;
}

// Seven preset rows labelled 1..7 with the last one optional, and a statistics table whose
// fields are formulas over the rows.
class StatAddTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildDataSet(table,
                     tNameValueList({"FieldCount=4", "RecordCount=7", "Field0_Name=N", "Field0_Type=AutoInc",
                                     "Field1_Name=Label", "Field1_Type=String", "Field2_Name=_Y547",
                                     "Field2_Type=Float", "Field3_Name=:_Y547*2", "Field3_Type=Float"}));
        for (int i = 1; i <= 7; ++i)
            AddRow(table, {QVariant(), i == 7 ? QStringLiteral("7(*)") : QString::number(i), i * 1.5});
        BuildDataSet(stat,
                     tNameValueList({"FieldCount=3", "Field0_Name=N", "Field0_Type=AutoInc",
                                     "Field1_Name=:_Y547_1", "Field1_Type=Float",
                                     "Field2_Name=:_Y547_7 - :_Y547_1 + :Source_M", "Field2_Type=Float"}));
        table.SetRecNo(3);
    }
    RecordTable table, stat;
};

TEST_F(StatAddTest, EveryRowOfAPresetTable)
{
    const StatAddResult result =
        AddTableToStatistics(table, TableMode::Edit, stat, {}, QStringLiteral("Source_M=0.1;"));
    ASSERT_TRUE(result.Added);
    ASSERT_EQ(stat.RecordCount(), 1);
    EXPECT_EQ(stat.ValueAt(0, 0), QVariant(1)); // "N" is no formula: numbered by the table
    EXPECT_EQ(stat.ValueAt(0, 1).toDouble(), 1.5);
    EXPECT_EQ(stat.ValueAt(0, 2).toDouble(), double(float(9.0 + 0.1))); // single precision
    EXPECT_EQ(table.RecNo(), 3);
}

TEST_F(StatAddTest, OnlyTheLastRowInOtherModes)
{
    const StatAddResult result = AddTableToStatistics(table, TableMode::Append, stat, {}, QString());
    ASSERT_TRUE(result.Added);
    EXPECT_FALSE(stat.ValueAt(0, 1).isValid()); // _Y547_1 is not among the variables
    EXPECT_FALSE(stat.ValueAt(0, 2).isValid());

    BuildDataSet(stat, tNameValueList({"FieldCount=1", "Field0_Name=:_Y547_7", "Field0_Type=Float"}));
    ASSERT_TRUE(AddTableToStatistics(table, TableMode::Append, stat, {}, QString()).Added);
    EXPECT_EQ(stat.ValueAt(0, 0).toDouble(), 10.5); // the last row, numbered 7, whichever is selected
}

TEST_F(StatAddTest, AnEmptyRequiredCellRefuses)
{
    table.SetRecNo(4);
    table.Edit();
    table.Clear(2);
    table.Post();
    table.SetRecNo(7);
    table.Edit();
    table.Clear(2); // the optional row may stay empty
    table.Post();
    table.SetRecNo(1);
    const StatAddResult result = AddTableToStatistics(table, TableMode::Edit, stat, {}, QString());
    EXPECT_FALSE(result.Added);
    EXPECT_EQ(result.Missing.Row, 3);
    EXPECT_EQ(result.Missing.Field, 2);
    EXPECT_EQ(table.RecNo(), 4); // the table stops on the row to fill
    EXPECT_EQ(stat.RecordCount(), 0);
}

TEST_F(StatAddTest, ARequiredWrongAnswerRefusesTheFirstAdditionOnly)
{
    const QList<StatCheckFrame> frames{{true, false, false}};
    EXPECT_FALSE(AddTableToStatistics(table, TableMode::Edit, stat, frames, QString()).Added);
    EXPECT_EQ(table.RecNo(), 7); // the scan ended on the last row
    EXPECT_EQ(stat.RecordCount(), 0);
    AddRow(stat, {});
    EXPECT_TRUE(AddTableToStatistics(table, TableMode::Edit, stat, frames, QString()).Added);
    EXPECT_EQ(stat.RecordCount(), 2);
}

} // namespace
