// The recalculation after a post or delete of the processing table: which charts the table
// and the statistics feed, the points of a chart (bound fields or formulas, sorting, error
// pairs by series index), first and last values, and re-posting every row.
#include "processing/TableRecalc.h"
#include "catalogue/BuiltinCatalogue.h"
#include "platform/NumberFormat.h"
#include "processing/ChartPoints.h"
#include "processing/FormulaRun.h"
#include "processing/ProcessDataSet.h"
#include "processing/ProcessFooters.h"
#include "processing/ProcessSettings.h"
#include "processing/RecordTable.h"
#include "processing/RowVariables.h"
#include "processing/Sensor.h"
#include "processing/StatRecalc.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{

// Values go to fields by position; fields past the list stay empty. The ASSERT returns from this
// helper only.
void AddRow(RecordTable &table, const QList<QVariant> &values)
{
    ASSERT_TRUE(table.Append());
    for (int f = 0; f < values.size(); ++f)
        table.SetValue(f, values[f]);
    table.Post();
}

// X, Y, a formula column and a label.
class ChartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Field 2 is named by a formula, and Label is a string field.
        BuildDataSet(table, tNameValueList({"FieldCount=4", "Field0_Name=_T_D347", "Field0_Type=Float",
                                            "Field1_Name=_D347", "Field1_Type=Float", "Field2_Name=:_D347*2",
                                            "Field2_Type=Float", "Field3_Name=Label", "Field3_Type=String"}));
    }
    RecordTable table;
};

TEST_F(ChartTest, StatisticsChartsFromChartRecalc)
{
    // Each case gives the chart count, the packed ChartRecalc, the index of the first statistics
    // chart and the work ID, with the indexes expected from the table and from the statistics.
    // ChartRecalc is read as two bytes: -1 gives 255 and 255, 257 gives 1 and 1, and 2 + 256 * 3
    // gives 2 and 3.
    const struct {
        int chartRecalc, chartCount, start, work;
        QList<int> fromTable, fromStat;
    } cases[] = {
        {-1, 2, 1, 11, {0}, {}}, // 255 and 255 name no chart
        {-1, 3, 1, 5, {0, 1, 2}, {}},
        {1, 2, 1, 11, {}, {1}},    // bytes 1 and 0: both statistics charts; 0 is before the start
        {1, 2, 1, 5, {}, {}},      // only works 11, 12 and 13 fill from the statistics
        {257, 2, 1, 13, {0}, {1}}, // bytes 1 and 1
        {257, 2, 0, 12, {0}, {1}},
        {-1, 3, 1, 11, {0}, {}}, // work 11: only chart 0 from the table
        {-1, 3, 1, 9, {}, {}},   // work 9: the table feeds no chart
        {2 + 256 * 3, 4, 1, 13, {0, 1}, {2, 3}},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(TableCharts(c.chartCount, c.chartRecalc, c.work), c.fromTable)
            << c.chartRecalc << " " << c.work;
        EXPECT_EQ(StatisticsCharts(c.chartCount, c.chartRecalc, c.start, c.work), c.fromStat)
            << c.chartRecalc << " " << c.work;
    }
}

