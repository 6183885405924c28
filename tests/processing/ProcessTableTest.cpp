// The processing window's data sets built from a template, their footers, and the table
// actions: the preset-row limit, deleting and clearing only after the caller's yes.
#include "catalogue/BuiltinCatalogue.h"
#include "catalogue/MyExperiment.h"
#include "catalogue/ScenarioReader.h"
#include "platform/NumberFormat.h"
#include "processing/ProcessDataSet.h"
#include "processing/ProcessFooters.h"
#include "processing/ProcessSettings.h"
#include "processing/ProcessTableActions.h"
#include "processing/RecordTable.h"

#include <gtest/gtest.h>

#include <QDir>
#include <cmath>

namespace
{

// Wraps inline template lines, each Name=Value, so every test can state its template as a literal
// list.
tNameValueList Lines(const QStringList &lines)
{
    return tNameValueList(lines);
}

// Appends one record, sets fields 0 to values.size()-1 in order, leaves later fields unset, and
// posts it. If Append is refused, the fatal assertion returns from this helper only, so the
// calling test goes on and fails on its own checks.
void AddRow(RecordTable &table, const QList<QVariant> &values)
{
    ASSERT_TRUE(table.Append());
    for (int f = 0; f < values.size(); ++f)
        table.SetValue(f, values[f]);
    table.Post();
}

TEST(ProcessDataSet, TableModes)
{
    // Key and value are matched without regard to case, and Rewrite_Append maps to RewriteAppend.
    // An unknown value such as APPEND_ALL, and a template without the key, both fall back to Edit.
    const struct {
        const char *line;
        TableMode mode;
    } cases[] = {
        {"tsTable.Mode=Append", TableMode::Append},
        {"TSTABLE.MODE=rewrite", TableMode::Rewrite},
        {"tsTable.Mode=EDIT", TableMode::Edit},
        {"tsTable.Mode=Rewrite_Append", TableMode::RewriteAppend},
        {"tsTable.Mode=REWRITE_MULTI", TableMode::RewriteMulti},
        {"tsTable.Mode=APPEND_ALL", TableMode::Edit},
        {"Other=APPEND", TableMode::Edit},
    };
    // Each line is tried on its own list, and the line is streamed so a failure names it.
    for (const auto &c : cases)
        EXPECT_EQ(TableModeFromTemplate(Lines({QString::fromUtf8(c.line)})), c.mode) << c.line;
}

TEST(ProcessDataSet, FieldsFromTemplate)
{
    RecordTable table;
    // Type names are read without regard to case (string, FLOAT), a formula name starting with ':'
    // is kept as written, Size applies to the string field, and RecordCount lands in the table's
    // Tag.
    BuildDataSet(table, Lines({"FieldCount=5", "RecordCount=7", "Field0_Name=N", "Field0_Type=AutoInc",
                               "Field1_Name=Label", "Field1_Type=string", "Field1_Size=4",
                               "Field2_Name=_D347", "Field2_Type=Float", "Field3_Name=:_D347*2",
                               "Field3_Type=FLOAT", "Field4_Name=Photo", "Field4_Type=Blob"}));
    EXPECT_TRUE(table.Active());
    EXPECT_EQ(table.Tag, 7);
    ASSERT_EQ(table.FieldCount(), 5);
    const FieldType types[] = {FieldType::AutoInc, FieldType::String, FieldType::Float, FieldType::Float,
                               FieldType::Blob};
    for (int f = 0; f < 5; ++f)
        EXPECT_EQ(table.Field(f).Type, types[f]) << f;
    EXPECT_EQ(table.Field(1).Size, 4);
    EXPECT_EQ(table.Field(3).Name, QStringLiteral(":_D347*2"));
    // The AutoInc column comes out read-only; building opens the table but adds no rows, whatever
    // RecordCount says.
    EXPECT_TRUE(table.Field(0).ReadOnly);
    EXPECT_EQ(table.RecordCount(), 0);

    // Built again from another list: the old fields and rows are gone.
    AddRow(table, {QVariant(), QStringLiteral("a"), 1.0});
    // There is no RecordCount here, so Tag drops back to 0.
    BuildDataSet(table, Lines({"FieldCount=1", "Field0_Name=x", "Field0_Type=Integer"}));
    EXPECT_EQ(table.FieldCount(), 1);
    EXPECT_EQ(table.Tag, 0);
    EXPECT_EQ(table.RecordCount(), 0);
}

TEST(ProcessDataSet, BadTemplatesAreRefusedWithTheColumnNamed)
{
    RecordTable table;
    try {
        BuildDataSet(table, Lines({"FieldCount=2", "Field0_Name=x", "Field0_Type=Float", "Field1_Name=y",
                                   "Field1_Type=Double"}));
        FAIL() << "an unknown type was accepted";
    } catch (const EDatabaseError &e) {
        // The message names the offending type, Double.
        EXPECT_TRUE(e.message().contains(QStringLiteral("Double"))) << e.message().toStdString();
    }
    // The failed build leaves the table closed.
    EXPECT_FALSE(table.Active());
    // The names x and X differ only in case and are still refused as a duplicate.
    EXPECT_THROW(BuildDataSet(table, Lines({"FieldCount=2", "Field0_Name=x", "Field0_Type=Float",
                                            "Field1_Name=X", "Field1_Type=Float"})),
                 EDatabaseError);
}

// Every work shipped with the program, built in and as scenario files, gives its table and
// statistics data sets and footers without an error.
TEST(ProcessDataSet, EveryShippedWorkBuilds)
{
    tExperimentCatalogue builtin;
    FillBuiltinCatalogue(builtin);
    tExperimentCatalogue files;
    // Scenario files are found relative to the test data folder given at build time; only names
    // ending scn.ini count.
    const QDir folder(QStringLiteral(VELTRIN_TEST_DATA_DIR "/../../resources/scenario"));
    const QStringList names = folder.entryList({QStringLiteral("*scn.ini")}, QDir::Files);
    ASSERT_GE(names.size(), builtin.Count());
    for (const QString &name : names) {
        // The work number is taken from the first three characters of the file name, and an empty
        // returned text means the read succeeded.
        const int number = name.left(3).toInt();
        EXPECT_EQ(ScenarioReader::ReadScenario(files, number, folder.filePath(name)), QString())
            << name.toStdString();
    }
    int tables = 0;
    for (const tExperimentCatalogue *catalogue : {&builtin, &files}) {
        for (const auto &[id, work] : *catalogue) {
            for (const tNameValueList *list : {&work.Table, &work.Statistic}) {
                RecordTable table;
                ProcessFooters footers;
                // Footers are set up and calculated on the freshly built, empty table, so each
                // template's footer kinds must be accepted by both Setup and Calc.
                ASSERT_NO_THROW({
                    BuildDataSet(table, *list);
                    footers.Setup(table, *list);
                    footers.Calc(table);
                }) << "work "
                   << id;
                // The built field count must equal the template's FieldCount, read as 0 when
                // absent, so a work without a table gives an empty data set rather than an error.
                EXPECT_EQ(table.FieldCount(), list->IntValue(QStringLiteral("FieldCount"), 0))
                    << "work " << id;
                tables += table.FieldCount() > 0;
            }
        }
    }
    // Counts the lists that produced any field; requiring more than 20 catches templates that
    // quietly build nothing.
    EXPECT_GT(tables, 20);
}

TEST(ProcessSettings, FromTheTemplate)
{
    tMyExperiment work;
    work.Table = Lines({"FieldCount=2", "Field0_Name=_T_D347", "Field0_Type=Float", "Field1_Name=_D347",
                        "Field1_Type=Float"});
    RecordTable table;
    BuildDataSet(table, work.Table);

    // tsTable.TabVisible in the process list is ignored, and without tsChart.TabVisible the chart
    // page stays hidden.
    work.Process =
        Lines({"tsTable.TabVisible=false", "tsTable.Mode=Append", "ChartCount=3", "tsStat.TabVisible=TRUE"});
    ProcessSettings s = ReadProcessSettings(work, table);
    EXPECT_TRUE(s.TablePage); // FieldCount alone decides
    EXPECT_EQ(s.Mode, TableMode::Append);
    EXPECT_EQ(s.ChartCount, 0); // the chart page is hidden: ChartCount is not read
    EXPECT_EQ(s.ChartRecalc, -1);
    EXPECT_EQ(s.StartChartIndex, 1);
    // Here the table feeds the statistics; the second list, with StatChart=2, gives the opposite.
    EXPECT_TRUE(s.TableAddsToStatistics());

    work.Process =
        Lines({"tsChart.TabVisible=true", "ChartCount=2", "Chart0_Points_X=_T_D347", "Chart0_Points_Y=_D347",
               "Chart1_Points_X=:_T_D347*2", "Chart1_Points_Y=_D347", "Chart1_Sort=0", "StatChart=2",
               "tsStat.TabVisible=true", "ChartRecalc=257", "RecalcTable=True"});
    s = ReadProcessSettings(work, table);
    ASSERT_EQ(s.Charts.size(), 2);
    // Binding packs both axes by field position plus one. X is _T_D347, field 0, giving 1; Y is
    // _D347, field 1, giving 2 times 256; together they make 513.
    EXPECT_EQ(s.Charts[0].Binding, 1 + 256 * 2);
    // Sort is 1 when the chart gives no Sort line, and Chart1_Sort=0 turns it off.
    EXPECT_EQ(s.Charts[0].Sort, 1);
    EXPECT_EQ(s.Charts[1].Binding, 0); // a formula
    EXPECT_EQ(s.Charts[1].Sort, 0);
    EXPECT_FALSE(s.TableAddsToStatistics());
    EXPECT_EQ(s.ChartRecalc, 257);
    EXPECT_TRUE(s.RecalcTable);

    // A table template without FieldCount means no table page, even when it asks for one.
    work.Table = Lines({"tsTable.TabVisible=true"});
    EXPECT_FALSE(ReadProcessSettings(work, table).TablePage);
}

// A table of a label, two measured columns and a number, with footers of every kind.
class FootersTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Footer kinds are given in mixed case, and each averaging footer carries its own
        // DisplayFormat. Field 3's kind is TOTAL_AVG followed by a name that no field has.
        list = Lines({"FieldCount=4",
                      "Field0_Name=Label",
                      "Field0_Type=String",
                      "Field1_Name=_D347_1",
                      "Field1_Type=Float",
                      "Field2_Name=_D347_2",
                      "Field2_Type=Float",
                      "Field3_Name=N",
                      "Field3_Type=Integer",
                      "FooterRowCount=3",
                      "Field0_FooterCount=1",
                      "Field0_Footer0_Type=Text",
                      "Field0_Footer0_Value=Среднее",
                      "Field1_FooterCount=3",
                      "Field1_Footer0_Type=avg",
                      "Field1_Footer0_DisplayFormat=0.0000",
                      "Field1_Footer1_Type=AVG_1",
                      "Field1_Footer1_DisplayFormat=0.0000",
                      "Field1_Footer2_Type=ERR_SQR",
                      "Field1_Footer2_DisplayFormat=0.0000",
                      "Field2_FooterCount=2",
                      "Field2_Footer0_Type=TOTAL_AVG_D347",
                      "Field2_Footer0_DisplayFormat=0.00",
                      "Field2_Footer1_Type=total_avg_d347",
                      "Field2_Footer1_DisplayFormat=0.00",
                      "Field3_FooterCount=1",
                      "Field3_Footer0_Type=TOTAL_AVGNothing"});
        BuildDataSet(table, list);
        footers.Setup(table, list);
    }
    // Returns the text of footer number footer under column field, as last written by Calc or set
    // by hand.
    QString value(int field, int footer) const { return footers.Footers(field).at(footer).Value; }

    // Kept for each test's lifetime; every expected footer text below is written with a dot.
    DotDecimalSeparator dot;
    tNameValueList list;
    RecordTable table;
    ProcessFooters footers;
};

