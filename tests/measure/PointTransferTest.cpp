// Points of a measurement window's line reaching the processing window's table in each
// table mode, on small tables built from templates.
#include "core/Exceptions.h"
#include "measure/MeasureHost.h"
#include "measure/MeasureMDIFM.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYLine.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/MessageBox.h"
#include "processing/ProcessFM.h"
#include "processing/RecordTable.h"
#include "processing/WorkFixture.h"

#include <QComboBox>
#include <gtest/gtest.h>
#include <memory>

namespace
{

class ProcessHost : public MeasureHost
{
public:
    ProcessHost() { MeasureHost::Set(this); }
    ~ProcessHost() override { MeasureHost::Set(nullptr); }
    bool RelayCommand(TfmMeasureMDI &, const QString &, int) override { return false; }
    QString SensorModelCode(int) const override { return {}; }
    TfmProcess *ProcessWindow() const override { return window; }
    void ExecuteProcessAction() override { ++actions; }
    bool PumpRunning() const override { return pump; }

    TfmProcess *window = nullptr;
    int actions = 0;
    bool pump = false;
};

QStringList g_boxes;
QMessageBox::StandardButton recordBox(const QString &text, const QString &, QMessageBox::Icon,
                                      QMessageBox::StandardButtons)
{
    g_boxes << text;
    return QMessageBox::Ok;
}

class PointTransferTest : public ::testing::Test
{
protected:
    PointTransferTest() : line(&plot), marker(&plot), reference(&plot), hMarker(&plot, LineMarker::Horizontal)
    {
        SetMessageBoxHook(recordBox);
        g_boxes.clear();
        window.ModelCode = window.SensorCode = QStringLiteral("D347");
        // Point k: x = 10 + k, y = 100 + 2k.
        for (int k = 0; k < 10; ++k)
            line.AddXY(10 + k, 100 + 2 * k);
        reference.SetPosition(10.5);
        reference.SetTag(0);
        hMarker.SetPosition(4.25);
    }
    ~PointTransferTest() override { SetMessageBoxHook(nullptr); }

    RecordTable &Setup(const tMyExperiment &work)
    {
        process = std::make_unique<TfmProcess>();
        process->Setup(work);
        host.window = process.get();
        return *process->jvmdTable;
    }
    void Send(int point, int from = 0, bool amplitude = false)
    {
        marker.SetTag(point);
        reference.SetTag(from);
        window.SendPointToTable(&window, &marker, &reference, &line, false, amplitude ? &hMarker : nullptr);
    }
    static QVariant Cell(const RecordTable &t, int row, const QString &field)
    {
        return t.ValueAt(row, t.FieldByName(field));
    }

