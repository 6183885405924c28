// The processing window's statistics events and grid keys (formula columns computed again
// on Enter, Ctrl+V, a change of the whole data set and a move to another record; neighbour
// values of the statistics), the table grid posting its record when the focus leaves it,
// and multi-line table titles.
#include "platform/widgets/MessageBox.h"
#include "processing/DataGrid.h"
#include "processing/ProcessFM.h"
#include "processing/RecordTable.h"
#include "processing/RecordTableModel.h"
#include "processing/ValueListEditor.h"
#include "processing/WorkFixture.h"

#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

QStringList g_boxes;
QMessageBox::StandardButton recordBox(const QString &text, const QString &, QMessageBox::Icon,
                                      QMessageBox::StandardButtons)
{
    g_boxes << text;
    return QMessageBox::Yes;
}

// Statistics of "X", its product with the source value k and its difference to the
// previous record; a table of "U" and its double.
tMyExperiment Work(bool statEditable, bool tempPage = false)
{
    tMyExperiment work;
    work.ID = 61;
    work.Process =
        Lines({"tsSourceData.TabVisible=true", "tsTable.TabVisible=true", "tsStat.TabVisible=true"});
    if (statEditable)
        work.Process.Add(QStringLiteral("Stat_Editable=True"));
    if (tempPage)
        work.Process.Add(QStringLiteral("tsTempData.TabVisible=true"));
    work.SourceData = Lines({"k=10"});
    work.TempData = Lines({"note=1"});
    work.Table = Lines({"FieldCount=2", "Field0_Name=U", "Field0_Type=Float", "Field0_Visible=True",
                        "Field1_Name=:U*2", "Field1_Type=Float", "Field1_Visible=True"});
    work.Statistic = Lines({"FieldCount=3", "Field0_Name=X", "Field0_Type=Float", "Field0_Visible=True",
                            "Field1_Name=:X*:Source_k", "Field1_Type=Float", "Field1_Visible=True",
                            "Field2_Name=:X-:Temp_X_PREV", "Field2_Type=Float", "Field2_Visible=True"});
    return work;
}

class ProcessGridEventsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageBoxHook(recordBox);
        g_boxes.clear();
    }
    void TearDown() override { SetMessageBoxHook(nullptr); }

    // Appends statistics records with X only, as a row comes in before its formulas can be
    // computed.
    static void AddRows(RecordTable &stat, std::initializer_list<double> xs)
    {
        for (double x : xs) {
            ASSERT_TRUE(stat.Append());
            stat.SetValue(0, x);
            stat.Post();
        }
    }
    static QVariant At(const RecordTable &t, int row, int field) { return t.ValueAt(row, field); }
};

// In the editable grid a typed value leaves the formula columns alone until the record is
// stored; Enter and Ctrl+V compute them also for a record that is not being edited.
TEST_F(ProcessGridEventsTest, EnterAndPasteComputeTheStatisticsFormulas)
{
    const struct {
        const char *what;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{"Enter", Qt::Key_Return, Qt::NoModifier}, {"Ctrl+V", Qt::Key_V, Qt::ControlModifier}};
    for (const auto &k : keys) {
        SCOPED_TRACE(k.what);
        TfmProcess w;
        w.Setup(Work(true));
        RecordTable &stat = *w.jvmdStat;
        AddRows(stat, {2, 5});
        ASSERT_EQ(stat.RecordCount(), 2);
        stat.SetRecNo(2);
        EXPECT_DOUBLE_EQ(At(stat, 1, 1).toDouble(), 50);

        // Typing into X: the record is being edited and its product waits.
        RecordTableModel *model = w.dbgeStat->Model();
        ASSERT_TRUE(model->setData(model->index(1, 0), QStringLiteral("7")));
        ASSERT_EQ(stat.State(), DataSetState::Edit);
        EXPECT_DOUBLE_EQ(stat.AsFloat(1), 50);
        QTest::keyClick(w.dbgeStat->View(), k.key, k.modifiers);
        EXPECT_EQ(stat.State(), DataSetState::Browse);
        EXPECT_DOUBLE_EQ(At(stat, 1, 0).toDouble(), 7);
        EXPECT_DOUBLE_EQ(At(stat, 1, 1).toDouble(), 70);
        EXPECT_DOUBLE_EQ(At(stat, 1, 2).toDouble(), 5);

        // A changed source value: the stored record computes again without being edited.
        w.vleSource->SetValue(QStringLiteral("k"), QStringLiteral("100"));
        EXPECT_DOUBLE_EQ(At(stat, 1, 1).toDouble(), 70);
        QTest::keyClick(w.dbgeStat->View(), k.key, k.modifiers);
        EXPECT_EQ(stat.State(), DataSetState::Browse);
        EXPECT_DOUBLE_EQ(At(stat, 1, 1).toDouble(), 700);
        EXPECT_DOUBLE_EQ(At(stat, 0, 1).toDouble(), 20); // the other record stays
        EXPECT_TRUE(g_boxes.isEmpty());
    }
}