TEST_F(ChartTest, BoundFieldsAndSorting)
{
    // Y is matched without regard to case. For X in field 0 and Y in field 1, the expected 1 + 256
    // * 2 matches each index plus one with X in the low byte; a formula or an empty X gives 0, no
    // binding.
    EXPECT_EQ(PointBinding(table, QStringLiteral("_T_D347"), QStringLiteral("_d347")), 1 + 256 * 2);
    EXPECT_EQ(PointBinding(table, QStringLiteral(":_T_D347*2"), QStringLiteral("_D347")), 0);
    EXPECT_EQ(PointBinding(table, QString(), QStringLiteral("_D347")), 0);

    for (double x : {3.0, 1.0, 2.0})
        AddRow(table, {x, x * 10});
    // This fourth row has a Y but no X, and must add no point in any case.
    AddRow(table, {QVariant(), 5.0}); // an empty X gives no point
    // The rows hold X 3, 1, 2: sorted ascending and taken from the end gives 3, 2, 1, and row
    // order taken from the end gives 2, 1, 3.
    const struct {
        int sort;
        bool stat;
        QList<double> xs;
    } cases[] = {
        {1, false, {3, 2, 1}},                         // sorted ascending, appended from the end
        {0, false, {2, 1, 3}},                         // row order, appended from the end
        {-1, false, {2, 1, 3}}, {-1, true, {3, 2, 1}}, // the statistics sorts for any value but 0
        {0, true, {2, 1, 3}},
    };
    for (const auto &c : cases) {
        ChartPointSource source;
        source.Binding = PointBinding(table, QStringLiteral("_T_D347"), QStringLiteral("_D347"));
        source.Sort = c.sort;
        source.FromStatistics = c.stat;
        const ChartPointList points = FillChartPoints(table, source);
        EXPECT_EQ(points.X, c.xs) << c.sort << c.stat;
        ASSERT_EQ(points.Y.size(), c.xs.size());
        for (int i = 0; i < c.xs.size(); ++i)
            EXPECT_EQ(points.Y[i], points.X[i] * 10);
        // No error formulas were given, so there are no error pairs.
        EXPECT_TRUE(points.Errors.isEmpty());
    }
}

TEST_F(ChartTest, FormulaPointsWithErrors)
{
    DotDecimalSeparator dot;
    // With format "0.0" the formula reads 1.04 as "1.0", so 1/:_D347 gives 1.
    table.SetDisplayFormat(1, QStringLiteral("0.0"));
    AddRow(table, {3.0, 1.04});
    AddRow(table, {1.0, 2.0});
    AddRow(table, {QVariant(), 3.0}); // _T_D347 missing: no point
    AddRow(table, {2.0, 0.0});        // 1/_D347 fails: no point
    ChartPointSource source;
    // Names are looked up without case, and Source_Shift comes from Variables: the first two rows
    // give 3 + 100 and 1 + 100.
    source.X = QStringLiteral(":_t_d347 + :Source_Shift");
    source.Y = QStringLiteral("1/:_D347");
    // The X errors are 3/10 = 0.3 and 1/10 = 0.1; the Y error names no variable, so it fails and
    // gives 0.
    source.XError = QStringLiteral(":_T_D347/10");
    source.YError = QStringLiteral(":NoSuchName");
    source.Variables = QStringLiteral("Source_Shift=100;");
    const ChartPointList points = FillChartPoints(table, source);
    // The third and fourth rows give no point, so two remain, in row order.
    EXPECT_EQ(points.X, QList<double>({103, 101}));
    ASSERT_EQ(points.Y.size(), 2);
    EXPECT_DOUBLE_EQ(points.Y[0], 1 / 1.0); // 1.04 is read as shown, "1.0"
    EXPECT_DOUBLE_EQ(points.Y[1], 0.5);
    // Each series point finds its own pair; a failing error formula gives 0.
    ASSERT_EQ(points.Errors.size(), 2);
    EXPECT_DOUBLE_EQ(points.Errors[0].first, 0.3);
    EXPECT_DOUBLE_EQ(points.Errors[1].first, 0.1);
    EXPECT_EQ(points.Errors[1].second, 0.0);
}

// A cache gives what a full evaluation gives after every kind of change, and evaluates
// again only the rows that changed.
TEST_F(ChartTest, CachedPointsFollowEveryChange)
{
    int evaluations = 0;
    table.BeforePost = [](RecordTable &) {};
    for (double x : {3.0, 1.0, 2.0, 4.0})
        AddRow(table, {x, x * 10});
    ChartPointSource source;
    source.X = QStringLiteral(":_T_D347");
    source.Y = QStringLiteral(":_D347 * :Source_K");
    source.Variables = QStringLiteral("Source_K=2;");
    ChartPointCache cache;
    // Fills once through the cache and once without, compares the two, and keeps the number of
    // rows the cache holds.
    const auto same = [&](const char *step) {
        const ChartPointList cached = FillChartPoints(table, source, &cache);
        const ChartPointList full = FillChartPoints(table, source);
        EXPECT_EQ(cached.X, full.X) << step;
        EXPECT_EQ(cached.Y, full.Y) << step;
        evaluations = int(cache.Rows.size());
    };
    same("first fill");
    table.SetRecNo(2);
    table.Edit();
    // Changes Y of the second row, so that row must be evaluated again.
    table.SetValue(1, 7.0);
    table.Post();
    same("a value changed");
    // Source_K appears in every Y, so every cached point must change.
    source.Variables = QStringLiteral("Source_K=3;");
    same("a common variable changed");
    table.SetRecNo(1);
    table.Delete();
    same("a row deleted");
    // After the delete the cache holds 3 rows, one per remaining record.
    EXPECT_EQ(evaluations, 3);
    // A row without X gives no point, through the cache or not.
    AddRow(table, {QVariant(), 1.0});
    same("a row without a point added");
    // A display format changes what formulas read, as the formula test shows, so the change must
    // reach the cached points.
    table.SetDisplayFormat(1, QStringLiteral("0"));
    same("a display format changed");
}