    ProcessHost host;
    std::unique_ptr<TfmProcess> process;
    TfmMeasureMDI window;
    XYPlot plot;
    XYLine line;
    LineMarker marker, reference, hMarker;
};

TEST_F(PointTransferTest, WithoutAProcessingWindowThePointIsKept)
{
    Send(4);
    EXPECT_EQ(window.ChosenPoints, std::vector<int>{4});
    EXPECT_EQ(host.actions, 1);
}

// EDIT writes into the current row: abscissa from the reference marker, value, amplitude.
TEST_F(PointTransferTest, EditWritesTheCurrentRow)
{
    RecordTable &t = Setup(Work("Edit", {"N", "_T_D347", "_D347", "_AMP_D347", "_X100"}, 3));
    t.SetRecNo(2);
    Send(4, 0, true);
    EXPECT_EQ(t.RecordCount(), 3);
    EXPECT_DOUBLE_EQ(Cell(t, 1, "_T_D347").toDouble(), 14 - 10.5);
    EXPECT_DOUBLE_EQ(Cell(t, 1, "_D347").toDouble(), 108);
    EXPECT_DOUBLE_EQ(Cell(t, 1, "_AMP_D347").toDouble(), 4.25);
    EXPECT_FALSE(Cell(t, 0, "_D347").isValid());
    EXPECT_FALSE(Cell(t, 1, "_X100").isValid());

    // A table without columns of this sensor gets nothing, not even a row.
    RecordTable &other = Setup(Work("Edit", {"_X100"}));
    Send(4);
    EXPECT_EQ(other.RecordCount(), 0);
}

// APPEND fills the current row while one of the sensor's cells is empty, else adds a row;
// two sensors share a row that way.
TEST_F(PointTransferTest, AppendFillsAnOpenRowOrAddsOne)
{
    RecordTable &t = Setup(Work("Append", {"_T_D347", "_D347", "_Y547"}));
    Send(1);
    Send(2);
    ASSERT_EQ(t.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(Cell(t, 0, "_D347").toDouble(), 102);
    EXPECT_DOUBLE_EQ(Cell(t, 1, "_T_D347").toDouble(), 12 - 10.5);

    // A row that another sensor began is completed.
    ASSERT_TRUE(t.Append());
    t.SetValue(t.FieldByName("_Y547"), 7.0);
    t.Post();
    Send(3);
    ASSERT_EQ(t.RecordCount(), 3);
    EXPECT_DOUBLE_EQ(Cell(t, 2, "_D347").toDouble(), 106);

    RecordTable &none = Setup(Work("Append", {"_Y547"}));
    Send(3);
    EXPECT_EQ(none.RecordCount(), 0);

    // An amplitude column that points without level markers leave empty keeps no row open.
    RecordTable &amplitude = Setup(Work("Append", {"_T_D347", "_D347", "_AMP_D347"}));
    Send(1);
    Send(2);
    ASSERT_EQ(amplitude.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(Cell(amplitude, 0, "_D347").toDouble(), 102);
    EXPECT_DOUBLE_EQ(Cell(amplitude, 1, "_D347").toDouble(), 104);
}

// A point that cannot be posted is reported on the status line, and the table keeps what
// it had.
TEST_F(PointTransferTest, AFailedAppendIsReported)
{
    RecordTable &t = Setup(Work("Append", {"_T_D347", "_D347"}));
    t.BeforePost = [](RecordTable &) { throw EDatabaseError(QStringLiteral("Таблица занята.")); };
    Send(1);
    EXPECT_EQ(t.RecordCount(), 0);
    EXPECT_EQ(t.State(), DataSetState::Browse);
    EXPECT_TRUE(window.StatusText().contains(QStringLiteral("Таблица занята.")))
        << window.StatusText().toStdString();
}

// An automatic point goes into the last row or a new one, not into the row the user has
// selected, and the user's row is current again afterwards, also when the point fails.
TEST_F(PointTransferTest, AnAutomaticPointLeavesTheUsersRowAlone)
{
    enum class Fault { None, Caught, Raised };
    struct Case {
        const char *name;
        const char *mode;
        bool lastRowFull;
        Fault fault;
        int rows;     // rows afterwards
        int pointRow; // the row holding the point, -1 for none
    };
    const Case cases[] = {
        {"open last row is filled", "Append", false, Fault::None, 3, 2},
        {"full last row gets a new row", "Append", true, Fault::None, 4, 3},
        {"failed point is reported", "Append", false, Fault::Caught, 3, -1},
        {"failed series is passed on", "Rewrite_Append", false, Fault::Raised, 3, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Three rows another sensor began; the user stands on the second.
        RecordTable &t = Setup(Work(c.mode, {"_Y547", "_T_D347", "_D347"}, 3));
        ASSERT_EQ(t.RecordCount(), 3);
        if (c.lastRowFull) {
            t.Last();
            t.Edit();
            t.SetValue(t.FieldByName("_T_D347"), 1.0);
            t.SetValue(t.FieldByName("_D347"), 1.0);
            t.Post();
        }
        t.SetRecNo(2);
        if (c.fault != Fault::None)
            t.BeforePost = [](RecordTable &) { throw EDatabaseError(QStringLiteral("Таблица занята.")); };
        int redraws = 0;
        QObject::connect(&t, &RecordTable::DataSetChanged, [&redraws] { ++redraws; });

        marker.SetTag(4);
        reference.SetTag(0);
        if (c.fault == Fault::Raised) {
            EXPECT_THROW(window.SendAutoPoint(&marker, &reference, &line), EDatabaseError);
        } else {
            window.SendAutoPoint(&marker, &reference, &line);
        }

        EXPECT_EQ(t.RecordCount(), c.rows);
        EXPECT_EQ(t.CurrentRow(), 1);
        EXPECT_EQ(t.State(), DataSetState::Browse);
        EXPECT_FALSE(t.ControlsDisabled());
        EXPECT_GE(redraws, 1);
        for (int r = 0; r < t.RecordCount(); ++r) {
            if (r != c.pointRow && !(c.lastRowFull && r == 2)) {
                EXPECT_FALSE(Cell(t, r, "_D347").isValid()) << "row " << r;
            }
        }
        if (c.pointRow >= 0) {
            EXPECT_DOUBLE_EQ(Cell(t, c.pointRow, "_T_D347").toDouble(), 14 - 10.5);
            EXPECT_DOUBLE_EQ(Cell(t, c.pointRow, "_D347").toDouble(), 108);
        }
        if (c.fault == Fault::Caught) {
            EXPECT_TRUE(window.StatusText().contains(QStringLiteral("Таблица занята.")));
        }
    }
}

// REWRITE writes the range between the markers, both included, into a fresh table; a
// second line fills its own numbered columns beside the first line's rows.
TEST_F(PointTransferTest, RewriteWritesTheMarkedRange)
{
    RecordTable &t = Setup(Work("Rewrite", {"_T_D347_1", "_D347_1", "_T_D347_2", "_D347_2"}));
    ASSERT_TRUE(t.Append());
    t.Post(); // an old row goes with the rewrite
    line.SetTag(1);
    Send(7, 3);
    ASSERT_EQ(t.RecordCount(), 5);
    for (int r = 0; r < 5; ++r) {
        EXPECT_DOUBLE_EQ(Cell(t, r, "_T_D347_1").toDouble(), 13 + r - 10.5);
        EXPECT_DOUBLE_EQ(Cell(t, r, "_D347_1").toDouble(), 106 + 2 * r);
    }
    line.SetTag(2);
    Send(1, 0);
    ASSERT_EQ(t.RecordCount(), 5);
    EXPECT_DOUBLE_EQ(Cell(t, 0, "_D347_1").toDouble(), 106); // the first line's rows stay
    EXPECT_DOUBLE_EQ(Cell(t, 1, "_D347_2").toDouble(), 102);
    EXPECT_FALSE(Cell(t, 2, "_D347_2").isValid());

    // REWRITE_APPEND edits the rows from the first and goes on in new rows.
    RecordTable &ra = Setup(Work("Rewrite_Append", {"_T_D347", "_D347"}));
    line.SetTag(0);
    Send(1, 0);
    Send(2, 0);
    ASSERT_EQ(ra.RecordCount(), 3);
    EXPECT_DOUBLE_EQ(Cell(ra, 2, "_D347").toDouble(), 104);
}

// REWRITE_MULTI fills the first column pair, then the next empty one; when every pair is
// full the table is cleared and the first pair filled again.
TEST_F(PointTransferTest, RewriteMultiFillsThePairsInTurn)
{
    RecordTable &t = Setup(Work("Rewrite_Multi", {"_T_D347_1", "_D347_1", "_T_D347_2", "_D347_2"}));
    Send(2, 0);
    ASSERT_EQ(t.RecordCount(), 3);
    EXPECT_DOUBLE_EQ(Cell(t, 2, "_D347_1").toDouble(), 104);
    EXPECT_FALSE(Cell(t, 0, "_D347_2").isValid());
    Send(3, 0);
    ASSERT_EQ(t.RecordCount(), 4);
    EXPECT_DOUBLE_EQ(Cell(t, 3, "_D347_2").toDouble(), 106);
    EXPECT_FALSE(Cell(t, 3, "_D347_1").isValid());
    Send(1, 0);
    ASSERT_EQ(t.RecordCount(), 2);
    EXPECT_DOUBLE_EQ(Cell(t, 1, "_D347_1").toDouble(), 102);
    EXPECT_FALSE(Cell(t, 0, "_D347_2").isValid());
}

// The column chooser: nothing chosen warns; a chosen value column takes the value, its "_T"
// and "_AMP" columns take the abscissa and the amplitude.
TEST_F(PointTransferTest, TheChosenColumnTakesThePoint)
{
    RecordTable &t = Setup(Work("Edit", {"_T_D347_1", "_D347_1", "_T_D347_2", "_D347_2", "_AMP_D347_2"}, 2));
    window.FillTableChooser();
    ASSERT_FALSE(window.cbChoose->isHidden());
    window.cbChoose->setCurrentIndex(-1);
    Send(4);
    EXPECT_EQ(g_boxes, QStringList{QStringLiteral("Выберите ячейку таблицы для датчика.")});
    EXPECT_FALSE(Cell(t, 0, "_D347_1").isValid());

    window.cbChoose->setCurrentIndex(window.cbChoose->findData(QStringLiteral("_D347_2")));
    t.First();
    Send(4, 0, true);
    EXPECT_DOUBLE_EQ(Cell(t, 0, "_D347_2").toDouble(), 108);
    EXPECT_DOUBLE_EQ(Cell(t, 0, "_T_D347_2").toDouble(), 3.5);
    EXPECT_DOUBLE_EQ(Cell(t, 0, "_AMP_D347_2").toDouble(), 4.25);
    EXPECT_FALSE(Cell(t, 0, "_D347_1").isValid());
}

} // namespace