TEST_F(FootersTest, SetupFromTemplate)
{
    EXPECT_EQ(footers.RowCount(), 3);
    ASSERT_EQ(footers.FieldCount(), 4);
    // Kinds are stored upper-cased (avg becomes AVG, Text becomes TEXT), while text values and
    // display formats are kept as written.
    EXPECT_EQ(footers.Footers(0).at(0).Kind, QStringLiteral("TEXT"));
    EXPECT_EQ(value(0, 0), QStringLiteral("Среднее"));
    EXPECT_EQ(footers.Footers(1).at(0).Kind, QStringLiteral("AVG"));
    EXPECT_EQ(footers.Footers(2).at(1).Kind, QStringLiteral("TOTAL_AVG_D347"));
    EXPECT_EQ(footers.Footers(1).at(2).DisplayFormat, QStringLiteral("0.0000"));
}

TEST_F(FootersTest, AveragesOverNonEmptyValues)
{
    // Worked numbers: for 1, 2, 3 the mean is 2, AVG_1 is the sum 6 over 3-1 values, giving 3, and
    // ERR_SQR is the root of the squared deviations 1+0+1 over the count, sqrt(2)/3. With the
    // middle cell empty only 1 and 3 count, giving 4/1 and sqrt(2)/2. A single value gives 0 for
    // both, and no rows at all leaves every footer blank.
    const struct {
        QList<QVariant> values; // of _D347_1, one row each
        const char *avg, *avg1, *errSqr;
    } cases[] = {
        {{1.0, 2.0, 3.0}, "2.0000", "3.0000", "0.4714"}, // sqrt(2)/3
        {{5.0}, "5.0000", "0.0000", "0.0000"},
        {{1.0, QVariant(), 3.0}, "2.0000", "4.0000", "0.7071"}, // empty cells are not counted
        {{QVariant(), QVariant()}, "0.0000", "0.0000", "0.0000"},
        {{}, "", "", ""},
    };
    for (const auto &c : cases) {
        // Reopening drops the previous case's rows while the fields stay.
        table.Close();
        table.Open();
        for (const QVariant &v : c.values)
            AddRow(table, {QStringLiteral("x"), v});
        footers.Calc(table);
        EXPECT_EQ(value(1, 0), QString::fromLatin1(c.avg)) << c.values.size();
        EXPECT_EQ(value(1, 1), QString::fromLatin1(c.avg1)) << c.values.size();
        EXPECT_EQ(value(1, 2), QString::fromLatin1(c.errSqr)) << c.values.size();
        EXPECT_EQ(value(0, 0), QStringLiteral("Среднее")); // a label column is never averaged
    }
}

