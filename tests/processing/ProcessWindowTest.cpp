// The processing window built from work templates, driven through its actions and data
// sets with the modal boxes and dialogs answered by the test.
#include "catalogue/BuiltinCatalogue.h"
#include "catalogue/ExperimentCatalogue.h"
#include "catalogue/ScenarioReader.h"
#include "common/FileDialogAnswer.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYLine.h"
#include "platform/widgets/MessageBox.h"
#include "processing/DataGrid.h"
#include "processing/ProcessChartPage.h"
#include "processing/ProcessCheckPanel.h"
#include "processing/ProcessFM.h"
#include "processing/RecordTable.h"
#include "processing/RecordTableModel.h"
#include "processing/ValueListEditor.h"
#include "processing/WorkFixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace
{

QString ScenarioFolder()
{
    return QStringLiteral(VELTRIN_TEST_DATA_DIR "/../../resources/scenario");
}

tMyExperiment ShippedWork(int id)
{
    tExperimentCatalogue catalogue;
    const QString path =
        QDir(ScenarioFolder()).filePath(QStringLiteral("%1scn.ini").arg(id, 3, 10, QLatin1Char('0')));
    EXPECT_EQ(ScenarioReader::ReadScenario(catalogue, id, path), QString());
    return catalogue.Get(id);
}

// Boxes are recorded and answered from `answers` (Yes when none is left).
QStringList g_boxes;
QList<QMessageBox::StandardButton> g_answers;
QMessageBox::StandardButton recordBox(const QString &text, const QString &caption, QMessageBox::Icon,
                                      QMessageBox::StandardButtons)
{
    g_boxes << caption + QStringLiteral(": ") + text;
    return g_answers.isEmpty() ? QMessageBox::Yes : g_answers.takeFirst();
}

template <typename T> void AnswerModal(const std::function<void(T *)> &answer)
{
    QTimer::singleShot(0, [answer] {
        auto *dialog = qobject_cast<T *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(dialog);
    });
}

void SaveAs(const QString &fileName)
{
    AnswerModal<QFileDialog>([fileName](QFileDialog *dialog) { TypeAndAccept(dialog, fileName); });
}

class ProcessWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageBoxHook(recordBox);
        g_boxes.clear();
        g_answers.clear();
    }
    void TearDown() override { SetMessageBoxHook(nullptr); }

    static bool PageShown(const TfmProcess &w, QWidget *page)
    {
        return w.pcProcess->isTabVisible(w.pcProcess->indexOf(page));
    }
    // Posts a row of values into the table (appended, or the current row edited).
    static void PostRow(RecordTable &t, const QMap<QString, QVariant> &values, bool append = true)
    {
        if (append)
            ASSERT_TRUE(t.Append());
        else
            t.Edit();
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            t.SetValue(t.FieldByName(it.key()), it.value());
        t.Post();
    }
};

