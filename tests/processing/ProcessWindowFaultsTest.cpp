// The processing window of built-in works and of small templates: chart clicks with only
// some of the markers, adding an incomplete table to the statistics, and the re-post after
// a post that computes again every row whose formula inputs changed and no other.
#include "catalogue/BuiltinCatalogue.h"
#include "catalogue/ExperimentCatalogue.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYLine.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/MessageBox.h"
#include "processing/LinearizationFM.h"
#include "processing/ProcessChartPage.h"
#include "processing/ProcessCheckFR.h"
#include "processing/ProcessCheckPanel.h"
#include "processing/ProcessFM.h"
#include "processing/RecordTable.h"
#include "processing/ValueListEditor.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace
{

// Each call fills a fresh built-in catalogue and returns a copy of the work with that id, so a
// test can change its work without touching the other cases.
tMyExperiment BuiltinWork(int id)
{
    tExperimentCatalogue builtin;
    FillBuiltinCatalogue(builtin);
    return builtin.Get(id);
}

// The list with the named lines replaced (first match wins, so they are removed first).
tNameValueList WithValues(const tNameValueList &list, const QList<QPair<QString, QString>> &values)
{
    // Every line whose name matches one of `values` is dropped, ignoring case, and all pairs are
    // then appended at the end. For example, "A=1","B=2" with {{"a","3"}} gives "B=2","a=3". A
    // name that is not in the list is simply added.
    tNameValueList result;
    for (const QString &line : list.Lines()) {
        bool replaced = false;
        // Once `replaced` is true, the `||` keeps it true for the remaining pairs.
        for (const auto &[name, value] : values)
            replaced = replaced || tNameValueList::NameOf(line).compare(name, Qt::CaseInsensitive) == 0;
        if (!replaced)
            result.Add(line);
    }
    for (const auto &[name, value] : values)
        result.Add(name, value);
    return result;
}

// Every box is answered Yes, so confirmations do not stop the test waiting for a user.
QMessageBox::StandardButton answerYes(const QString &, const QString &, QMessageBox::Icon,
                                      QMessageBox::StandardButtons)
{
    return QMessageBox::Yes;
}

class ProcessWindowFaultsTest : public ::testing::Test
{
protected:
    // The hook is set for each test and cleared in TearDown, so boxes outside this fixture are not
    // answered by it.
    void SetUp() override { SetMessageBoxHook(answerYes); }
    void TearDown() override { SetMessageBoxHook(nullptr); }
};

// Work 16 keeps the cross-hair of chart 0 and no interval; the keys are varied on it.
TEST_F(ProcessWindowFaultsTest, ChartClicksNeedOnlyTheMarkersOfTheirMode)
{
    const struct {
        const char *useMarker, *useInterval;
        bool crossHair, interval; // a left click moves the cross-hair; interval mode moves eMarker
    } cases[] = {
        {"1", "0", true, false},
        {"0", "1", false, true},
        {"1", "1", true, true},
    };
    // Each case builds its own window from a fresh copy of work 16, so markers from an earlier
    // case cannot carry over.
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "UseMarker=" << c.useMarker << " UseInterval=" << c.useInterval);
        tMyExperiment work = BuiltinWork(16);
        work.Process = WithValues(work.Process,
                                  {{"Chart0_UseMarker", c.useMarker}, {"Chart0_UseInterval", c.useInterval}});
        TfmProcess w;
        w.Setup(work);
        w.resize(800, 600);
        // The window is shown and replotted before the click point is computed, so the axes have
        // their size and range when values are mapped to pixels.
        w.show();
        ProcessChartPage *page = w.ChartPage(0);
        ASSERT_NE(page, nullptr);
        w.pcProcess->setCurrentWidget(page);
        page->Plot->ReplotNow();
        // A marker object exists only for a mode whose key is "1".
        EXPECT_EQ(page->vMarker != nullptr, c.crossHair);
        EXPECT_EQ(page->bMarker != nullptr, c.interval);
        // The click lands at the pixel of the middle of both axis ranges. For example, a bottom
        // axis from 0 to 10 gives the pixel of 5.
        const QPoint at(qRound(page->Plot->BottomAxis()->ValueToPixel(
                            (page->Plot->BottomAxis()->Min() + page->Plot->BottomAxis()->Max()) / 2)),
                        qRound(page->Plot->LeftAxis()->ValueToPixel(
                            (page->Plot->LeftAxis()->Min() + page->Plot->LeftAxis()->Max()) / 2)));
        // The caption is taken before the click. A cross-hair click must change it, and a click
        // with no cross-hair must leave it as it was.
        const QString legend = page->Points->Caption();
        page->PlotMouseUp(Qt::LeftButton, at.x(), at.y());
        if (c.crossHair) {
            EXPECT_TRUE(page->vMarker->Visible());
            EXPECT_TRUE(page->hMarker->Visible());
            EXPECT_NE(page->Points->Caption(), legend);
        } else {
            EXPECT_EQ(page->Points->Caption(), legend);
        }
        if (c.interval) {
            // bMarker is first moved to the axis minimum, so its position after the clicks shows
            // whether the left click moved it. The right click must leave eMarker visible at the
            // same position.
            page->acChartInterval->setChecked(true);
            page->bMarker->SetPosition(page->Plot->BottomAxis()->Min());
            page->PlotMouseUp(Qt::LeftButton, at.x(), at.y());
            page->PlotMouseUp(Qt::RightButton, at.x(), at.y());
            EXPECT_TRUE(page->eMarker->Visible());
            EXPECT_NEAR(page->eMarker->Position(), page->bMarker->Position(), 1e-9);
            EXPECT_GT(page->bMarker->Position(), page->Plot->BottomAxis()->Min());
        }
    }
}

