// The processing windows of works 9 and 13 with their second table: pages, fill by
// increment, the table-2 actions, grid 2 posting its record, and the statistics rows joined
// from a chart and table 2.
#include "catalogue/BuiltinCatalogue.h"
#include "catalogue/ExperimentCatalogue.h"
#include "platform/NumberFormat.h"
#include "platform/widgets/MessageBox.h"
#include "processing/DataGrid.h"
#include "processing/ProcessChartPage.h"
#include "processing/ProcessExtFM.h"
#include "processing/ProcessSpringFM.h"
#include "processing/ProcessTable2.h"
#include "processing/RecordTable.h"
#include "processing/RecordTableModel.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QInputDialog>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

namespace
{

QStringList g_boxes;
QMessageBox::StandardButton recordBox(const QString &text, const QString &caption, QMessageBox::Icon,
                                      QMessageBox::StandardButtons)
{
    g_boxes << caption + QStringLiteral(": ") + text;
    return QMessageBox::Yes;
}

tMyExperiment BuiltinWork(int id)
{
    tExperimentCatalogue builtin;
    FillBuiltinCatalogue(builtin);
    return builtin.Get(id);
}

// Answers the step questions in turn with `texts`; an empty text cancels.
void AnswerSteps(QStringList texts)
{
    QTimer::singleShot(0, [texts]() mutable {
        auto *dialog = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        const QString text = texts.takeFirst();
        if (!texts.isEmpty())
            AnswerSteps(texts);
        if (text.isEmpty()) {
            dialog->reject();
        } else {
            dialog->setTextValue(text);
            dialog->accept();
        }
    });
}

QList<double> Column(const RecordTable &t, const QString &field)
{
    QList<double> values;
    for (int r = 0; r < t.RecordCount(); ++r)
        values << t.ValueAt(r, t.FieldByName(field)).toDouble();
    return values;
}

bool PageShown(const TfmProcess &w, QWidget *page)
{
    return w.pcProcess->isTabVisible(w.pcProcess->indexOf(page));
}

void PostRow(RecordTable &t, const QMap<QString, QVariant> &values)
{
    ASSERT_TRUE(t.Append());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        t.SetValue(t.FieldByName(it.key()), it.value());
    t.Post();
}

class ProcessVariantsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetMessageBoxHook(recordBox);
        g_boxes.clear();
    }
    void TearDown() override { SetMessageBoxHook(nullptr); }
};

TEST_F(ProcessVariantsTest, Work9HasASecondTableFilledByIncrement)
{
    TfmProcessExt w;
    w.Setup(BuiltinWork(9));
    EXPECT_EQ(w.pcProcess->tabText(w.pcProcess->indexOf(w.tsTable)), QStringLiteral("Таблица 1"));
    EXPECT_EQ(w.pcProcess->tabText(w.pcProcess->indexOf(w.tsTable2)), QStringLiteral("Таблица 2"));
    EXPECT_FALSE(w.acTableFillIncNew->isVisible());
    RecordTable &t = *w.jvmdTable1;
    ASSERT_TRUE(t.Active());
    ASSERT_EQ(w.dbgeTable1->ColumnCount(), 3);
    EXPECT_EQ(w.dbgeTable1->Column(0).FieldName, QStringLiteral("N"));
    EXPECT_EQ(w.dbgeTable1->Column(1).FieldName, QStringLiteral("_T_G347_1"));
    EXPECT_EQ(w.dbgeTable1->Column(2).FieldName, QStringLiteral("S"));
    EXPECT_EQ(w.dbgeTable1->FooterRowCount(), 0);

    // An empty table: nothing to fill, nothing fails.
    AnswerSteps({QStringLiteral("1")});
    w.acTableFillInc1Execute();
    EXPECT_EQ(t.RecordCount(), 0);

    for (double time : {0.5, 0.7, 0.9})
        PostRow(t, {{"_T_G347_1", time}});
    t.SetRecNo(2);
    // A word is refused with the warning and the question comes again; "0,5" is 0.5.
    AnswerSteps({QStringLiteral("abc"), QStringLiteral("0,5")});
    w.acTableFillInc1Execute();
    EXPECT_EQ(Column(t, "S"), (QList<double>{0.5, 1.0, 1.5}));
    EXPECT_EQ(t.RecNo(), 2);
    ASSERT_EQ(g_boxes.size(), 1);
    EXPECT_EQ(g_boxes[0], QStringLiteral("Внимание: Введите вещественное число."));
    // Cancel changes nothing.
    AnswerSteps({QString()});
    w.acTableFillInc1Execute();
    EXPECT_EQ(Column(t, "S"), (QList<double>{0.5, 1.0, 1.5}));

    // Delete and clear of table 2 ask nothing; the window's own table is untouched.
    g_boxes.clear();
    w.acTableDropRecord1->trigger();
    EXPECT_EQ(t.RecordCount(), 2);
    w.acTableClearTable1->trigger();
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_FALSE(w.acTableClearTable1->isEnabled());
    EXPECT_TRUE(g_boxes.isEmpty());
}