// A work with source data, a table of preset rows with check values, and statistics.
TEST_F(ProcessWindowTest, AShippedTemplateBuildsItsPagesTableAndChecks)
{
    TfmProcess w;
    w.Setup(ShippedWork(7));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Обработка"));
    EXPECT_TRUE(w.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(PageShown(w, w.tsSourceData));
    EXPECT_FALSE(PageShown(w, w.tsTempData));
    EXPECT_TRUE(PageShown(w, w.tsTable));
    EXPECT_FALSE(PageShown(w, w.tsChart));
    EXPECT_TRUE(PageShown(w, w.tsStat));
    EXPECT_EQ(w.GetVisiblePageCount(), 3);
    EXPECT_EQ(w.pcProcess->currentWidget(), w.tsSourceData);
    EXPECT_EQ(w.Mode(), TableMode::Edit);
    EXPECT_EQ(w.jvmdTable->RecordCount(), 7);
    EXPECT_EQ(w.jvmdTable->Tag, 7);
    EXPECT_EQ(w.vleSource->Rows().size(), 1);
    EXPECT_EQ(w.CheckFrames().size(), 3);
    EXPECT_TRUE(!w.pnCheck->isHidden());
    EXPECT_TRUE(w.acTableAddStat->isVisible());
    EXPECT_FALSE(w.acTableSavePoint->isVisible());
    EXPECT_EQ(w.dbgeStat->FooterRowCount(), 2);
    // Measured columns are the measurement's: the grid does not let the user type into them.
    const int measured = w.dbgeTable->ColumnIndexByFieldName(QStringLiteral("_Y547"));
    ASSERT_GE(measured, 0);
    EXPECT_FALSE(w.dbgeTable->Model()->flags(w.dbgeTable->Model()->index(0, measured)) & Qt::ItemIsEditable);

    // Mode 0 with seven preset rows takes no eighth.
    EXPECT_FALSE(w.jvmdTable->Append());
    EXPECT_EQ(w.jvmdTable->RecordCount(), 7);
}

// Every work shipped with the program builds its window; the table page shows exactly with
// table columns, and the charts stand together after the first chart page.
TEST_F(ProcessWindowTest, EveryShippedWorkBuildsItsWindow)
{
    tExperimentCatalogue builtin;
    FillBuiltinCatalogue(builtin);
    int windows = 0;
    for (const auto &[id, work] : builtin) {
        TfmProcess w;
        ASSERT_NO_THROW(w.Setup(work)) << "work " << id;
        EXPECT_EQ(PageShown(w, w.tsTable), work.Table.IntValue(QStringLiteral("FieldCount"), 0) > 0) << id;
        const int charts = w.ChartCount();
        for (int i = 1; i < charts; ++i)
            EXPECT_EQ(w.pcProcess->widget(w.pcProcess->indexOf(w.tsChart) + i)->objectName(),
                      QStringLiteral("tsChart%1").arg(i));
        ++windows;
    }
    EXPECT_GT(windows, 20);
}

// Footers follow every post and delete; deleting and clearing ask first.
TEST_F(ProcessWindowTest, PostsRecalculateFootersAndDeletingAsks)
{
    tMyExperiment work;
    work.ID = 50;
    work.Process = Lines({"tsTable.TabVisible=true", "tsTable.Mode=Append"});
    work.Table = Lines({"FieldCount=2", "FooterRowCount=1", "Field0_Name=_D347", "Field0_Type=Float",
                        "Field0_Visible=True", "Field0_FooterCount=1", "Field0_Footer0_Type=avg",
                        "Field0_Footer0_DisplayFormat=0.00", "Field1_Name=:_D347*2", "Field1_Type=Float",
                        "Field1_Visible=True"});
    TfmProcess w;
    w.Setup(work);
    RecordTable &t = *w.jvmdTable;
    const QChar sep = DecimalSeparator();
    PostRow(t, {{"_D347", 1.0}});
    PostRow(t, {{"_D347", 2.0}});
    const int column = w.dbgeTable->ColumnIndexByFieldName(QStringLiteral("_D347"));
    EXPECT_EQ(w.dbgeTable->Column(column).Footers.value(0).Value,
              QStringLiteral("1") + sep + QStringLiteral("50"));
    EXPECT_DOUBLE_EQ(t.AsFloatAt(1, 1), 4.0); // the formula column of the posted row

    g_answers = {QMessageBox::No};
    w.acTableDropRecord->trigger();
    EXPECT_EQ(t.RecordCount(), 2);
    w.acTableDropRecord->trigger(); // answered yes
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_EQ(w.dbgeTable->Column(column).Footers.value(0).Value,
              QStringLiteral("1") + sep + QStringLiteral("00"));
    ASSERT_EQ(g_boxes.size(), 2);
    EXPECT_EQ(g_boxes[0], QStringLiteral("Подтверждение: Удалить текущую запись?"));

    g_answers = {QMessageBox::No};
    w.acTableClearTable->trigger();
    EXPECT_EQ(t.RecordCount(), 1);
    w.acTableClearTable->trigger();
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(w.dbgeTable->Column(column).Footers.value(0).Value, QString());
}

// A source value changed by the user computes the formula columns of every row again.
TEST_F(ProcessWindowTest, EditingASourceValueRecomputesEveryRow)
{
    tMyExperiment work;
    work.Process = Lines({"tsSourceData.TabVisible=true", "tsTable.Mode=Append"});
    work.SourceData = Lines({"k, раз=2"});
    work.Table = Lines({"FieldCount=2", "Field0_Name=x", "Field0_Type=Float", "Field1_Name=:x*:Source_k",
                        "Field1_Type=Float"});
    TfmProcess w;
    w.Setup(work);
    RecordTable &t = *w.jvmdTable;
    PostRow(t, {{"x", 1.0}});
    PostRow(t, {{"x", 3.0}});
    EXPECT_DOUBLE_EQ(t.AsFloatAt(0, 1), 2.0);
    w.vleSource->item(0, 1)->setText(QStringLiteral("10"));
    EXPECT_DOUBLE_EQ(t.AsFloatAt(0, 1), 10.0);
    EXPECT_DOUBLE_EQ(t.AsFloatAt(1, 1), 30.0);
}

// The table's results become a statistics row; the statistics page is then shown.
TEST_F(ProcessWindowTest, AddingToTheStatisticsEvaluatesItsFields)
{
    TfmProcess w;
    w.Setup(ShippedWork(7));
    RecordTable &t = *w.jvmdTable;
    const double pressure[] = {150, 100, 130, 100, 110, 0, 0};
    for (int r = 0; r < 5; ++r) {
        t.SetRecNo(r + 1);
        PostRow(t, {{"_Y547", pressure[r]}, {"_T_Y547", double(r)}}, false);
    }
    // The required first check has no right answer yet: the first addition is refused.
    w.acTableAddStat->trigger();
    EXPECT_EQ(w.jvmdStat->RecordCount(), 0);
    tProcessCheck *check = w.CheckFrames().value(0);
    ASSERT_NE(check, nullptr);
    ASSERT_FALSE(check->CheckText().isEmpty()); // the expected value came with the posts
    check->SetValueText(check->CheckText());
    ASSERT_TRUE(check->IsRight());
    w.acTableAddStat->trigger();
    ASSERT_EQ(w.jvmdStat->RecordCount(), 1);
    EXPECT_EQ(w.pcProcess->currentWidget(), w.tsStat);
    EXPECT_DOUBLE_EQ(w.jvmdStat->AsFloatAt(0, 1), 150.0);
    EXPECT_NEAR(w.jvmdStat->AsFloatAt(0, 4), std::log(130.0 / 150) / std::log(110.0 / 150), 1e-6);
}

// The table export writes the title line and one tab-separated line per record in code page
// 1251; the picture export writes a BMP that an independent reader opens.
TEST_F(ProcessWindowTest, ExportsTheTableAsTextAndThePageAsPicture)
{
    tMyExperiment work;
    work.Process = Lines({"tsTable.Mode=Append"});
    work.Table =
        Lines({"FieldCount=3", "Field0_Name=N", "Field0_Type=String", "Field0_Visible=True",
               "Field0_DisplayLabel=Опыт", "Field1_Name=x", "Field1_Type=Float", "Field1_Visible=True",
               "Field1_DisplayFormat=0.00", "Field2_Name=hidden", "Field2_Type=Float"});
    TfmProcess w;
    w.Setup(work);
    PostRow(*w.jvmdTable, {{"N", "a"}, {"x", 1.5}, {"hidden", 7.0}});
    PostRow(*w.jvmdTable, {{"N", "b"}});
    const QChar sep = DecimalSeparator();

    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("table.txt"));
    SaveAs(text);
    w.acTableExportTable->trigger();
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray expected =
        QByteArray("\xce\xef\xfb\xf2\tx\r\na\t1") + QString(sep).toLatin1() + "50\r\nb\t\r\n";
    EXPECT_EQ(file.readAll(), expected);

    w.resize(400, 300);
    w.pcProcess->setCurrentWidget(w.tsTable);
    const QString picture = dir.filePath(QStringLiteral("page.bmp"));
    SaveAs(picture);
    w.acTableExportPicture->trigger();
    QProcess probe;
    probe.start(QStringLiteral("file"), {QStringLiteral("-b"), picture});
    ASSERT_TRUE(probe.waitForFinished(10000));
    EXPECT_TRUE(probe.readAll().startsWith("PC bitmap")) << "not a BMP";
}

