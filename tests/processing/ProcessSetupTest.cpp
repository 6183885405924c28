// The processing set-up dialog: what it writes into a scenario file (read back by another
// ini reader), what it loads from a work's template, and its column and chart lists.
#include "IniReadBack.h"
#include "catalogue/ExperimentCatalogue.h"
#include "catalogue/ScenarioReader.h"
#include "catalogue/TemplateCounts.h"
#include "core/Exceptions.h"
#include "platform/NumberFormat.h"
#include "platform/TextCodec.h"
#include "processing/CalcFieldsSettings.h"
#include "processing/ProcessFM.h"
#include "processing/ProcessSetupFM.h"
#include "processing/ProcessSetupLists.h"
#include "processing/WorkFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QListWidget>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

class ProcessSetupTest : public testing::Test
{
protected:
    QString path() const { return dir.filePath(QStringLiteral("001scn.ini")); }
    IniSectionsRead saveAndRead(TfmProcessSetup &form)
    {
        form.SaveToFile(path());
        IniSectionsRead read;
        EXPECT_TRUE(ReadBackIni(path(), read));
        return read;
    }
    QTemporaryDir dir;
};

TEST_F(ProcessSetupTest, NewDialogSavedAtOnce)
{
    TfmProcessSetup form(nullptr);
    const IniSectionsRead read = saveAndRead(form);
    // The whole Process section of a new form. Keys are spelled as in the scenario format,
    // including "Syncronized".
    const QMap<QString, QString> process{{"Syncronized", "0"},
                                         {"tsSourceData.TabVisible", "true"},
                                         {"tsTempData.TabVisible", "true"},
                                         {"tsTable.TabVisible", "true"},
                                         {"tsTable.Mode", "Append"},
                                         {"UseAutoAdd", "false"},
                                         {"tsChart.TabVisible", "true"},
                                         {"ChartCount", "1"},
                                         {"Chart0_Name", "График 1"},
                                         {"tsStat.TabVisible", "true"},
                                         {"Stat_Editable", "false"}};
    EXPECT_EQ(read.value("Process"), process);
    EXPECT_EQ(read.value("Table"), (QMap<QString, QString>{{"FooterRowCount", "0"}}));
    // Only Process and Table are written; sections left empty in a new form are not written at
    // all.
    EXPECT_EQ(read.keys(), (QStringList{"Process", "Table"}));
}

TEST_F(ProcessSetupTest, SaveKeepsOtherKeysOfTheFile)
{
    {
        QFile file(path());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // CRLF lines with another section and a foreign Process key. The save overwrites
        // ChartCount with the form's 1 and leaves General and OwnKey as they were.
        file.write("[General]\r\nID=1\r\nSensorCount=1\r\n[Process]\r\nChartCount=4\r\nOwnKey=5\r\n");
    }
    TfmProcessSetup form(nullptr);
    form.chSynch->setChecked(true);
    const IniSectionsRead read = saveAndRead(form);
    EXPECT_EQ(read["General"]["SensorCount"], "1");
    EXPECT_EQ(read["Process"]["OwnKey"], "5");
    EXPECT_EQ(read["Process"]["ChartCount"], "1");
    EXPECT_EQ(read["Process"]["Syncronized"], "1");
}