// A change of the common variables keeps the cached points only when every name the
// formulas look up finds what it found before; either way the points are those of a full
// evaluation.
TEST_F(ChartTest, CachedPointsAfterAChangeOfTheVariables)
{
    table.BeforePost = [](RecordTable &) {};
    for (double x : {3.0, 1.0, 2.0})
        AddRow(table, {x, x * 10});
    // Each case fills with the before list, marks the cached points, then fills with the after
    // list. The formula reads :source_k, so Source_K is a read name and Other is not; "2.0" is the
    // same number, a later repeat or an entry with no number before Source_K=2 leaves what the
    // lookup finds, while an empty entry or a common _T_D347 changes what the row's names find.
    const struct {
        const char *step, *before, *after;
        bool kept;
    } cases[] = {
        {"an unread name added", "Source_K=2;", "Source_K=2;Other=5;", true},
        {"an unread value changed", "Source_K=2;Other=1;", "Source_K=2;Other=2;", true},
        {"the same value written otherwise", "Source_K=2;", "Source_K=2.0;", true},
        {"a later repeat of a read name", "Source_K=2;", "Source_K=2;Source_K=5;", true},
        {"an entry without a number before a read one", "Source_K=2;", "Source_K=;Source_K=2;", true},
        {"a read value changed", "Source_K=2;", "Source_K=3;", false},
        {"a read name gone", "Source_K=2;", "Other=2;", false},
        {"a read name appearing", "Other=2;", "Source_K=2;", false},
        {"an empty entry hiding the row's entries", "Source_K=2;", "Source_K=2;;", false},
        {"a common entry before a row's field", "Source_K=2;", "Source_K=2;_T_D347=9;", false},
        {"a name that only begins like a read one", "Source_K=2;", "Source_K=2;Source_KK=4;", true},
    };
    ChartPointSource source;
    source.X = QStringLiteral(":_T_D347");
    source.Y = QStringLiteral(":_D347 * :source_k");
    for (const auto &c : cases) {
        ChartPointCache cache;
        source.Variables = QString::fromLatin1(c.before);
        FillChartPoints(table, source, &cache);
        // Marking X as -1 shows which points came from the cache: a kept point is -1, a
        // re-evaluated one has its real X.
        for (ChartPointCache::Row &row : cache.Rows)
            row.X = -1; // a point kept from the cache shows it
        source.Variables = QString::fromLatin1(c.after);
        const ChartPointList cached = FillChartPoints(table, source, &cache);
        // The marked -1 must turn up exactly when the cache was judged still valid.
        EXPECT_EQ(cached.X.contains(-1), c.kept) << c.step;
        if (c.kept)
            continue;
        // When the cache was not kept, the refilled points must equal a full evaluation.
        const ChartPointList full = FillChartPoints(table, source);
        EXPECT_EQ(cached.X, full.X) << c.step;
        EXPECT_EQ(cached.Y, full.Y) << c.step;
    }
}