// Work 8 binds its two charts to table fields: every post fills them, sorted by x, and the
// intermediate page keeps the first and last values; a fit draws its curve.
TEST_F(ProcessWindowTest, TheChartsFollowTheTable)
{
    TfmProcess w;
    w.Setup(ShippedWork(8));
    ASSERT_EQ(w.ChartCount(), 2);
    EXPECT_EQ(w.pcProcess->indexOf(w.ChartPage(1)), w.pcProcess->indexOf(w.ChartPage(0)) + 1);
    EXPECT_EQ(w.pcProcess->tabText(w.pcProcess->indexOf(w.ChartPage(0))), QStringLiteral("График t1(t)"));
    RecordTable &t = *w.jvmdTable;
    const double times[] = {2, 0, 1, 3};
    for (double x : times)
        PostRow(t, {{"_T_D347", x}, {"_D347_1", 20 + 2 * x}, {"_D347_2", 60 - x}});
    ProcessChartPage *chart = w.ChartPage(0);
    ASSERT_EQ(chart->Points->Count(), 4);
    EXPECT_DOUBLE_EQ(chart->Points->X(0), 3); // the series takes the sorted points from the end
    EXPECT_DOUBLE_EQ(chart->Points->X(3), 0);
    EXPECT_DOUBLE_EQ(w.ChartPage(1)->Points->Y(0), 57);
    QStringList temp;
    for (const tNamedValue &row : w.vleTemp->Rows())
        temp << row.key.toUpper() + u'=' + row.value;
    // In the fields' display format "0.0".
    EXPECT_TRUE(temp.contains(QStringLiteral("_D347_1_FIRST=24.0"))) << temp.join(u' ').toStdString();
    EXPECT_TRUE(temp.contains(QStringLiteral("_D347_2_LAST=57.0"))) << temp.join(u' ').toStdString();

    chart->acChartCalcCoeff->trigger();
    EXPECT_GT(chart->Line->Count(), 0);
    QString a;
    for (const tChartCoefficient &c : chart->Coefficients())
        if (c.name == QLatin1String("A"))
            a = c.value;
    EXPECT_EQ(a.toDouble(), 2.0) << a.toStdString();
}

} // namespace