// Work 7: three check frames, the first required; a row whose label is no option has an
// empty cell. A right answer of a frame that is not required still lets the row in.
TEST_F(ProcessWindowFaultsTest, ARightOptionalFrameAddsAnIncompleteTable)
{
    // Without the second answer, the second addition is refused and only the first row stays. With
    // it, both rows are added.
    const struct {
        bool answerSecond;
        int statRows;
    } cases[] = {{false, 1}, {true, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answerSecond);
        // A fresh window per case starts with empty statistics.
        TfmProcess w;
        w.Setup(BuiltinWork(7));
        w.vleSource->SetValue(QStringLiteral("V1, мл"), QStringLiteral("100"));
        RecordTable &t = *w.jvmdTable;
        // Every preset row gets time r+1 and pressure 100+10r. For example, record 3 (r=2) gets
        // time 3 and pressure 120. SetRecNo counts from 1.
        const int time = t.FieldByName("_T_Y547"), pressure = t.FieldByName("_Y547");
        for (int r = 0; r < t.RecordCount(); ++r) {
            t.SetRecNo(r + 1);
            t.Edit();
            t.SetValue(time, r + 1.0);
            t.SetValue(pressure, 100.0 + 10 * r);
            t.Post();
        }
        // The first addition: the table is complete and the statistics empty, so the
        // required frame must be right.
        TfrProcessCheck *required = w.pnCheck->Frame(0);
        // The frame's own check text is given as the answer, which IsRight then confirms.
        required->SetAnswer(required->edCheck->text());
        ASSERT_TRUE(required->IsRight());
        w.acTableAddStat->trigger();
        ASSERT_EQ(w.jvmdStat->RecordCount(), 1);

        // Row "2" loses its time: the table is no longer complete.
        t.SetRecNo(3);
        // Record 3 is edited in place and its time cleared, so the table now has an empty cell.
        t.Edit();
        t.Clear(time);
        t.Post();
        TfrProcessCheck *second = w.pnCheck->Frame(1);
        if (c.answerSecond) {
            // The frame must show an expected value, or answering it with its own text would prove
            // nothing.
            ASSERT_FALSE(second->edCheck->text().isEmpty());
            second->SetAnswer(second->edCheck->text());
            ASSERT_TRUE(second->IsRight());
        }
        w.acTableAddStat->trigger();
        EXPECT_EQ(w.jvmdStat->RecordCount(), c.statRows);
    }
}

