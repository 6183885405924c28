// The record table: its states and the events each operation runs, values and their
// conversions (null apart from 0), calculated fields, bookmarks, and views kept quiet
// while the controls are disabled.
#include "processing/RecordTable.h"
#include "platform/NumberFormat.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

// A table of one integer field "x" and one float field "y", with every event logged.
class RecordTableTest : public ::testing::Test
{
protected:
    // Builds the two fields, opens the table and appends rows 1, 2 and 3 before any handler is
    // assigned, then returns to the first row. The operations test calls it again after
    // ClearFields, so it has to work on a table that still carries the handlers of the previous
    // run.
    void SetUp() override
    {
        table.AddField({QStringLiteral("x"), FieldType::Integer});
        table.AddField({QStringLiteral("y"), FieldType::Float});
        table.Open();
        for (int x : {1, 2, 3})
            add(x);
        table.First();
        // On a second run the handlers are already set and the three adds have logged their
        // events, so clearing here leaves only what the test itself does.
        log.clear();
        // Returning false refuses the insert: Append then returns false and no other event
        // follows, as the refusals test checks.
        table.BeforeInsert = [this](RecordTable &) {
            log << "BeforeInsert";
            return allowInsert;
        };
        // Each handler keeps the name pointer, which holds because every name passed is a string
        // literal.
        auto logged = [this](const char *name) { return [this, name](RecordTable &) { log << name; }; };
        table.AfterInsert = logged("AfterInsert");
        table.BeforeEdit = logged("BeforeEdit");
        // A throw here aborts the post, and the table stays in Edit with the typed value so the
        // test can still Cancel.
        table.BeforePost = [this](RecordTable &) {
            log << "BeforePost";
            if (refusePost)
                throw EDatabaseError(QStringLiteral("refused"));
        };
        table.AfterPost = logged("AfterPost");
        table.BeforeDelete = logged("BeforeDelete");
        table.AfterDelete = logged("AfterDelete");
        table.BeforeScroll = logged("BeforeScroll");
        table.AfterScroll = logged("AfterScroll");
    }
    // Once the handlers are set, one call logs the six events of the "append and post" case.
    void add(int x)
    {
        table.Append();
        table.SetValue(0, x);
        table.Post();
    }
    // The x values of all rows, the current one marked with "*".
    QString rows() const
    {
        // ViewRowCount and CurrentRow include a record being inserted and not yet posted, so
        // "1,9*,2,3" shows four rows while RecordCount is still 3.
        QStringList values;
        for (int row = 0; row < table.ViewRowCount(); ++row)
            values << table.TextAt(row, 0) + (row == table.CurrentRow() ? "*" : "");
        return values.join(u',');
    }

    RecordTable table;
    QStringList log;
    bool allowInsert = true;
    bool refusePost = false;
};

struct OperationCase {
    const char *name;
    std::function<void(RecordTable &)> operation;
    QStringList events;
    QString rows; // x of every row; "*" marks the current one
    DataSetState state;
    int recordCount;
};