// A cache shared by two tables, or filled while a row shows its edit buffer, never hands
// out a point of other values.
TEST_F(ChartTest, CachedPointsOfAnotherTableOrAnEditBuffer)
{
    RecordTable other;
    BuildDataSet(other, tNameValueList({"FieldCount=4", "Field0_Name=_T_D347", "Field0_Type=Float",
                                        "Field1_Name=_D347", "Field1_Type=Float", "Field2_Name=:_D347*2",
                                        "Field2_Type=Float", "Field3_Name=Label", "Field3_Type=String"}));
    // Both tables get an empty before-post handler.
    table.BeforePost = other.BeforePost = [](RecordTable &) {};
    // The two tables differ in values: X 1, 2 with Y = 10 X, and X 5, 6 with Y = 100 X.
    for (double x : {1.0, 2.0})
        AddRow(table, {x, x * 10});
    for (double x : {5.0, 6.0})
        AddRow(other, {x, x * 100});
    ChartPointSource source;
    source.X = QStringLiteral(":_T_D347");
    source.Y = QStringLiteral(":_D347");
    ChartPointCache cache;
    // Each step makes its change, then compares a fill through the one shared cache with a full
    // fill of the table the step names.
    const struct {
        const char *step;
        std::function<void()> change;
        const RecordTable *data;
    } steps[] = {
        {"the first table", [] {}, &table},
        {"the second table through the same cache", [] {}, &other},
        {"the first table again", [] {}, &table},
        {"a row being edited",
         [&] {
             table.SetRecNo(1);
             table.Edit();
             // The first row now shows 77 from its edit buffer, so a cached point of its posted
             // value would be wrong.
             table.SetValue(1, 77.0);
         },
         &table},
        {"the edit cancelled", [&] { table.Cancel(); }, &table},
        {"a new record being inserted", [&] { ASSERT_TRUE(table.Append()); }, &table},
        {"the new record posted",
         [&] {
             // Posting gives the new record X 3 and Y 30.
             table.SetValue(0, 3.0);
             table.SetValue(1, 30.0);
             table.Post();
         },
         &table},
    };
    for (const auto &step : steps) {
        step.change();
        const ChartPointList cached = FillChartPoints(*step.data, source, &cache);
        const ChartPointList full = FillChartPoints(*step.data, source);
        EXPECT_EQ(cached.X, full.X) << step.step;
        EXPECT_EQ(cached.Y, full.Y) << step.step;
    }
}

TEST(FormulaRun, AgreesWithTheEvaluator)
{
    // Base entries shared by every case; each case's row entries follow them in the full list
    // given to Check and Evaluate.
    const std::string base = "SOURCE_R=100;TEMP_V0=2.5;";
    // The cases cover division by zero, an unknown name, an empty formula, an entry with no number
    // before another, a row entry named like a base one, and a formula that does not parse.
    const struct {
        const char *formula, *row;
    } cases[] = {
        {"(:R1/:R2)*:source_r", "R1=2;R2=4;"},
        {":R1/:R2", "R1=2;R2=0;"},
        {":X+1", "Y=1;"},
        {"SQRT(:TEMP_V0)", ""},
        {"", "A=1;"},
        {":A", "A=;B=2;"},
        {":SOURCE_R", "SOURCE_R=5;"},
        {"1+", ""},
    };
    // Built once from the base entries; only the row entries change between cases.
    tFormulaRun run(base);
    for (const auto &c : cases) {
        run.SetRowEntries(c.row);
        double value = 0;
        // Evaluate returns the error code and writes the number into value.
        const std::int32_t error = run.Evaluate(tFormulaRun::Prepare(QString::fromLatin1(c.formula)), value);
        std::string f1 = c.formula, f2 = c.formula;
        const std::string all = base + c.row;
        // Error code and value must both match the evaluator run on base plus row, and the value
        // is compared exactly, also for failing cases.
        EXPECT_EQ(error, Check(f1, all)) << c.formula;
        EXPECT_EQ(value, Evaluate(f2, all)) << c.formula;
    }
}