// In the editable grid a record's formulas are computed when the cursor leaves it, when
// the data set changes as a whole and at every post; its neighbour values fill the hidden
// intermediate list (a shown one keeps the user's rows).
TEST_F(ProcessGridEventsTest, RecordChangesComputeTheEditableStatistics)
{
    TfmProcess w;
    w.Setup(Work(true));
    RecordTable &stat = *w.jvmdStat;
    AddRows(stat, {1, 4, 6});
    ASSERT_EQ(stat.RecordCount(), 3);
    EXPECT_DOUBLE_EQ(At(stat, 0, 1).toDouble(), 10);
    EXPECT_TRUE(At(stat, 0, 2).isNull()); // no previous record to differ from
    EXPECT_DOUBLE_EQ(At(stat, 1, 1).toDouble(), 40);
    EXPECT_DOUBLE_EQ(At(stat, 1, 2).toDouble(), 3);
    EXPECT_DOUBLE_EQ(At(stat, 2, 1).toDouble(), 60);
    EXPECT_DOUBLE_EQ(At(stat, 2, 2).toDouble(), 2);

    w.vleSource->SetValue(QStringLiteral("k"), QStringLiteral("100"));
    stat.DisableControls();
    stat.EnableControls();
    EXPECT_DOUBLE_EQ(At(stat, 2, 1).toDouble(), 600); // the current record
    EXPECT_DOUBLE_EQ(At(stat, 1, 1).toDouble(), 40);
    stat.SetRecNo(2);
    stat.Edit();
    stat.SetValue(1, 99.0);
    stat.Post();
    EXPECT_DOUBLE_EQ(At(stat, 1, 1).toDouble(), 400);

    QStringList temp;
    for (const tNamedValue &row : w.vleTemp->Rows())
        temp << row.key + "=" + row.value;
    for (const char *entry : {"X_PREV=1", "X_FIRST=1", "X_LAST=6"})
        EXPECT_TRUE(temp.contains(QString::fromLatin1(entry)))
            << entry << ": " << temp.join(' ').toStdString();

    TfmProcess shown;
    shown.Setup(Work(true, true));
    AddRows(*shown.jvmdStat, {1, 4});
    shown.jvmdStat->SetRecNo(1);
    ASSERT_EQ(shown.vleTemp->Rows().size(), 1);
    EXPECT_EQ(shown.vleTemp->Rows()[0].key, QStringLiteral("note"));
    EXPECT_TRUE(g_boxes.isEmpty());
}