TEST_F(RecordTableTest, OperationsRunTheirEventsAndLeaveTheirState)
{
    const QList<OperationCase> cases = {
        {"append and post",
         [](RecordTable &t) {
             // Append runs BeforeInsert, then a scroll pair around AfterInsert; the post adds
             // BeforePost and AfterPost, and the new row stays current.
             t.Append();
             t.SetValue(0, 4);
             t.Post();
         },
         {"BeforeInsert", "BeforeScroll", "AfterInsert", "AfterScroll", "BeforePost", "AfterPost"},
         "1,2,3,4*",
         DataSetState::Browse,
         4},
        {"insert goes before the current record",
         [](RecordTable &t) {
             // Next gives one scroll pair to row 2, and Insert puts the new record before it; with
             // nothing posted the state stays Insert and the count stays 3.
             t.Next();
             t.Insert();
             t.SetValue(0, 9);
         },
         {"BeforeScroll", "AfterScroll", "BeforeInsert", "BeforeScroll", "AfterInsert", "AfterScroll"},
         "1,9*,2,3",
         DataSetState::Insert,
         3},
        {"cancelled insert leaves nothing",
         [](RecordTable &t) {
             t.Append();
             t.SetValue(0, 4);
             t.Cancel();
         },
         {"BeforeInsert", "BeforeScroll", "AfterInsert", "AfterScroll"},
         "1,2,3*",
         DataSetState::Browse,
         3},
        {"moving posts a typed-in record",
         [](RecordTable &t) {
             t.Append();
             t.SetValue(0, 4);
             // A changed new record is posted before the move, so BeforePost and AfterPost come
             // ahead of the scroll pair of First.
             t.First();
         },
         {"BeforeInsert", "BeforeScroll", "AfterInsert", "AfterScroll", "BeforePost", "AfterPost",
          "BeforeScroll", "AfterScroll"},
         "1*,2,3,4",
         DataSetState::Browse,
         4},
        {"moving drops an untouched new record",
         [](RecordTable &t) {
             t.Append();
             // Without a SetValue the new record is dropped on the move, with no post events.
             t.First();
         },
         {"BeforeInsert", "BeforeScroll", "AfterInsert", "AfterScroll", "BeforeScroll", "AfterScroll"},
         "1*,2,3",
         DataSetState::Browse,
         3},
        {"edit then cancel restores the value",
         [](RecordTable &t) {
             // No AfterEdit handler is assigned, so BeforeEdit is the only event; Cancel logs
             // nothing and brings back 1.
             t.Edit();
             t.SetValue(0, 7);
             t.Cancel();
         },
         {"BeforeEdit"},
         "1*,2,3",
         DataSetState::Browse,
         3},
        {"edit and post",
         [](RecordTable &t) {
             t.Edit();
             t.SetText(0, "7");
             t.Post();
         },
         {"BeforeEdit", "BeforePost", "AfterPost"},
         "7*,2,3",
         DataSetState::Browse,
         3},
        {"delete in the middle makes the next record current",
         [](RecordTable &t) {
             // SetRecNo is one-based, so 2 is the row with x = 2; after the delete, 3 moves up and
             // becomes current.
             t.SetRecNo(2);
             t.Delete();
         },
         {"BeforeScroll", "AfterScroll", "BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"},
         "1,3*",
         DataSetState::Browse,
         2},
        {"delete of the last record makes the new last current",
         [](RecordTable &t) {
             t.Last();
             // With no record after the deleted one, the previous record, 2, becomes current.
             t.Delete();
         },
         {"BeforeScroll", "AfterScroll", "BeforeDelete", "BeforeScroll", "AfterDelete", "AfterScroll"},
         "1,2*",
         DataSetState::Browse,
         2},
        {"delete while inserting cancels the insert",
         [](RecordTable &t) {
             t.Append();
             // Deleting an unposted new record only cancels it: no delete events, and the cursor
             // returns to row 3.
             t.Delete();
         },
         {"BeforeInsert", "BeforeScroll", "AfterInsert", "AfterScroll"},
         "1,2,3*",
         DataSetState::Browse,
         3},
        {"post in browse state does nothing",
         [](RecordTable &t) { t.Post(); },
         {},
         "1*,2,3",
         DataSetState::Browse,
         3},
    };
    for (const OperationCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture already ran SetUp before the body, so each case clears the fields and builds
        // the table again to start from the same rows and an empty log.
        table.ClearFields();
        SetUp();
        c.operation(table);
        EXPECT_EQ(log, c.events);
        EXPECT_EQ(rows(), c.rows);
        EXPECT_EQ(table.State(), c.state);
        EXPECT_EQ(table.RecordCount(), c.recordCount);
    }
}

TEST_F(RecordTableTest, RefusalsLeaveTheTableAsItWas)
{
    allowInsert = false;
    // A refused insert runs only BeforeInsert and leaves the rows and the current row unchanged.
    EXPECT_FALSE(table.Append());
    EXPECT_EQ(log, QStringList{"BeforeInsert"});
    EXPECT_EQ(rows(), "1*,2,3");

    // A before-post handler that throws keeps the record being edited with what was typed.
    refusePost = true;
    table.Edit();
    table.SetValue(0, 8);
    EXPECT_THROW(table.Post(), EDatabaseError);
    EXPECT_EQ(table.State(), DataSetState::Edit);
    EXPECT_EQ(table.Value(0).toInt(), 8);
    table.Cancel();
    EXPECT_EQ(rows(), "1*,2,3");

    // SetValue is refused in Browse state.
    EXPECT_THROW(table.SetValue(0, 5), EDatabaseError); // not editing
    while (!table.IsEmpty())
        table.Delete();
    // Delete on an empty table throws, as does FieldByName for a name the table lacks.
    EXPECT_THROW(table.Delete(), EDatabaseError);
    EXPECT_THROW(table.FieldByName("z"), EDatabaseError);
}