TEST(RowVariables, EntriesOfRows)
{
    RecordTable table;
    BuildDataSet(table, tNameValueList({"FieldCount=4", "Field0_Name=N", "Field0_Type=AutoInc",
                                        "Field1_Name=_Y547", "Field1_Type=Float", "Field2_Name=:_Y547*2",
                                        "Field2_Type=Float", "Field3_Name=Label", "Field3_Type=String"}));
    table.SetDisplayFormat(1, QStringLiteral("0.00"));
    // The comma set here does not reach the entries, which use a dot, and it is still in place
    // afterwards.
    SetDecimalSeparator(QLatin1Char(','));
    AddRow(table, {QVariant(), 1.234, 2.5, QStringLiteral("a")});
    AddRow(table, {QVariant(), QVariant()});
    // Only the numeric stored fields appear: the formula field and the string Label are left out,
    // and 1.234 is written in its "0.00" format as 1.23.
    EXPECT_EQ(RowEntries(table, 0, false), QStringLiteral("N=1;_Y547=1.23;"));
    // With false a null is written as 0 in the field's format; with true it is left out.
    EXPECT_EQ(RowEntries(table, 1, false), QStringLiteral("N=2;_Y547=0.00;")); // null in its format
    EXPECT_EQ(RowEntries(table, 1, true), QStringLiteral("N=2;"));
    // Each name gets the row number counted from 1; -1 takes all rows, while 1 takes only the
    // second row, suffix _2.
    EXPECT_EQ(NumberedTableEntries(table, true, -1),
              QStringLiteral("N_1=1;_Y547_1=1.23;N_2=2;_Y547_2=0.00;"));
    EXPECT_EQ(NumberedTableEntries(table, false, 1), QStringLiteral("N_2=2;_Y547_2=0.00;"));
    // Statistics entries name fields by index, include the formula field's stored 2.5, and leave
    // out Label.
    EXPECT_EQ(StatRowEntries(table, 0), QStringLiteral("Stat_Field0=1;Stat_Field1=1.23;Stat_Field2=2.5;"));
    EXPECT_EQ(DecimalSeparator(), QLatin1Char(','));
    SetDecimalSeparator(SystemDecimalSeparator());
}

// A table of two measured fields with a formula column computed before every post, as the
// calculated-fields side does, to see what a recalculation reaches.
class RecalcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Field 0 carries one AVG footer, which ProcessFooters sets up from the same list.
        const tNameValueList list({"FieldCount=3", "Field0_Name=_D347_1", "Field0_Type=Float",
                                   "Field1_Name=_D347_2", "Field1_Type=Float",
                                   "Field2_Name=:_D347_1*:Source_K", "Field2_Type=Float",
                                   "Field0_FooterCount=1", "Field0_Footer0_Type=AVG"});
        BuildDataSet(table, list);
        footers.Setup(table, list);
        // Stands in for the formula column: before every post field 2 becomes field 0 times k, or
        // null when field 0 is null, and computed counts the calls.
        table.BeforePost = [this](RecordTable &t) {
            ++computed;
            t.SetValue(2, t.Value(0).isValid() ? QVariant(t.AsFloat(0) * k) : QVariant());
        };
        // Both a post and a delete run the recalculation, counted in recalcs.
        table.AfterPost = table.AfterDelete = [this](RecordTable &t) {
            ++recalcs;
            RecalcAfterTableChange(t, footers, settings, hooks);
        };
        // Collects each intermediate value as "name=value".
        hooks.SetTempValue = [this](const QString &name, const QString &value) {
            temp << name + u'=' + value;
        };
        settings.WorkId = 8;
    }

    RecordTable table;
    ProcessFooters footers;
    TableRecalcSettings settings;
    TableRecalcHooks hooks;
    QStringList temp;
    double k = 2;
    int computed = 0, recalcs = 0;
};

TEST_F(RecalcTest, FirstAndLastValuesInWorks8And13)
{
    AddRow(table, {1.0, 2.0});
    AddRow(table, {3.0, 4.0});
    // mid(4) skips the four entries of the first post; after the second post the first values come
    // from row 1 and the last from row 2.
    EXPECT_EQ(temp.mid(4),
              QStringList({"_D347_1_First=1", "_D347_2_First=2", "_D347_1_Last=3", "_D347_2_Last=4"}));
    // The AVG footer of 1 and 3 is 2.
    EXPECT_EQ(footers.Footers(0).at(0).Value, QStringLiteral("2"));
    temp.clear();
    settings.WorkId = 5;
    // Work 5 writes no first or last values.
    AddRow(table, {5.0, 6.0});
    EXPECT_TRUE(temp.isEmpty());
}