// Preset rows in mode Edit: "." as separator whatever the user typed, one item per field,
// items with commas or quotes quoted so that the processing window splits them back.
TEST_F(ProcessSetupTest, PresetRowsInEditMode)
{
    // Puts back the global decimal separator even when an ASSERT leaves the test early.
    struct Restore {
        QChar previous = DecimalSeparator();
        ~Restore() { SetDecimalSeparator(previous); }
    } restore;
    // With a comma separator, the typed "1,5" is converted to "1.5" on save.
    SetDecimalSeparator(u',');
    TfmProcessSetup form(nullptr);
    tMyExperiment work;
    work.Process = Lines({"tsTable.Mode=edit"});
    work.Table = Lines({"FooterRowCount=0", "FieldCount=3", "Field0_Name=a", "Field0_Type=Float",
                        "Field1_Name=b", "Field1_Type=Float", "Field2_Name=c", "Field2_Type=String",
                        "RecordCount=9", "Data0=\"stale\""});
    form.LoadFromExperiment(work);
    // Index 2 is Edit; the mode name "edit" is matched regardless of case.
    EXPECT_EQ(form.cbMode->currentIndex(), 2);
    form.PresetRows() = {{"1,5", "2", "x"}, {"1.5", "", "a,b"}, {"3", "4", "say \"hi\""}};
    const IniSectionsRead read = saveAndRead(form);
    const QMap<QString, QString> &table = read["Table"];
    EXPECT_EQ(table["RecordCount"], "3");
    // configparser keeps the enclosing quotes that our reader strips.
    EXPECT_EQ(table["Data0"], "\"1.5,2,x\"");
    // Items 1.5, empty and "a,b" give 1.5,,"a,b", wrapped in one pair of outer quotes.
    EXPECT_EQ(table["Data1"], "\"1.5,,\"a,b\"\"");
    EXPECT_EQ(table["Data2"], "\"3,4,\"say \"\"hi\"\"\"\"");
    EXPECT_EQ(read["Process"]["tsTable.Mode"], "Edit");

    tExperimentCatalogue catalogue;
    // The test expects ReadScenario to return no message. It then reads back the just-saved file
    // as the application would.
    ASSERT_EQ(ScenarioReader::ReadScenario(catalogue, 1, path()), QString());
    const tNameValueList &readTable = catalogue.Find(1)->Table;
    // The reader strips the outer quotes, so SplitPresetRow receives the inner text and returns
    // the typed items.
    EXPECT_EQ(SplitPresetRow(readTable.Value("Data0")), (QStringList{"1.5", "2", "x"}));
    EXPECT_EQ(SplitPresetRow(readTable.Value("Data1")), (QStringList{"1.5", "", "a,b"}));
    EXPECT_EQ(SplitPresetRow(readTable.Value("Data2")), (QStringList{"3", "4", "say \"hi\""}));
}