// A table whose formula columns read every kind of input: a source value, an intermediate
// value or the neighbour rows, a statistics footer, a linearization choice and a column
// waiting for a check frame.
tMyExperiment RepostWork(bool tempPage)
{
    tMyExperiment work;
    // The field indices in `fields` match the `field` numbers of the repost cases: column 0 is _X,
    // column 1 depends on the source value, columns 2 to 4 on the page-specific input, and column
    // 5 on the check frame.
    work.ID = 5;
    work.Process = tNameValueList({"tsSourceData.TabVisible=true", "tsTable.TabVisible=true",
                                   "tsTable.Mode=Append", "tsStat.TabVisible=true", "RecalcTable=true"});
    if (tempPage)
        work.Process.Add("tsTempData.TabVisible=true");
    const QStringList fields = {"_X",
                                ":_X*:Source_K",
                                tempPage ? ":_X+:Temp_c" : ":_X-:Temp__X_PREV",
                                tempPage ? ":_X+:Stat_Field1_Footer0" : ":_X-:Temp__X_FIRST",
                                tempPage ? "_Linearization0" : ":_X-:Temp__X_LAST",
                                ":_X*10"};
    // The check on Source_K is linked to column 5. Linearization 0 starts at choice 0 (:_X) and
    // can switch to choice 1 (2*:_X).
    work.Table =
        tNameValueList({"FieldCount=6", "CheckValuesCount=1", "CheckValues0_Func=:Source_K",
                        "CheckValues0_LinkedColumn=5", "_Linearization0_Count=2", "_Linearization0_Def=0",
                        "_Linearization0_0_Function=:_X", "_Linearization0_1_Function=2*:_X"});
    for (int f = 0; f < fields.size(); ++f) {
        work.Table.Add(QStringLiteral("Field%1_Name=%2").arg(f).arg(fields[f]));
        work.Table.Add(QStringLiteral("Field%1_Type=Float").arg(f));
        work.Table.Add(QStringLiteral("Field%1_Visible=True").arg(f));
    }
    // Column V has one AVG footer, which column 3 reads as Stat_Field1_Footer0 when the temp page
    // is on.
    work.Statistic = tNameValueList({"FieldCount=2", "FooterRowCount=1", "Field0_Name=N",
                                     "Field0_Type=AutoInc", "Field1_Name=V", "Field1_Type=Float",
                                     "Field1_FooterCount=1", "Field1_Footer0_Type=AVG"});
    // With K=2, column 1 starts at 2x. With c=1, column 2 starts at x+1.
    work.SourceData = tNameValueList({"K=2"});
    work.TempData = tNameValueList({"c=1"});
    return work;
}