TEST_F(RecalcTest, RecalcTableRepostsEveryRowOnce)
{
    for (double v : {1.0, 2.0, 3.0})
        AddRow(table, {v, v});
    table.SetRecNo(2);
    k = 10; // a source value changed
    // Set only now, so the adds above were posted without a re-post pass.
    settings.RecalcTable = true;
    computed = recalcs = 0;
    table.Edit();
    table.SetValue(1, 7.0);
    table.Post();
    // One recalculation comes from this post; posting every row again adds none.
    EXPECT_EQ(recalcs, 1);      // the re-post pass runs no recalculation of its own
    // One call for the edited row's post and then three for the pass over every row, each using k
    // = 10.
    EXPECT_EQ(computed, 1 + 3); // the post, then every row
    for (int r = 0; r < 3; ++r)
        EXPECT_EQ(table.ValueAt(r, 2).toDouble(), (r + 1) * 10.0);
    // The pass returns to the posted row, with controls enabled and both handlers still assigned.
    EXPECT_EQ(table.RecNo(), 2); // back on the row
    EXPECT_FALSE(table.ControlsDisabled());
    ASSERT_TRUE(table.AfterPost);
    ASSERT_TRUE(table.AfterDelete);
    table.Delete();
    // The delete still reaches the recalculation through AfterDelete.
    EXPECT_EQ(recalcs, 2);
}

TEST_F(RecalcTest, RepostSkipsRowsWhoseValuesAndInputsDidNotChange)
{
    // With this cache the pass posts again only rows whose values or inputs changed since it last
    // saw them.
    RepostCache reposts;
    settings.RecalcTable = true;
    settings.Reposts = &reposts;
    // Every row's inputs include k, so changing k changes the inputs of every row.
    hooks.RowInputs = [this] { return QStringLiteral("Source_K=%1;").arg(k); };
    for (double v : {1.0, 2.0, 3.0})
        AddRow(table, {v, v});
    // Posts a new Y into a zero-based row and returns how many times BeforePost ran for it.
    auto post = [this](int row, double value) {
        computed = 0;
        table.SetRecNo(row + 1);
        table.Edit();
        table.SetValue(1, value);
        table.Post();
        return computed;
    };
    const struct {
        const char *what;
        std::function<void()> change;
        int row, computed; // the post itself, then the rows posted again
    } cases[] = {
        {"nothing else changed: only the posted row again", {}, 0, 1 + 1},
        {"an input every row reads: every row", [this] { k = 5; }, 1, 1 + 3},
        {"the cache follows a deleted row",
         [this] {
             table.SetRecNo(1);
             table.Delete();
         },
         1, 1 + 1},
    };
    // This first post fills the cache for every row.
    post(0, 9); // the cache learns every row
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        if (c.change)
            c.change();
        // Every case posts 8 into its row; the count is that post plus the rows posted again.
        EXPECT_EQ(post(c.row, 8), c.computed);
        // Field 2 must equal field 0 times the current k in every row, whether the pass skipped it
        // or not.
        for (int r = 0; r < table.RecordCount(); ++r)
            EXPECT_EQ(table.ValueAt(r, 2).toDouble(), table.ValueAt(r, 0).toDouble() * k);
    }
    // After the delete the cache holds one entry per remaining record.
    EXPECT_EQ(reposts.Rows.size(), table.RecordCount());
    // The last post went into row index 1, record number 2.
    EXPECT_EQ(table.RecNo(), 2);
}

TEST_F(RecalcTest, AFailingRepostRestoresTheTable)
{
    for (double v : {1.0, 2.0})
        AddRow(table, {v, v});
    table.BeforePost = [](RecordTable &) { throw EConvertError(QStringLiteral("no")); };
    // RepostAll lets the error out but leaves the table in Browse, with controls enabled and both
    // handlers assigned.
    EXPECT_THROW(RepostAll(table), EConvertError);
    EXPECT_EQ(table.State(), DataSetState::Browse);
    EXPECT_FALSE(table.ControlsDisabled());
    EXPECT_TRUE(table.AfterPost);
    EXPECT_TRUE(table.AfterDelete);
}