TEST_F(ProcessSetupTest, LoadedTemplateWrittenBackUnchanged)
{
    TfmProcessSetup form(nullptr);
    tMyExperiment work;
    // Mixed spellings: TRUE, True and 0 for the tabs, 2 for Syncronized, and the unparsable chart
    // values "0,5" and "abc". Function3_Func is present although FunctionCount is 0.
    work.Process = Lines({"tsSourceData.TabVisible=false", "tsTempData.TabVisible=TRUE",
                          "tsTable.TabVisible=true", "tsChart.TabVisible=True", "tsStat.TabVisible=0",
                          "Syncronized=2", "tsTable.Mode=Rewrite", "UseAutoAdd=TRUE", "Stat_Editable=true",
                          "ChartCount=3", "Chart0_Name=Путь", "Chart0_X_Min=0,5", "Chart0_X_Max=abc",
                          "Chart0_X_Caption=t, с", "Chart1_Name=Скорость", "Chart1_Function3_Func=A*X",
                          "Chart1_FunctionCount=0", "Chart2_Name=Ускорение", "Chart2_Y_AutoMax=true"});
    work.SourceData = Lines({"m=0.1", "g=9.8"});
    work.TempData = Lines({"k="});
    work.Table = Lines({"FooterRowCount=1", "FieldCount=1", "Field0_Name=_D347", "Field0_Type=Float",
                        "Field0_DefaultExpression=0", "IsMultiTitle=1"});
    work.Statistic = Lines({"FieldCount=0"});
    form.LoadFromExperiment(work);

    EXPECT_EQ(form.ChartCount(), 3);
    EXPECT_EQ(form.udChartCount->value(), 3);
    EXPECT_EQ(form.pcChart->tabText(1), "Скорость");
    EXPECT_EQ(form.ChartList(1).Value("Function3_Func"), "A*X");
    EXPECT_EQ(form.upFooters->value(), 1);
    const QStringList checked = [&] {
        QStringList list;
        for (int i = 0; i < form.clbConfig->count(); ++i)
            list << (form.clbConfig->item(i)->checkState() == Qt::Checked ? "1" : "0");
        return list;
    }();
    // The check list follows SourceData, TempData, Table, Chart, Stat, so false, TRUE, true, True,
    // 0 read as 0,1,1,1,0.
    EXPECT_EQ(checked, (QStringList{"0", "1", "1", "1", "0"}));
    EXPECT_TRUE(form.chSynch->isChecked());
    EXPECT_TRUE(form.chAutoAdd->isChecked());

    const IniSectionsRead read = saveAndRead(form);
    const QMap<QString, QString> &p = read["Process"];
    EXPECT_EQ(p["ChartCount"], "3");
    EXPECT_EQ(p["Chart0_Name"], "Путь");
    // Chart keys go back as the text loaded, without being parsed.
    EXPECT_EQ(p["Chart0_X_Min"], "0,5");
    EXPECT_EQ(p["Chart0_X_Caption"], "t, с");
    EXPECT_EQ(p["Chart1_Function3_Func"], "A*X");
    EXPECT_EQ(p["Chart2_Name"], "Ускорение");
    EXPECT_EQ(p["Chart2_Y_AutoMax"], "true");
    EXPECT_EQ(p["tsSourceData.TabVisible"], "false");
    EXPECT_EQ(p["tsStat.TabVisible"], "false");
    EXPECT_EQ(p["tsTable.Mode"], "Rewrite");
    EXPECT_EQ(p["UseAutoAdd"], "true");
    // The check box only knows on and off, so 2 is saved as 1.
    EXPECT_EQ(p["Syncronized"], "1");
    EXPECT_EQ(read["SourceData"], (QMap<QString, QString>{{"m", "0.1"}, {"g", "9.8"}}));
    EXPECT_EQ(read["TempData"], (QMap<QString, QString>{{"k", ""}}));
    EXPECT_EQ(read["Table"]["Field0_DefaultExpression"], "0");
    EXPECT_EQ(read["Table"]["IsMultiTitle"], "1");
    EXPECT_EQ(read["Statistic"]["FieldCount"], "0");
}