// In the row-select grid an empty field stays empty while the cursor passes (the adding
// actions fill it later); Enter fills it, and a value there is kept.
TEST_F(ProcessGridEventsTest, RowSelectStatisticsKeepTheirFieldsUntilAsked)
{
    TfmProcess w;
    w.Setup(Work(false));
    RecordTable &stat = *w.jvmdStat;
    AddRows(stat, {1, 4});
    stat.SetRecNo(1);
    stat.DisableControls();
    stat.EnableControls();
    stat.SetRecNo(2);
    EXPECT_TRUE(At(stat, 0, 1).isNull());
    EXPECT_TRUE(At(stat, 1, 1).isNull());

    QTest::keyClick(w.dbgeStat->View(), Qt::Key_Return);
    EXPECT_EQ(stat.State(), DataSetState::Browse);
    EXPECT_DOUBLE_EQ(At(stat, 1, 1).toDouble(), 40);
    EXPECT_DOUBLE_EQ(At(stat, 1, 2).toDouble(), 3);
    EXPECT_TRUE(At(stat, 0, 1).isNull());

    w.vleSource->SetValue(QStringLiteral("k"), QStringLiteral("100"));
    QTest::keyClick(w.dbgeStat->View(), Qt::Key_Return);
    EXPECT_DOUBLE_EQ(At(stat, 1, 1).toDouble(), 40);
    EXPECT_TRUE(g_boxes.isEmpty());
}

// Leaving the table grid for another control of the window posts the record being edited;
// another window taking the focus leaves it being edited.
TEST_F(ProcessGridEventsTest, LeavingTheTableGridPostsItsRecord)
{
    TfmProcess w;
    w.Setup(Work(false));
    w.pcProcess->setCurrentWidget(w.tsTable);
    auto *other = new QLineEdit(w.tsTable);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    RecordTable &table = *w.jvmdTable;
    ASSERT_TRUE(table.Append());
    table.SetValue(0, 1.5);
    table.Post();

    QTableView *view = w.dbgeTable->View();
    view->setFocus();
    ASSERT_TRUE(view->hasFocus());
    RecordTableModel *model = w.dbgeTable->Model();
    ASSERT_TRUE(model->setData(model->index(0, 0), QStringLiteral("4")));
    ASSERT_EQ(table.State(), DataSetState::Edit);

    QWidget elsewhere;
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    EXPECT_EQ(table.State(), DataSetState::Edit);

    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    view->setFocus();
    other->setFocus();
    ASSERT_TRUE(other->hasFocus());
    EXPECT_EQ(table.State(), DataSetState::Browse);
    EXPECT_DOUBLE_EQ(At(table, 0, 0).toDouble(), 4);
    EXPECT_DOUBLE_EQ(At(table, 0, 1).toDouble(), 8);
    EXPECT_TRUE(g_boxes.isEmpty());
}

// Table titles are centred; unless the template says otherwise they wrap in a narrow column
// and the title row grows with them.
TEST_F(ProcessGridEventsTest, TableTitlesSpanSeveralLinesUnlessSwitchedOff)
{
    const auto titleHeight = [](const char *multiTitle, Qt::Alignment &alignment) {
        tMyExperiment work = Work(false);
        work.Table.Add(QStringLiteral("Field0_DisplayLabel=Напряжение на выходе делителя, В"));
        if (multiTitle)
            work.Table.Add(QString::fromLatin1(multiTitle));
        TfmProcess w;
        w.Setup(work);
        w.pcProcess->setCurrentWidget(w.tsTable);
        w.resize(600, 400);
        w.show();
        QHeaderView *header = w.dbgeTable->View()->horizontalHeader();
        header->resizeSection(0, 60);
        QApplication::processEvents();
        alignment = header->defaultAlignment();
        return header->height();
    };
    Qt::Alignment byDefault, on, off;
    const int heightByDefault = titleHeight(nullptr, byDefault);
    const int heightOn = titleHeight("IsMultiTitle=2", on);
    const int heightOff = titleHeight("IsMultiTitle=0", off);
    EXPECT_EQ(byDefault, Qt::AlignCenter | Qt::TextWordWrap);
    EXPECT_EQ(on, Qt::AlignCenter | Qt::TextWordWrap);
    EXPECT_EQ(off, Qt::Alignment(Qt::AlignCenter));
    const int line = QFontMetrics(QApplication::font()).height();
    EXPECT_GE(heightByDefault, heightOff + 2 * line);
    EXPECT_EQ(heightOn, heightByDefault);
    EXPECT_LT(heightOff, 3 * line);
}

} // namespace