TEST_F(RecalcTest, CheckValuesAndChartsGetTheirLists)
{
    QString checkList;
    QList<int> filled;
    hooks.SourceVariables = [] { return QStringLiteral("Source_K=2;"); };
    hooks.TableFooterVariables = [] { return QStringLiteral("Table_Field0_Footer0=1;"); };
    hooks.UpdateCheckValues = [&](const QString &list) { checkList = list; };
    hooks.ChartFilled = [&](int chart, const ChartPointList &points) {
        filled << chart;
        EXPECT_EQ(points.X.size(), table.RecordCount());
    };
    settings.WorkId = 5;
    // Bytes 1 and 1; with work 5 and three charts, each post fills charts 0 and 2.
    settings.ChartRecalc = 1 + 256 * 1;
    ChartPointSource chart;
    chart.X = QStringLiteral(":_D347_1");
    chart.Y = QStringLiteral(":_D347_2*:Source_K");
    settings.Charts = {chart, chart, chart};
    // Tag 2 marks preset rows in Edit mode, which adds the numbered entries of every row to the
    // check list.
    table.Tag = 2; // preset rows in the Edit mode: every row's numbered entries
    AddRow(table, {1.0, 2.0});
    AddRow(table, {3.0, 4.0});
    // After the second post the list holds the source variables, the current row, every row
    // numbered from 1, then the table footers; the formula field is not listed.
    EXPECT_EQ(checkList, QStringLiteral("Source_K=2;_D347_1=3;_D347_2=4;_D347_1_1=1;_D347_2_1=2;_D347_1_2=3;"
                                        "_D347_2_2=4;Table_Field0_Footer0=1;"));
    // Each of the two posts fills charts 0 and 2, each with one point per record.
    EXPECT_EQ(filled, QList<int>({0, 2, 0, 2}));
    settings.Mode = TableMode::Append;
    AddRow(table, {5.0, 6.0});
    // In Append mode the numbered row entries are left out.
    EXPECT_EQ(checkList, QStringLiteral("Source_K=2;_D347_1=5;_D347_2=6;Table_Field0_Footer0=1;"));
}

TEST(StatRecalc, StatisticsChartsChecksAndRepost)
{
    DotDecimalSeparator dot;
    // Both statistics fields are formulas, and field 1 has an AVG footer.
    const tNameValueList statList({"FieldCount=2", "Field0_Name=:X", "Field0_Type=Float", "Field1_Name=:Y",
                                   "Field1_Type=Float", "Field1_FooterCount=1", "Field1_Footer0_Type=AVG"});
    RecordTable stat, table;
    BuildDataSet(stat, statList);
    BuildDataSet(table, tNameValueList({"FieldCount=1", "Field0_Name=_U", "Field0_Type=Float"}));
    ProcessFooters footers;
    footers.Setup(stat, statList);
    AddRow(table, {1.0});
    AddRow(table, {2.0});
    AddRow(stat, {3.0, 30.0});
    // Statistics rows have X 3 and 1 with Y 30 and 10, so the footer average is 20.
    AddRow(stat, {1.0, 10.0});

    StatRecalcSettings settings;
    settings.WorkId = 11;
    settings.ChartRecalc = 1;
    settings.RecalcStat = true;
    ChartPointSource chart;
    chart.X = QStringLiteral(":Stat_Field0");
    chart.Y = QStringLiteral(":Stat_Field1");
    settings.Charts = {chart, chart};
    TableRecalcHooks hooks;
    QList<int> filled;
    QList<double> xs;
    QString checkList;
    int posts = 0, scrolls = 0;
    hooks.SourceVariables = [] { return QStringLiteral("Source_A=1;"); };
    hooks.StatFooterVariables = [&] {
        // Reads the footer when called, so the list sees its value after the re-post.
        return QStringLiteral("Stat_Field1_Footer0=") + footers.Footers(1)[0].Value + u';';
    };
    hooks.TableFooterVariables = [] { return QStringLiteral("Table_Field0_Footer0=5;"); };
    hooks.ChartFilled = [&](int i, const ChartPointList &points) {
        filled << i;
        xs = points.X;
    };
    hooks.UpdateCheckValues = [&](const QString &list) { checkList = list; };
    stat.BeforePost = [&](RecordTable &) { ++posts; };
    stat.BeforeScroll = [&](RecordTable &) { ++scrolls; };

    // With RecalcStat set, both statistics rows are posted again, one BeforeScroll runs at the
    // end, and the BeforeScroll handler is still assigned afterwards.
    RecalcAfterStatChange(stat, footers, table, settings, hooks);
    EXPECT_EQ(filled, QList<int>({1}));   // chart 0 comes before the first statistics chart
    // The statistics points are sorted by X and taken from the end, so X 3 and 1 come out as 3, 1.
    EXPECT_EQ(xs, QList<double>({3, 1})); // sorted, appended from the end
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(scrolls, 1); // only the one call at the end
    EXPECT_TRUE(stat.BeforeScroll);
    // The check list holds the source variables, the statistics footer 20, the last table row as
    // _U_2, then the table footers.
    EXPECT_EQ(checkList, QStringLiteral("Source_A=1;Stat_Field1_Footer0=20;_U_2=2;Table_Field0_Footer0=5;"));

    filled.clear();
    settings.WorkId = 5;
    RecalcAfterStatChange(stat, footers, table, settings, hooks);
    // Work 5 fills no statistics chart.
    EXPECT_TRUE(filled.isEmpty());
}