// OK without a change on the shipped syringe works, which repeat names in a section (fit
// function 5 twice, work 22's linearisation choice 2 twice): every line of the file stays
// where it was, the first of each repeated name is still the one a lookup finds, and the
// dialog only adds the keys it always writes that the file lacks.
TEST_F(ProcessSetupTest, SavedWithoutChangesTheShippedWorksKeepTheirRepeatedNames)
{
    struct Work {
        int id;
        // Lines the form always writes; each must appear exactly once more than in the original
        // file.
        QStringList added;    // lines of [Process] the dialog writes and the file lacks
        QStringList repeated; // name=first value, then name=second value
    };
    const QStringList added = {"tsTempData.TabVisible=false", "UseAutoAdd=false", "tsStat.TabVisible=false",
                               "Stat_Editable=false"};
    const Work works[] = {
        {22,
         QStringList{"Syncronized=0"} + added,
         {"Chart1_Function5=Y=A/X", "Chart1_Function5=Y=A/X^0.5", "_Linearization0_2_Caption=Z = 1/V^2",
          "_Linearization0_2_Caption=Z = 1/V^0.5"}},
        {24,
         QStringList{"tsSourceData.TabVisible=false"} + added,
         {"Chart0_Function5=Y=A/X", "Chart0_Function5=Y=A/X^0.5", "Chart1_Function5=Y=A/X",
          "Chart1_Function5=Y=A/X^0.5"}},
    };
    // Decodes the file with FromCp1251; a file that cannot be opened reads as empty.
    const auto text = [this] {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? FromCp1251(file.readAll()) : QString();
    };
    for (const Work &work : works) {
        SCOPED_TRACE(work.id);
        QFile::remove(path());
        // The file name pads the id to three digits, so 22 becomes "022scn.ini".
        ASSERT_TRUE(QFile::copy(
            QStringLiteral(VELTRIN_BIN_DIR "/scenario/%1scn.ini").arg(work.id, 3, 10, QLatin1Char('0')),
            path()));
        const QString before = text();
        tExperimentCatalogue catalogue;
        ASSERT_EQ(ScenarioReader::ReadScenario(catalogue, work.id, path()), QString());
        const tMyExperiment loaded = catalogue.Get(work.id);
        TfmProcessSetup form(nullptr);
        form.LoadFromExperiment(loaded);
        form.SaveToFile(path());

        // Removing each added line once must succeed, and the rest must equal the original text
        // exactly. So every other line keeps its place and its value.
        QStringList lines = text().split(QStringLiteral("\r\n"));
        for (const QString &line : work.added)
            EXPECT_TRUE(lines.removeOne(line)) << line.toStdString();
        EXPECT_EQ(lines.join(QStringLiteral("\r\n")).toStdString(), before.toStdString());
        ASSERT_EQ(ScenarioReader::ReadScenario(catalogue, work.id, path()), QString());
        const tMyExperiment &saved = catalogue.Get(work.id);
        // Each pair must appear in its original order, and a Value lookup still returns the first
        // of the pair.
        for (int i = 0; i < work.repeated.size(); i += 2) {
            const QString name = tNameValueList::NameOf(work.repeated[i]);
            // Names beginning with an underscore are looked up in the table list, all others in
            // the process list.
            const tNameValueList &list = name.startsWith(u'_') ? saved.Table : saved.Process;
            QStringList found;
            for (const QString &line : list.Lines())
                if (tNameValueList::NameOf(line) == name)
                    found << line;
            EXPECT_EQ(found.join(u'\n').toStdString(), work.repeated.mid(i, 2).join(u'\n').toStdString());
            EXPECT_EQ(list.Value(name).toStdString(),
                      tNameValueList::ValueOf(work.repeated[i]).toStdString());
        }
        EXPECT_EQ(saved.Table, loaded.Table);
        EXPECT_EQ(saved.Statistic, loaded.Statistic);
    }
}

TEST_F(ProcessSetupTest, ChartCountStaysWithinOneAndFive)
{
    TfmProcessSetup form(nullptr);
    // Down at one stays at one. Seven Ups from one stop at five.
    form.ChartCountDown();
    EXPECT_EQ(form.ChartCount(), 1);
    for (int i = 0; i < 7; ++i)
        form.ChartCountUp();
    EXPECT_EQ(form.ChartCount(), 5);
    EXPECT_EQ(form.pcChart->count(), 5);
    // New charts are named with a 1-based number, while tab object names use the 0-based index.
    EXPECT_EQ(form.ChartList(4).Value("Name"), "График 5");
    EXPECT_EQ(form.pcChart->widget(4)->objectName(), "tsChart4");
    // The spin box changes the count too; lowering it removes the tabs above the new count.
    form.udChartCount->setValue(2);
    EXPECT_EQ(form.ChartCount(), 2);
    EXPECT_EQ(form.pcChart->count(), 2);
    // Footer rows range from 0 to 5.
    EXPECT_EQ(form.upFooters->maximum(), 5);
    EXPECT_EQ(form.upFooters->minimum(), 0);
}