TEST_F(RecordTableTest, EditOnAnEmptyTableInserts)
{
    while (!table.IsEmpty())
        table.Delete();
    log.clear();
    // Edit with no record to edit starts an insert, running BeforeInsert first.
    table.Edit();
    EXPECT_EQ(table.State(), DataSetState::Insert);
    EXPECT_EQ(log.first(), "BeforeInsert");
}

TEST_F(RecordTableTest, WalkFromFirstToEofVisitsEveryRowOnce)
{
    QStringList seen;
    // Next on the last row sets Eof without leaving that row, so RecNo ends at 3 rather than 4.
    for (table.First(); !table.Eof(); table.Next())
        seen << table.Text(0);
    EXPECT_EQ(seen, QStringList({"1", "2", "3"}));
    EXPECT_EQ(table.RecNo(), 3);
    table.First();
    EXPECT_TRUE(table.Bof());
    // Prior on the first row keeps RecNo at 1 and Bof set.
    table.Prior();
    EXPECT_TRUE(table.Bof());
    EXPECT_EQ(table.RecNo(), 1);
}

TEST(RecordTable, EmptyIsNullNotZero)
{
    // The decimal separator is global; it is a comma for this test and is set back to the system
    // one at the end.
    SetDecimalSeparator(u',');
    RecordTable table;
    table.AddField({"f", FieldType::Float});
    table.SetDisplayFormat(0, "0.00");
    table.AddField({"s", FieldType::String, 3});
    table.AddField({"i", FieldType::Integer});
    table.Open();
    table.Append();
    EXPECT_TRUE(table.IsNull(0));
    table.SetText(0, "");
    EXPECT_TRUE(table.IsNull(0));
    EXPECT_EQ(table.Text(0), "");
    EXPECT_EQ(table.DisplayText(0), ""); // no formatted 0 for an empty value
    // AsFloat reads a null as 0.0 while IsNull still reports it null.
    EXPECT_EQ(table.AsFloat(0), 0.0);
    table.SetValue(0, 0.0);
    EXPECT_FALSE(table.IsNull(0));
    EXPECT_EQ(table.DisplayText(0), "0,00");

    // Surrounding spaces are dropped and the comma is read as the decimal separator; Text gives
    // back "1,5" without them.
    table.SetText(0, " 1,5 ");
    EXPECT_EQ(table.AsFloat(0), 1.5);
    EXPECT_EQ(table.Text(0), "1,5");
    EXPECT_THROW(table.SetText(0, "abc"), EConvertError);
    EXPECT_EQ(table.AsFloat(0), 1.5); // a refused text changes nothing
    table.SetText(1, "abcdef");
    EXPECT_EQ(table.Text(1), "abc"); // cut to the field's size
    table.SetValue(1, QString(""));
    EXPECT_TRUE(table.IsNull(1)); // empty text is empty, however it is given
    // The integer field refuses text with a fraction, while SetValue rounds 2.6 to 3.
    EXPECT_THROW(table.SetText(2, "2,5"), EConvertError);
    table.SetValue(2, 2.6);
    EXPECT_EQ(table.Value(2).toInt(), 3);
    table.Post();
    EXPECT_EQ(table.Text(0), "1,5");
    SetDecimalSeparator(SystemDecimalSeparator());
}

TEST(RecordTable, StructureRules)
{
    RecordTable table;
    table.AddField({"Time", FieldType::Float});
    // Field names are compared without case, so "TIME" clashes with "Time" and "time" finds index
    // 0.
    EXPECT_THROW(table.AddField({"TIME", FieldType::Float}), EDatabaseError);
    EXPECT_EQ(table.FieldIndex("time"), 0);
    table.AddField({"untyped", FieldType::Unknown});
    // A field of Unknown type makes Open fail and leaves the table inactive, where navigation
    // throws too.
    EXPECT_THROW(table.Open(), EDatabaseError);
    EXPECT_FALSE(table.Active());
    EXPECT_THROW(table.First(), EDatabaseError);
    // ClearFields lets the structure be built again; once the table is open, AddField is refused.
    table.ClearFields();
    table.AddField({"N", FieldType::AutoInc});
    table.Open();
    EXPECT_THROW(table.AddField({"late", FieldType::Float}), EDatabaseError);

    // Auto-increment values are never given twice, also after a delete.
    for (int i = 0; i < 3; ++i) {
        table.Append();
        table.Post();
    }
    table.Last();
    // Removes record 3; the next append gets 4, not 3 again.
    table.Delete();
    table.Append();
    table.Post();
    QStringList numbers;
    for (table.First(); !table.Eof(); table.Next())
        numbers << table.Text(0);
    EXPECT_EQ(numbers, QStringList({"1", "2", "4"}));
}