TEST_F(FootersTest, TotalAverageOverFieldsOfOneName)
{
    footers.Calc(table);
    EXPECT_EQ(value(2, 0), QString()); // no values yet: nothing written
    AddRow(table, {QStringLiteral("a"), 1.0, 2.0, 100});
    AddRow(table, {QStringLiteral("b"), 3.0, QVariant(), 200});
    // The _D347 footer averages every non-empty cell of all fields whose names begin with _D347: 1
    // and 3 from field 1 and 2 from field 2, so 6/3 = 2.00.
    footers.Calc(table);
    EXPECT_EQ(value(2, 0), QStringLiteral("2.00"));
    // The kind is kept in capitals, so "total_avg_d347" matches only names beginning "_D347".
    EXPECT_EQ(value(2, 1), QStringLiteral("2.00"));
    // Calc leaves alone a footer whose kind matches no field, so a value set by hand survives.
    footers.Footers(3)[0].Value = QStringLiteral("kept");
    footers.Calc(table);
    EXPECT_EQ(value(3, 0), QStringLiteral("kept")); // matches no field

    // The field name is in lower case, and the upper-cased kind does not match it, so the footer
    // stays empty.
    RecordTable lower;
    BuildDataSet(lower, Lines({"FieldCount=1", "Field0_Name=_d347", "Field0_Type=Float",
                               "Field0_FooterCount=1", "Field0_Footer0_Type=total_avg_d347"}));
    ProcessFooters lowerFooters;
    // Setup here gets only the footer lines, not the field list.
    lowerFooters.Setup(lower, Lines({"Field0_FooterCount=1", "Field0_Footer0_Type=total_avg_d347"}));
    AddRow(lower, {4.0});
    lowerFooters.Calc(lower);
    EXPECT_EQ(lowerFooters.Footers(0).at(0).Value, QString());
}