TEST_F(ProcessSetupTest, DroppingAColumnMovesTheLaterOnesDown)
{
    TfmProcessSetup form(nullptr);
    tMyExperiment work;
    // Dropping field 1 renumbers every key of field 2 as field 1, footer keys included. Field 0,
    // with only a name, is untouched.
    work.Table =
        Lines({"FooterRowCount=0", "FieldCount=3", "Field0_Name=a", "Field1_Name=b", "Field1_Type=Float",
               "Field2_Name=c", "Field2_Type=Autoinc", "Field2_Footer0_Type=AVG"});
    form.LoadFromExperiment(work);
    form.DropColumn(false, 1);
    const tNameValueList &list = form.TableList();
    EXPECT_EQ(list.Value("FieldCount"), "2");
    EXPECT_EQ(list.Value("Field0_Name"), "a");
    EXPECT_EQ(list.Value("Field1_Name"), "c");
    EXPECT_EQ(list.Value("Field1_Type"), "Autoinc");
    EXPECT_EQ(list.Value("Field1_Footer0_Type"), "AVG");
    EXPECT_EQ(form.dbgeTable->columnCount(), 2);

    // The false argument, as with DropColumn, selects the table list. Only FieldCount=0 remains,
    // and the footer rows go to zero.
    form.ClearTable(false);
    EXPECT_EQ(form.TableList().Lines(), QStringList{"FieldCount=0"});
    EXPECT_EQ(form.upFooters->value(), 0);
    EXPECT_EQ(form.dbgeTable->columnCount(), 0);
}

TEST(ProcessSetupLists, PresetRowTextSplitsBack)
{
    // Rows with an empty item, a comma inside an item and quotes inside an item.
    const QList<QStringList> rows{{"1.5", "2"}, {"1.5", ""}, {"a,b", "c"}, {"\"q\"", ","}};
    for (const QStringList &row : rows) {
        const QString text = ProcessSetupLists::PresetRowText(row);
        ASSERT_TRUE(text.startsWith('"') && text.endsWith('"')) << text.toStdString();
        // The quoted text minus its outer quotes must split back into the same items.
        EXPECT_EQ(SplitPresetRow(text.mid(1, text.size() - 2)), row) << text.toStdString();
    }
    EXPECT_EQ(ProcessSetupLists::PresetRowText({"1.5", "2"}), "\"1.5,2\"");
    // An empty last item leaves a trailing comma inside the quotes.
    EXPECT_EQ(ProcessSetupLists::PresetRowText({"1.5", ""}), "\"1.5,\"");
}

TEST(ProcessSetupLists, ModeNames)
{
    const QStringList names{"Append", "Rewrite", "Edit", "Rewrite_Append", "Rewrite_Multi"};
    for (int i = 0; i < names.size(); ++i) {
        EXPECT_EQ(ProcessSetupLists::ModeName(i), names[i]);
        // ModeIndex is given the lower-case names and still finds each index; a name it does not
        // know gives -1.
        EXPECT_EQ(ProcessSetupLists::ModeIndex(names[i].toLower()), i);
    }
    EXPECT_EQ(ProcessSetupLists::ModeIndex("Other"), -1);
}

} // namespace

namespace
{

TEST(ProcessSetupPicture, DialogGrabbed)
{
    TfmProcessSetup form(nullptr);
    tMyExperiment work;
    work.Process = Lines({"tsTable.TabVisible=true", "tsChart.TabVisible=true", "tsStat.TabVisible=true",
                          "tsSourceData.TabVisible=true", "tsTempData.TabVisible=true", "tsTable.Mode=Edit"});
    work.Table =
        Lines({"FooterRowCount=1", "FieldCount=2", "Field0_Name=_D347", "Field0_Type=Float",
               "Field0_DisplayLabel=t, с", "Field0_Visible=True", "Field0_FooterCount=1",
               "Field0_Footer0_Type=AVG", "Field1_Name=x", "Field1_Type=Float", "Field1_DisplayLabel=x, м",
               "Field1_Visible=True", "RecordCount=2", "Data0=1.5,2", "Data1=3,4"});
    form.LoadFromExperiment(work);
    form.show();
    // Renders the loaded dialog and writes it into the test binary directory. The test checks only
    // that the image exists and that both preset rows are shown.
    const QImage image = form.grab().toImage();
    EXPECT_FALSE(image.isNull());
    image.save(QStringLiteral(VELTRIN_TEST_BIN_DIR "/process_setup.png"));
    EXPECT_EQ(form.dbgeTable->rowCount(), 2);
}

} // namespace