TEST_F(ProcessVariantsTest, Work13JoinsChartAndTable2ResultsInOneStatisticsRow)
{
    TfmProcessSpring w;
    w.Setup(BuiltinWork(13));
    EXPECT_TRUE(PageShown(w, w.tsTable2));
    RecordTable &t = *w.jvmdTable1;
    RecordTable &stat = *w.jvmdStat;
    EXPECT_FALSE(w.acTableDropRecord1->isEnabled());
    EXPECT_FALSE(w.acTableClearTable1->isEnabled());

    // No footer value yet: a beep, the statistics unchanged.
    w.acTableAddStat1->trigger();
    EXPECT_EQ(stat.RecordCount(), 0);

    const QChar sep = DecimalSeparator();
    PostRow(t, {{"_T_J347", 6.3}, {"K", 10}});
    PostRow(t, {{"_T_J347", 6.5}, {"K", 10}});
    EXPECT_TRUE(w.acTableDropRecord1->isEnabled());
    const int period = w.dbgeTable1->ColumnIndexByFieldName(QStringLiteral(":_T_J347/:K"));
    ASSERT_GE(period, 0);
    // Two columns are titled otherwise than their fields are labelled.
    const auto title = [&w](int column) {
        return w.dbgeTable1->Model()->headerData(column, Qt::Horizontal).toString();
    };
    EXPECT_EQ(title(period), QStringLiteral("Период T, с"));
    EXPECT_EQ(t.DisplayName(3), QStringLiteral("Период, с"));
    EXPECT_EQ(title(w.dbgeTable1->ColumnIndexByFieldName(QStringLiteral("K"))), QStringLiteral("n"));
    EXPECT_EQ(t.DisplayName(2), QStringLiteral("K"));
    EXPECT_EQ(title(w.dbgeTable1->ColumnIndexByFieldName(QStringLiteral("_T_J347"))),
              QStringLiteral("dt, с"));
    EXPECT_EQ(w.dbgeTable1->Column(period).Footers.value(0).Value, QStringLiteral("0.640"));
    EXPECT_EQ(w.Table2FooterVariables(), QStringLiteral("Table2_Field3_Footer0=0.640;"));
    (void)sep;

    // Twice from table 2: field 2 of two successive records.
    w.acTableAddStat1->trigger();
    w.acTableAddStat1->trigger();
    ASSERT_EQ(stat.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(stat.ValueAt(0, 2).toDouble(), 0.64);
    EXPECT_DOUBLE_EQ(stat.ValueAt(1, 2).toDouble(), 0.64);
    EXPECT_FALSE(stat.ValueAt(0, 1).isValid());
    EXPECT_EQ(w.pcProcess->currentWidget(), w.tsStat);

    // Table 1's own fill goes to "X" through the variant's action; the window's is hidden.
    w.show();
    EXPECT_FALSE(w.acTableFillIncNew->isVisible());
    EXPECT_TRUE(w.acTableFillInc->isVisible());
    for (double force : {1.0, 2.0, 3.0})
        PostRow(*w.jvmdTable, {{"_Q347", force}});
    AnswerSteps({QStringLiteral("0,5")});
    w.acTableFillInc->trigger();
    EXPECT_EQ(Column(*w.jvmdTable, "X"), (QList<double>{0.5, 1.0, 1.5}));

    // A chart without results adds nothing; with a fit its A fills field 1 of the first record.
    ProcessChartPage *chart = w.ChartPage(0);
    ASSERT_NE(chart, nullptr);
    w.pcProcess->setCurrentWidget(chart);
    chart->acChartAddStatExecute();
    EXPECT_EQ(stat.RecordCount(), 2);
    EXPECT_FALSE(stat.ValueAt(0, 1).isValid());
    chart->acChartCalcCoeffExecute();
    QString a;
    for (const tChartCoefficient &c : chart->Coefficients())
        if (c.name == QLatin1String("A"))
            a = c.value;
    ASSERT_FALSE(a.isEmpty());
    chart->acChartAddStat->trigger();
    ASSERT_EQ(stat.RecordCount(), 2);
    EXPECT_NEAR(stat.ValueAt(0, 1).toDouble(), a.toDouble(), 1e-9);
    EXPECT_FALSE(stat.ValueAt(1, 1).isValid());

    // The clear of table 2 empties it without a question and clears its footer.
    g_boxes.clear();
    w.acTableClearTable1->trigger();
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(w.dbgeTable1->Column(period).Footers.value(0).Value, QString());
    EXPECT_TRUE(g_boxes.isEmpty());
}

// Grid 2 posts what was typed into it on Enter, from a cell editor or from the grid, and
// when the focus moves to another control of the window (also straight out of an open cell
// editor); the formula column and the footer follow. Another window taking the focus, or a
// new record nobody typed into, leaves the record open.
TEST_F(ProcessVariantsTest, Work13Grid2PostsOnEnterAndWhenLeft)
{
    TfmProcessSpring w;
    w.Setup(BuiltinWork(13));
    w.pcProcess->setCurrentWidget(w.tsTable2);
    auto *other = new QLineEdit(w.tsTable2);
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    RecordTable &t = *w.jvmdTable1;
    PostRow(t, {{"_T_J347", 6.0}, {"K", 10}});
    QTableView *view = w.dbgeTable1->View();
    RecordTableModel *model = w.dbgeTable1->Model();
    const QModelIndex time = model->index(0, w.dbgeTable1->ColumnIndexByFieldName(QStringLiteral("_T_J347")));
    const int periodField = t.FieldByName(QStringLiteral(":_T_J347/:K"));
    const int periodColumn = w.dbgeTable1->ColumnIndexByFieldName(QStringLiteral(":_T_J347/:K"));
    const auto period = [&] { return t.ValueAt(0, periodField).toDouble(); };
    const auto footer = [&] { return w.dbgeTable1->Column(periodColumn).Footers.value(0).Value; };
    // Types `text` into the time cell through a cell editor, which stays open.
    const auto typeInEditor = [&](const char *text) {
        view->setFocus();
        view->setCurrentIndex(time);
        view->edit(time);
        auto *editor = qobject_cast<QLineEdit *>(QApplication::focusWidget());
        if (!editor)
            return false;
        editor->clear();
        QTest::keyClicks(editor, QString::fromLatin1(text));
        return true;
    };

    const struct {
        const char *name;
        bool editor;
        const char *text;
        double period;
    } enters[] = {{"cell editor", true, "7", 0.7}, {"grid", false, "8", 0.8}};
    for (const auto &c : enters) {
        SCOPED_TRACE(c.name);
        if (c.editor) {
            ASSERT_TRUE(typeInEditor(c.text));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents(); // the editor hands its text over once back in the loop
        } else {
            view->setFocus();
            ASSERT_TRUE(model->setData(time, QString::fromLatin1(c.text)));
            ASSERT_EQ(t.State(), DataSetState::Edit);
            QTest::keyClick(view, Qt::Key_Return);
        }
        EXPECT_EQ(t.State(), DataSetState::Browse);
        EXPECT_DOUBLE_EQ(period(), c.period);
    }
    EXPECT_EQ(footer(), QStringLiteral("0.800"));

    // Another window takes the focus: the edit stays open until the focus moves on in here.
    ASSERT_TRUE(model->setData(time, QStringLiteral("9")));
    {
        QWidget elsewhere;
        elsewhere.show();
        elsewhere.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
        EXPECT_EQ(t.State(), DataSetState::Edit);
    }
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    view->setFocus();
    other->setFocus();
    EXPECT_EQ(t.State(), DataSetState::Browse);
    EXPECT_DOUBLE_EQ(period(), 0.9);
    EXPECT_EQ(footer(), QStringLiteral("0.900"));

    // Straight out of an open cell editor.
    ASSERT_TRUE(typeInEditor("5"));
    other->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(t.State(), DataSetState::Browse);
    EXPECT_DOUBLE_EQ(period(), 0.5);

    // A new record nobody typed into stays open.
    ASSERT_TRUE(t.Append());
    view->setFocus();
    other->setFocus();
    EXPECT_EQ(t.State(), DataSetState::Insert);
    t.Cancel();
    EXPECT_EQ(t.RecordCount(), 1);
    EXPECT_TRUE(g_boxes.isEmpty()) << g_boxes.join(QLatin1Char('\n')).toStdString();
}

// Shows both variants on their second page with data.
TEST_F(ProcessVariantsTest, Screenshots)
{
    const QString folder = QDir::current().filePath(QStringLiteral("screenshots"));
    QDir().mkpath(folder);
    TfmProcessSpring spring;
    spring.Setup(BuiltinWork(13));
    spring.resize(640, 360);
    for (auto [time, n] : {std::pair{6.3, 10}, {6.5, 10}, {3.2, 5}})
        PostRow(*spring.jvmdTable1, {{"_T_J347", time}, {"K", n}});
    spring.show();
    spring.pcProcess->setCurrentWidget(spring.tsTable2);
    QApplication::processEvents();
    EXPECT_TRUE(spring.grab().save(folder + QStringLiteral("/process-spring-table2.png")));

    TfmProcessExt ext;
    ext.Setup(BuiltinWork(9));
    ext.resize(640, 360);
    for (double time : {0.512, 0.733, 0.901})
        PostRow(*ext.jvmdTable1, {{"_T_G347_1", time}});
    ext.show();
    ext.pcProcess->setTabVisible(ext.pcProcess->indexOf(ext.tsTable2), true);
    ext.pcProcess->setCurrentWidget(ext.tsTable2);
    QApplication::processEvents();
    EXPECT_TRUE(ext.grab().save(folder + QStringLiteral("/process-ext-table2.png")));
}

} // namespace