// Work 8 as shipped: each post brings the first and last values of both measured fields to
// the intermediate values, and both charts take their bound points from the table.
TEST(RecalcWork8, FirstLastAndChartsOfTheShippedTemplate)
{
    tExperimentCatalogue catalogue;
    FillBuiltinCatalogue(catalogue);
    const tMyExperiment *work = catalogue.Find(8);
    ASSERT_NE(work, nullptr);
    RecordTable table;
    // Table and footers come from the built-in work 8's table description, and ReadProcessSettings
    // gives the mode, ChartRecalc and the two charts.
    BuildDataSet(table, work->Table);
    ProcessFooters footers;
    footers.Setup(table, work->Table);
    const ProcessSettings process = ReadProcessSettings(*work, table);
    ASSERT_EQ(process.Charts.size(), 2);
    TableRecalcSettings settings;
    settings.WorkId = 8;
    settings.Mode = process.Mode;
    settings.ChartRecalc = process.ChartRecalc;
    settings.Charts = process.Charts;
    QMap<QString, QString> temp;
    QMap<int, ChartPointList> charts;
    TableRecalcHooks hooks;
    hooks.SetTempValue = [&](const QString &name, const QString &value) { temp[name] = value; };
    hooks.ChartFilled = [&](int chart, const ChartPointList &points) { charts[chart] = points; };
    // Only AfterPost runs the recalculation here.
    table.AfterPost = [&](RecordTable &t) { RecalcAfterTableChange(t, footers, settings, hooks); };

    const int t = table.FieldIndex(QStringLiteral("_T_D347"));
    const int d1 = table.FieldIndex(QStringLiteral("_D347_1"));
    const int d2 = table.FieldIndex(QStringLiteral("_D347_2"));
    // Three rows: X 20, 30, 25, with _D347_1 = X + 1 and _D347_2 = X + 2.
    for (double x : {20.0, 30.0, 25.0}) {
        ASSERT_TRUE(table.Append());
        table.SetValue(t, x);
        table.SetValue(d1, x + 1);
        table.SetValue(d2, x + 2);
        table.Post();
    }
    // Takes (field, row) and passes them to FieldValueText as (row, field).
    const auto text = [&](int field, int row) { return FieldValueText(table, row, field); };
    // First values come from row 0 and last values from row 2, in the text FieldValueText gives.
    EXPECT_EQ(temp.value(QStringLiteral("_D347_1_First")), text(d1, 0));
    EXPECT_EQ(temp.value(QStringLiteral("_D347_2_First")), text(d2, 0));
    EXPECT_EQ(temp.value(QStringLiteral("_D347_1_Last")), text(d1, 2));
    EXPECT_EQ(temp.value(QStringLiteral("_D347_2_Last")), text(d2, 2));
    ASSERT_EQ(charts.size(), 2);
    // X 20, 30, 25 sorted and taken from the end gives 30, 25, 20, and chart 1's Y follows as X +
    // 2.
    EXPECT_EQ(charts[0].X, QList<double>({30, 25, 20}));
    EXPECT_EQ(charts[1].Y, QList<double>({32, 27, 22}));
}

} // namespace