TEST_F(ProcessWindowFaultsTest, ARepostComputesEveryRowWhoseInputsChangedAndNoOther)
{
    struct Case {
        const char *what;
        bool tempPage;
        std::function<void(TfmProcess &)> change; // before a post of row `post`
        int post;
        double x; // its new _X
        // The value each row's column should hold, from its row index and the X values.
        int field;
        // An invalid QVariant means the row is not compared.
        std::function<QVariant(int row, const QList<double> &x, TfmProcess &)> expected;
        bool othersKept; // rows other than the posted one keep their revision
    };
    // This holds after K is set to 5. For example, with x={1,8,4,8}, column 1 becomes
    // {5,40,20,40}.
    const auto source = [](int r, const QList<double> &x, TfmProcess &) { return QVariant(x[r] * 5); };
    // The cases share one window per tempPage value and run in this order, so each change stays in
    // force for the later cases. "a post alone" must come before K becomes 5, because it expects
    // 2x.
    const Case cases[] = {
        {"a post alone",
         true,
         {},
         1,
         7,
         1,
         [](int r, const QList<double> &x, TfmProcess &) { return QVariant(x[r] * 2); },
         true},
        {"a source value", true, [](TfmProcess &w) { w.vleSource->SetValue("K", "5"); }, 1, 8, 1, source,
         false},
        {"an intermediate value", true, [](TfmProcess &w) { w.vleTemp->SetValue("c", "4"); }, 0, 9, 2,
         [](int r, const QList<double> &x, TfmProcess &) { return QVariant(x[r] + 4); }, false},
        {"a statistics footer", true,
         [](TfmProcess &w) {
             // This is the only statistics row, so the AVG footer is 30 and column 3 becomes x+30.
             w.jvmdStat->Append();
             w.jvmdStat->SetValue(1, 30.0);
             w.jvmdStat->Post();
         },
         0, 10, 3, [](int r, const QList<double> &x, TfmProcess &) { return QVariant(x[r] + 30); }, false},
        {"a linearization choice", true,
         [](TfmProcess &w) { w.Linearization("_Linearization0")->cbLin->setCurrentIndex(1); }, 0, 11, 4,
         [](int r, const QList<double> &x, TfmProcess &) { return QVariant(x[r] * 2); }, false},
        {"a check frame turning right", true,
         [](TfmProcess &w) {
             // Answering the frame right lets column 5 take its value, x*10.
             TfrProcessCheck *frame = w.pnCheck->Frame(0);
             frame->SetAnswer(frame->edCheck->text());
         },
         0, 12, 5, [](int r, const QList<double> &x, TfmProcess &) { return QVariant(x[r] * 10); }, false},
        {"the previous row",
         false,
         {},
         1,
         13,
         2,
         [](int r, const QList<double> &x, TfmProcess &) {
             // Row 0 has no previous row, so it is not compared. For example, after row 1 is
             // posted with 13, x={1,13,4,8} and row 2 must become 4-13=-9, even though only its
             // neighbour was posted.
             return r == 0 ? QVariant() : QVariant(x[r] - x[r - 1]);
         },
         false},
        {"the first row",
         false,
         {},
         0,
         14,
         3,
         [](int r, const QList<double> &x, TfmProcess &) { return QVariant(x[r] - x[0]); },
         false},
        {"the last row",
         false,
         {},
         3,
         15,
         4,
         [](int r, const QList<double> &x, TfmProcess &) { return QVariant(x[r] - x[3]); },
         false},
    };
    // Each tempPage value gets its own window, because RepostWork builds different formula columns
    // for the two.
    for (bool tempPage : {true, false}) {
        TfmProcess w;
        w.Setup(RepostWork(tempPage));
        RecordTable &t = *w.jvmdTable;
        QList<double> x;
        // Four rows are appended, and `x` mirrors their _X values for the expected lambdas.
        for (double v : {1.0, 2.0, 4.0, 8.0}) {
            ASSERT_TRUE(t.Append());
            t.SetValue(0, v);
            t.Post();
            x.append(v);
        }
        for (const Case &c : cases) {
            if (c.tempPage != tempPage)
                continue;
            SCOPED_TRACE(c.what);
            // The change is applied before the revisions are recorded, so only the post itself is
            // judged by `othersKept`.
            if (c.change)
                c.change(w);
            QList<quint64> revisions;
            for (int r = 0; r < t.RecordCount(); ++r)
                revisions.append(t.RevisionAt(r));
            // The post is an edit of an existing row. SetRecNo counts from 1, so row `post` is
            // record post+1.
            t.SetRecNo(c.post + 1);
            t.Edit();
            t.SetValue(0, c.x);
            t.Post();
            // For example, "the first row" sets x[0]=14, so in "the last row" row 0 expects
            // 14-15=-1.
            x[c.post] = c.x;
            for (int r = 0; r < t.RecordCount(); ++r) {
                const QVariant want = c.expected(r, x, w);
                if (want.isValid()) {
                    EXPECT_DOUBLE_EQ(t.ValueAt(r, c.field).toDouble(), want.toDouble()) << "row " << r;
                }
                if (c.othersKept && r != c.post) {
                    EXPECT_EQ(t.RevisionAt(r), revisions[r]) << "row " << r << " was posted again";
                }
            }
        }
    }
}

} // namespace