TEST_F(FootersTest, TextInAnAveragedColumnIsAnErrorAndChangesNothing)
{
    RecordTable texts;
    const tNameValueList l = Lines({"FieldCount=1", "Field0_Name=s", "Field0_Type=String",
                                    "Field0_FooterCount=1", "Field0_Footer0_Type=AVG"});
    // An AVG footer over a string column converts each text to a number, so "2" averages to "2";
    // no DisplayFormat is set.
    BuildDataSet(texts, l);
    ProcessFooters f;
    f.Setup(texts, l);
    AddRow(texts, {QStringLiteral("2")});
    f.Calc(texts);
    EXPECT_EQ(f.Footers(0).at(0).Value, QStringLiteral("2"));
    AddRow(texts, {QStringLiteral("abc")});
    // Text that is not a number throws EConvertError, and the footer keeps its previous value.
    EXPECT_THROW(f.Calc(texts), EConvertError);
    EXPECT_EQ(f.Footers(0).at(0).Value, QStringLiteral("2"));
}

// Preset rows of a table in the Edit mode with RecordCount=7.
class TableActionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BuildDataSet(table, Lines({"FieldCount=4", "RecordCount=7", "Field0_Name=N", "Field0_Type=AutoInc",
                                   "Field1_Name=Label", "Field1_Type=String", "Field2_Name=_U",
                                   "Field2_Type=Float", "Field3_Name=I", "Field3_Type=Float"}));
        // Field 2 starts writable here; ReadOnlyCellsSurviveEmptying makes it read-only again to
        // compare.
        table.SetReadOnly(2, false);
        // The insert check is installed before the seven rows are added, so those rows count
        // toward the preset limit held in Tag.
        table.BeforeInsert = [this](RecordTable &t) { return TableAcceptsInsert(t, mode); };
        for (int i = 0; i < 7; ++i)
            AddRow(table, {QVariant(), QStringLiteral("%1").arg(i + 1), 1.5, 2.5});
        // RecNo counts from 1: record 3 is row index 2, whose label is "3".
        table.SetRecNo(3);
    }
    Confirmation answer(bool yes)
    {
        // Records each question asked and answers it with yes.
        return [this, yes](const QString &question) {
            questions << question;
            return yes;
        };
    }

    TableMode mode = TableMode::Edit;
    RecordTable table;
    QStringList questions;
};

