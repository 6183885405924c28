// Neighbour values: the previous, first and last records stored for the formulas of a
// record being inserted or edited, and how formulas read them.
#include "processing/CalcFieldsNeighbours.h"

#include "processing/CalcFieldsFormula.h"

#include <gtest/gtest.h>

namespace
{

// Fixture with three posted records, T = 1.5, 2.5 and 4.0, each with its double in the formula
// column ":T*2" and an empty Note. The list starts with a stale "old" entry so a test can see
// whether StoreNeighbourValues replaced the list or left it.
class NeighboursTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table.AddField({"T", FieldType::Float});
        table.AddField({":T*2", FieldType::Float});
        table.AddField({"Note", FieldType::String});
        table.Open();
        for (double t : {1.5, 2.5, 4.0}) {
            table.Append();
            table.SetValue(0, t);
            table.SetValue(1, t * 2);
            table.Post();
        }
    }
    // Returns the value of the first row with that key, or "missing", so an absent key fails as a
    // readable string comparison.
    QString value(const QString &name) const
    {
        for (const tNamedValue &row : rows)
            if (row.key == name)
                return row.value;
        return "missing";
    }

    RecordTable table;
    QList<tNamedValue> rows = {{"old", "1"}};
};

// Editing record 3 (T = 4.0) makes record 2 the previous one: T_PREV is 2.5 and its formula
// column, named COL1 rather than by its text, is 5. The string field gets no FIRST entry.
TEST_F(NeighboursTest, EditingTheLastRecord)
{
    table.SetRecNo(3);
    StoreNeighbourValues(table, true, false, rows);
    // Storing must leave the cursor where it was and must not leave the controls disabled.
    EXPECT_EQ(table.RecNo(), 3);
    EXPECT_FALSE(table.ControlsDisabled());
    EXPECT_EQ(value("old"), "missing");
    EXPECT_EQ(value("T_PREV"), "2.5");
    EXPECT_EQ(value("COL1_PREV"), "5");
    EXPECT_EQ(value("T_FIRST"), "1.5");
    // The value 4.0 is stored as the text "4", without a trailing zero.
    EXPECT_EQ(value("T_LAST"), "4");
    EXPECT_EQ(value("Note_FIRST"), "missing");
    // As the formulas see them, with and without the prefix of work 8.
    EXPECT_EQ(FormulaValue(":Temp_T_LAST-:Temp_T_FIRST", GetTempVariables(rows, 3)), 2.5);
    // Without the prefix, LAST minus FIRST above reads 4 - 1.5 = 2.5. Here the names carry no
    // Temp_ prefix, so 2.5 + COL1_LAST (4 * 2 = 8) = 10.5.
    EXPECT_EQ(FormulaValue(":T_PREV+:COL1_LAST", GetTempVariables(rows, 8)), 10.5);
}

TEST_F(NeighboursTest, Cases)
{
    struct {
        const char *what;
        int recNo; // 0: First()
        bool editing, pageShown;
        QString prev, first;
    } cases[] = {
        {"insert at the beginning: no previous", 0, false, false, "missing", "1.5"},
        {"insert in the middle", 2, false, false, "2.5", "1.5"},
        {"editing the first record: no previous", 0, true, false, "missing", "1.5"},
        {"page shown: the user's rows stay", 2, true, true, "missing", "missing"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The list is reset on each pass, so a key left by an earlier case cannot satisfy these
        // checks.
        rows = {{"old", "1"}};
        if (c.recNo)
            table.SetRecNo(c.recNo);
        else
            table.First();
        StoreNeighbourValues(table, c.editing, c.pageShown, rows);
        EXPECT_EQ(value("T_PREV"), c.prev);
        EXPECT_EQ(value("T_FIRST"), c.first);
        // With the page shown, the user's list stays as it is: "old" survives and no neighbour
        // keys are added. Otherwise the list is replaced.
        EXPECT_EQ(value("old"), c.pageShown ? "1" : "missing");
    }

    // A table without records still clears the list: the stale entry goes and nothing is added.
    RecordTable empty;
    empty.AddField({"T", FieldType::Float});
    empty.Open();
    StoreNeighbourValues(empty, false, false, rows);
    EXPECT_TRUE(rows.isEmpty());
}

} // namespace