TEST(RecordTable, CalculatedFieldsAreComputedOnPostAndOnRequest)
{
    RecordTable table;
    const int a = table.AddField({"a", FieldType::Float});
    FieldDef twice{"twice", FieldType::Float};
    twice.Calculated = true;
    const int c = table.AddField(twice);
    double factor = 2;
    // Runs during Post and RecalculateFields in the CalcFields state, in which only calculated
    // fields accept values.
    table.OnCalcFields = [&](RecordTable &t) {
        EXPECT_EQ(t.State(), DataSetState::CalcFields);
        EXPECT_THROW(t.SetValue(a, 1.0), EDatabaseError); // only calculated fields here
        if (!t.IsNull(a))
            t.SetValue(c, t.AsFloat(a) * factor);
    };
    table.Open();
    table.Append();
    // A calculated field is refused outside OnCalcFields, even while inserting.
    EXPECT_THROW(table.SetValue(c, 1.0), EDatabaseError); // never typed in
    table.SetValue(a, 3.0);
    table.Post();
    EXPECT_EQ(table.State(), DataSetState::Browse);
    EXPECT_EQ(table.AsFloat(c), 6.0);
    table.Append();
    table.Post();
    // The second record has a null a, so the handler leaves c null.
    EXPECT_TRUE(table.IsNull(c));

    factor = 10;
    // Stored calculated values keep the old factor until RecalculateFields; afterwards the first
    // row gives 3 * 10 = 30.
    table.RecalculateFields();
    table.First();
    EXPECT_EQ(table.AsFloat(c), 30.0);
}

TEST_F(RecordTableTest, BookmarksFollowTheirRecord)
{
    table.SetRecNo(2);
    const RecordTable::Bookmark two = table.GetBookmark();
    table.First();
    table.Insert();
    table.SetValue(0, 0);
    // Inserting 0 before row 1 moves x = 2 to the third row, and the bookmark still leads to it.
    table.Post(); // rows 0,1,2,3
    table.Last();
    ASSERT_TRUE(table.GotoBookmark(two));
    EXPECT_EQ(rows(), "0,1,2*,3");

    // An untouched new record is dropped when the cursor goes to the bookmark.
    table.Append();
    ASSERT_TRUE(table.GotoBookmark(two));
    EXPECT_EQ(rows(), "0,1,2*,3");

    // Deletes the bookmarked record and makes x = 3 current; the bookmark is then invalid and
    // GotoBookmark fails without moving.
    table.Delete();
    EXPECT_FALSE(table.BookmarkValid(two));
    EXPECT_FALSE(table.GotoBookmark(two));
    EXPECT_EQ(rows(), "0,1,3*");
}

TEST_F(RecordTableTest, DisabledControlsSilenceViewsNotEvents)
{
    int changed = 0, inserted = 0, moved = 0;
    QObject::connect(&table, &RecordTable::DataSetChanged, [&] { ++changed; });
    QObject::connect(&table, &RecordTable::RowInserted, [&] { ++inserted; });
    QObject::connect(&table, &RecordTable::CurrentChanged, [&] { ++moved; });
    // DisableControls is counted, so two calls need two EnableControls before views hear anything
    // again.
    table.DisableControls();
    table.DisableControls();
    add(4);
    table.First();
    table.Next();
    // The first enable only lowers the count, so no view signal has been sent, while the handlers'
    // events were still logged.
    table.EnableControls();
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(inserted, 0);
    EXPECT_EQ(moved, 0);
    EXPECT_TRUE(log.contains("AfterPost"));
    table.EnableControls();
    // The last enable sends one DataSetChanged for everything missed, and no RowInserted.
    EXPECT_EQ(changed, 1);
    EXPECT_FALSE(table.ControlsDisabled());
    // An enable with controls already enabled leaves the count at zero and sends nothing.
    table.EnableControls(); // one too many does nothing
    EXPECT_EQ(changed, 1);

    add(5);
    EXPECT_EQ(inserted, 1);
}

} // namespace