TEST_F(TableActionsTest, EditModeKeepsItsPresetRowCount)
{
    // An eighth row in Edit mode with Tag 7 is refused.
    EXPECT_FALSE(table.Append());
    EXPECT_EQ(table.RecordCount(), 7);
    for (TableMode other :
         {TableMode::Append, TableMode::Rewrite, TableMode::RewriteAppend, TableMode::RewriteMulti}) {
        mode = other;
        // Every other mode accepts an insert even at the preset count.
        EXPECT_TRUE(TableAcceptsInsert(table, mode));
    }
    mode = TableMode::Edit;
    // With Tag 0 there is no preset count, so Edit accepts the row; Cancel drops it again.
    table.Tag = 0;
    EXPECT_TRUE(table.Append());
    table.Cancel();
}

TEST_F(TableActionsTest, DeletingAsksFirst)
{
    // In Edit mode with a preset count, yes empties the current record's cells instead of deleting
    // it. Every other mode, and Edit with Tag 0, deletes one row. Exactly one question is asked
    // either way, and no leaves the table as it was.
    const struct {
        TableMode mode;
        int tag;
        bool yes;
        int rowsAfter;
        bool cellsEmptied;
    } cases[] = {
        {TableMode::Edit, 7, false, 7, false},        {TableMode::Edit, 7, true, 7, true},
        {TableMode::Append, 7, false, 7, false},      {TableMode::Append, 7, true, 6, false},
        {TableMode::RewriteMulti, 7, true, 6, false}, {TableMode::Edit, 0, true, 6, false},
    };
    for (const auto &c : cases) {
        // SetUp rebuilds and refills the table for each case, and the insert check is then
        // removed.
        SetUp();
        table.BeforeInsert = {};
        table.Tag = c.tag;
        questions.clear();
        const bool changed = DropTableRecord(table, c.mode, answer(c.yes));
        EXPECT_EQ(changed, c.yes);
        ASSERT_EQ(questions.size(), 1);
        EXPECT_EQ(table.RecordCount(), c.rowsAfter);
        // Row index 2 is the current record set in SetUp.
        const int row = 2;
        // Field 3 holds 2.5 until it is emptied; after a real delete, row 2 holds the former
        // fourth row, still filled.
        EXPECT_EQ(!table.ValueAt(row, 3).isValid(), c.cellsEmptied) << int(c.mode) << c.yes;
        if (c.cellsEmptied) {
            EXPECT_EQ(questions[0], DropQuestion(DropKind::EmptyCells));
            EXPECT_EQ(table.TextAt(row, 1), QStringLiteral("3")); // text stays
            EXPECT_EQ(table.ValueAt(row, 0), QVariant(3));        // numbered stays
        }
    }
}