// Pictures of the window's pages for people to look at: written to
// screenshots/process-<page>.png in the test build folder.
TEST_F(ProcessWindowTest, Screenshots)
{
    TfmProcess w;
    w.Setup(ShippedWork(7));
    w.resize(760, 420);
    w.vleSource->item(0, 1)->setText(QStringLiteral("250"));
    RecordTable &t = *w.jvmdTable;
    const double pressure[] = {150.2, 101.1, 130.4, 100.8, 110.3};
    for (int r = 0; r < 5; ++r) {
        t.SetRecNo(r + 1);
        ProcessWindowTest::PostRow(t, {{"_Y547", pressure[r]}, {"_T_Y547", 2.5 * r}}, false);
    }
    tProcessCheck *check = w.CheckFrames().value(0);
    check->SetValueText(check->CheckText());
    w.acTableAddStat->trigger();
    w.show();
    const QString folderPath = QStringLiteral(VELTRIN_TEST_BIN_DIR "/screenshots");
    QDir().mkpath(folderPath);
    for (QWidget *page : {w.tsSourceData, w.tsTable, w.tsStat}) {
        w.pcProcess->setCurrentWidget(page);
        QApplication::processEvents();
        const QString file =
            folderPath + QStringLiteral("/process-") + page->objectName() + QStringLiteral(".png");
        ASSERT_TRUE(w.grab().save(file));
        std::printf("screenshot: %s\n", qPrintable(file));
    }

    TfmProcess charts;
    charts.Setup(ShippedWork(8));
    charts.resize(760, 420);
    for (int k = 0; k < 8; ++k)
        ProcessWindowTest::PostRow(
            *charts.jvmdTable,
            {{"_T_D347", 10.0 * k}, {"_D347_1", 20 + 1.5 * k + (k % 3) * 0.4}, {"_D347_2", 60 - k}});
    charts.ChartPage(0)->acChartCalcCoeff->trigger();
    charts.show();
    for (QWidget *page : {static_cast<QWidget *>(charts.ChartPage(0)), charts.tsTable}) {
        charts.pcProcess->setCurrentWidget(page);
        QApplication::processEvents();
        const QString file =
            folderPath + QStringLiteral("/process-work8-") + page->objectName() + QStringLiteral(".png");
        ASSERT_TRUE(charts.grab().save(file));
        std::printf("screenshot: %s\n", qPrintable(file));
    }
}
