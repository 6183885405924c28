// Points reaching the second table of the processing windows of works 9 and 13.
#include "catalogue/BuiltinCatalogue.h"
#include "catalogue/ExperimentCatalogue.h"
#include "measure/MeasureHost.h"
#include "measure/MeasureMDIFM.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYLine.h"
#include "platform/plot/XYPlot.h"
#include "processing/ProcessExtFM.h"
#include "processing/ProcessSpringFM.h"
#include "processing/RecordTable.h"

#include <QTabWidget>
#include <gtest/gtest.h>

namespace
{

// Test host: constructing it makes it the global MeasureHost and destroying it clears that; of its
// answers only ProcessWindow matters here, returning whatever processing window the test stores in
// `window`.
class Host : public MeasureHost
{
public:
    Host() { MeasureHost::Set(this); }
    ~Host() override { MeasureHost::Set(nullptr); }
    bool RelayCommand(TfmMeasureMDI &, const QString &, int) override { return false; }
    QString SensorModelCode(int) const override { return {}; }
    TfmProcess *ProcessWindow() const override { return window; }
    void ExecuteProcessAction() override {}
    bool PumpRunning() const override { return false; }
    TfmProcess *window = nullptr;
};

// Fills a fresh builtin catalogue on every call and returns the work with the given id by value,
// so each test starts from an unmodified work.
tMyExperiment BuiltinWork(int id)
{
    tExperimentCatalogue builtin;
    FillBuiltinCatalogue(builtin);
    return builtin.Get(id);
}

class PointTransferVariantsTest : public ::testing::Test
{
protected:
    // Members are built in declaration order (host, window, plot, line, marker, reference), so the
    // host exists before the measurement window, and the plot exists before the curve and markers
    // that take it as parent.
    PointTransferVariantsTest() : line(&plot), marker(&plot), reference(&plot)
    {
        // Point k: x = 10 + k, y = 100 + 2k.
        for (int k = 0; k < 10; ++k)
            line.AddXY(10 + k, 100 + 2 * k);
        // The reference sits at x = 10.5, between point 0 (x = 10) and point 1 (x = 11); every
        // expected time below is the point's x minus 10.5, e.g. point 4 gives 14 - 10.5 = 3.5.
        reference.SetPosition(10.5);
    }
    // The marker's tag picks the point sent, by index into the ten points; the reference's tag and
    // visibility decide whether a time relative to it is taken.
    void Send(int point, int from, bool referenceShown)
    {
        marker.SetTag(point);
        reference.SetTag(from);
        reference.SetVisible(referenceShown);
        window.SendPointToTable(&window, &marker, &reference, &line, true, nullptr);
    }

    Host host;
    TfmMeasureMDI window;
    XYPlot plot;
    XYLine line;
    LineMarker marker, reference;
};

// Work 9: a gate window's point is a new row of table 2, whatever table 1's mode; other
// windows keep writing table 1.
TEST_F(PointTransferVariantsTest, GateTimesOfWork9GoToTable2)
{
    TfmProcessExt process;
    process.Setup(BuiltinWork(9));
    // SendPointToTable reaches the processing window through the host, so the host must point at
    // this process before any Send.
    host.window = &process;
    // The sensor code and title name the table fields: this window writes `_T_G347_1` in table 2,
    // and later `_Q347` in table 1.
    window.ModelCode = window.SensorCode = QStringLiteral("G347");
    window.setWindowTitle(QStringLiteral("Датчик G347"));
    Send(4, 0, true);
    Send(6, 0, true);
    // `jvmdTable1` is the second table, the one shown on `tsTable2`.
    RecordTable &t2 = *process.jvmdTable1;
    ASSERT_EQ(t2.RecordCount(), 2);
    // Each point becomes its own row: point 4 gives 14 - 10.5 = 3.5 and point 6 gives 16 - 10.5 =
    // 5.5.
    EXPECT_DOUBLE_EQ(t2.ValueAt(0, t2.FieldByName("_T_G347_1")).toDouble(), 14 - 10.5);
    EXPECT_DOUBLE_EQ(t2.ValueAt(1, t2.FieldByName("_T_G347_1")).toDouble(), 16 - 10.5);
    // Table 1 stays empty, and the window's tabs switch to the second table's page.
    EXPECT_EQ(process.jvmdTable->RecordCount(), 0);
    EXPECT_EQ(process.pcProcess->currentWidget(), process.tsTable2);

    window.ModelCode = window.SensorCode = QStringLiteral("Q347");
    window.setWindowTitle(QStringLiteral("Датчик Q347"));
    // Point 3 has y = 100 + 2*3 = 106; table 1 stores that y value, not a time.
    Send(3, 0, true);
    EXPECT_EQ(t2.RecordCount(), 2);
    ASSERT_EQ(process.jvmdTable->RecordCount(), 1);
    EXPECT_DOUBLE_EQ(process.jvmdTable->ValueAt(0, process.jvmdTable->FieldByName("_Q347")).toDouble(), 106);
    EXPECT_EQ(process.pcProcess->currentWidget(), process.tsTable);
}

// Work 13: with the reference marker placed (shown, not at the start), an APPEND point goes
// to table 2; without it, to table 1.
TEST_F(PointTransferVariantsTest, Work13TakesTimedPointsIntoTable2)
{
    TfmProcessSpring process;
    process.Setup(BuiltinWork(13));
    host.window = &process;
    window.ModelCode = window.SensorCode = QStringLiteral("J347");
    window.setWindowTitle(QStringLiteral("Датчик J347"));
    // Point 7 with the reference shown at point 2 gives x 17 - 10.5 = 6.5 in table 2.
    Send(7, 2, true);
    RecordTable &t2 = *process.jvmdTable1;
    ASSERT_EQ(t2.RecordCount(), 1);
    EXPECT_DOUBLE_EQ(t2.ValueAt(0, t2.FieldByName("_T_J347")).toDouble(), 17 - 10.5);
    EXPECT_EQ(process.pcProcess->currentWidget(), process.tsTable2);

    Send(7, 0, true);  // the reference at the first point
    Send(7, 2, false); // the reference hidden
    // Neither of the two sends adds to table 2, and the tabs go back to table 1's page.
    EXPECT_EQ(t2.RecordCount(), 1);
    EXPECT_EQ(process.pcProcess->currentWidget(), process.tsTable);
}

} // namespace