TEST(TableGridKey, EitherSeparatorKeyTypesTheSystemsOne)
{
    // Both separator keys type the system's decimal separator, and other keys pass through
    // unchanged.
    for (QChar key : {QChar(u'.'), QChar(u',')})
        EXPECT_EQ(TableGridKey(key), SystemDecimalSeparator());
    EXPECT_EQ(TableGridKey(QChar(u'5')), QChar(u'5'));
}

TEST_F(TableActionsTest, ReadOnlyCellsSurviveEmptying)
{
    // Read-only cells keep their value when the record is emptied: 1.5 stays while field 3 is
    // cleared.
    table.SetReadOnly(2, true);
    ASSERT_TRUE(DropTableRecord(table, mode, answer(true)));
    EXPECT_EQ(table.ValueAt(2, 2), QVariant(1.5));
    EXPECT_FALSE(table.ValueAt(2, 3).isValid());
}

TEST_F(TableActionsTest, ClearingAsksFirst)
{
    EXPECT_FALSE(ClearTable(table, answer(false)));
    EXPECT_EQ(table.RecordCount(), 7);
    // An empty Confirmation asks nothing and counts as no, so only two questions are recorded.
    EXPECT_FALSE(ClearTable(table, {}));
    EXPECT_EQ(table.RecordCount(), 7);
    EXPECT_TRUE(ClearTable(table, answer(true)));
    EXPECT_EQ(table.RecordCount(), 0);
    EXPECT_EQ(questions, QStringList({ClearTableQuestion(), ClearTableQuestion()}));

    RecordTable stat;
    BuildDataSet(stat, Lines({"FieldCount=1", "Field0_Name=x", "Field0_Type=Float"}));
    int deletes = 0;
    // Counts AfterDelete calls: one from DropStatRecord and two from ClearStat removing the
    // remaining rows one by one, so 3.
    stat.AfterDelete = [&](RecordTable &) { ++deletes; };
    for (double x : {1.0, 2.0, 3.0})
        AddRow(stat, {x});
    EXPECT_FALSE(ClearStat(stat, answer(false)));
    EXPECT_FALSE(DropStatRecord(stat, answer(false)));
    EXPECT_EQ(stat.RecordCount(), 3);
    EXPECT_TRUE(DropStatRecord(stat, answer(true)));
    EXPECT_TRUE(ClearStat(stat, answer(true)));
    EXPECT_EQ(stat.RecordCount(), 0);
    EXPECT_EQ(deletes, 3);
    questions.clear();
    EXPECT_FALSE(ClearStat(stat, answer(true))); // nothing to clear: no question
    EXPECT_TRUE(questions.isEmpty());
}

} // namespace