// A damaged template is refused by both readers of a work's template before they loop to its
// counts: the processing window and the set-up dialog.
TEST(DamagedTemplate, RefusedByTheWindowAndTheSetUpDialog)
{
    // Three damaged works: a visible chart tab with a huge ChartCount, a huge FieldCount, and
    // RecordCount one above kMaxTemplateItems in Edit mode.
    const std::vector<tMyExperiment> works = [] {
        tMyExperiment charts;
        charts.Process = Lines({"tsChart.TabVisible=True", "ChartCount=2000000000"});
        // Starts from a fixture work whose table is then replaced by the damaged one.
        tMyExperiment fields = Work("Append", {"a"});
        fields.Table = Lines({"FieldCount=2000000000", "Field0_Name=a", "Field0_Type=Float"});
        tMyExperiment rows;
        rows.Process = Lines({"tsTable.Mode=Edit"});
        rows.Table = tNameValueList({"FieldCount=1", "Field0_Name=a", "Field0_Type=Float",
                                     QStringLiteral("RecordCount=%1").arg(kMaxTemplateItems + 1)});
        return std::vector<tMyExperiment>{charts, fields, rows};
    }();
    for (const tMyExperiment &work : works) {
        TfmProcess window(nullptr);
        // Each reader must throw Exception rather than loop to the damaged count.
        EXPECT_THROW(window.Setup(work), Exception);
        TfmProcessSetup form(nullptr);
        EXPECT_THROW(form.LoadFromExperiment(work), Exception);
    }
}

// Counts a reader does not take, and preset rows without their data lines, are no damage:
// both readers open such a work, the rows standing empty to be filled in.
TEST(DamagedTemplate, CountsWithoutTheirKeysOpen)
{
    const QStringList columns = {"FieldCount=2", "Field0_Name=N", "Field0_Type=String", "Field1_Name=a",
                                 "Field1_Type=Float"};
    struct Case {
        QStringList process, table, stat;
        int tableRows, statRows;
    };
    // None of these works makes the chart tab visible, so even ChartCount=2000000000 or "7 charts"
    // builds no charts. RecordCount without Data lines gives that many rows.
    const std::vector<Case> cases = {
        {{"ChartCount=7"}, columns, {}, 0, 0},
        {{"tsChart.TabVisible=False", "ChartCount=2000000000"}, columns, {}, 0, 0},
        {{"ChartCount=7 charts"}, columns, {}, 0, 0},
        {{"tsTable.Mode=Edit"}, columns + QStringList{"RecordCount=40"}, {}, 40, 0},
        {{"tsStat.TabVisible=True"},
         columns,
         {"FieldCount=1", "Field0_Name=x", "Field0_Type=Float", "RecordCount=30"},
         0,
         30},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.process + c.table + c.stat).join(' ').toStdString());
        tMyExperiment work;
        work.Process = tNameValueList(c.process);
        work.Table = tNameValueList(c.table);
        work.Statistic = tNameValueList(c.stat);

        TfmProcess window(nullptr);
        EXPECT_NO_THROW(window.Setup(work));
        EXPECT_EQ(window.ChartCount(), 0);
        for (const auto &[table, rows] :
             {std::pair{window.jvmdTable, c.tableRows}, {window.jvmdStat, c.statRows}}) {
            EXPECT_EQ(table->RecordCount(), rows);
            for (int row = 0; row < table->RecordCount(); ++row)
                for (int f = 0; f < table->FieldCount(); ++f)
                    EXPECT_FALSE(table->ValueAt(row, f).isValid()) << row << " " << f;
        }

        TfmProcessSetup form(nullptr);
        EXPECT_NO_THROW(form.LoadFromExperiment(work));
        // The set-up dialog shows only the table's preset rows, each cell present with empty text.
        EXPECT_EQ(form.dbgeTable->rowCount(), c.tableRows);
        for (int row = 0; row < form.dbgeTable->rowCount(); ++row)
            for (int column = 0; column < form.dbgeTable->columnCount(); ++column)
                EXPECT_EQ(form.dbgeTable->item(row, column)->text(), "") << row << " " << column;
    }
}
