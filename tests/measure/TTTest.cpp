// The two-temperature window: feeding from the two temperature-sensor windows, the picked
// moment mirrored into them, the transfer into the processing table and its completion.
#include "PresentationFixture.h"
#include "measure/TTFM.h"
#include "platform/NumberFormat.h"

#include <QAction>
#include <QDir>
#include <QToolButton>

namespace
{

// The fixture registers three calibrated-sensor windows and one plain window with the host. first
// and other get 31-point ramps on Line0 at x = 0, 10 … 300.
class TTTest : public MeasureWindowTest
{
protected:
    TTTest() : window(nullptr, &presentationHost)
    {
        for (SourceWindow *w : {&first, &other, &foreign})
            presentationHost.windows.append(w);
        presentationHost.windows.append(&plain);
        plain.setWindowTitle("3 : D347");
        // At x = 300 the ramps read 20 + 30·0.5 = 35 and 80 − 30·0.8 = 56, which are the legend
        // values checked below.
        for (int i = 0; i <= 30; ++i) {
            first.Line0->AddXY(i * 10, 20 + i * 0.5);
            other.Line0->AddXY(i * 10, 80 - i * 0.8);
        }
    }

    // What a temperature window does with its new points on every data block.
    void Feed(SourceWindow &source, int which)
    {
        // Feed copies only points beyond the target's current count and reports each one, so a
        // second call adds only the new points.
        XYLine *target = window.TemperatureLine(which);
        for (int i = target->Count(); i < source.Line0->Count(); ++i) {
            target->AddXY(source.Line0->X(i), source.Line0->Y(i));
            window.TemperaturePointAdded(target);
        }
    }

    DotDecimalSeparator dot;
    FixturePresentationHost presentationHost;
    SourceWindow first{"0 : D347", 0};
    SourceWindow other{"2 : D347", 2};
    SourceWindow foreign{"1 : D377", 1};
    TfmMeasureMDI plain; // not a calibrated-sensor window
    TfmTT window;
};

} // namespace

TEST_F(TTTest, SensorWindowsFeedTheirCurvesPointByPoint)
{
    EXPECT_EQ(window.SensorWindows(), (QList<TfmMeasureMDI *>{&first, &other}));
    EXPECT_EQ(window.TemperatureLine(0), window.Line0);
    EXPECT_EQ(window.TemperatureLine(1), window.Line1);

    // After one feed the marker sits on the newest point: tag 30 at x = 300, and the legend reads
    // t1 = 35.0 there.
    Feed(first, 0);
    EXPECT_EQ(window.Line0->Count(), 31);
    EXPECT_EQ(window.LineMarker0->Tag(), 30);
    EXPECT_DOUBLE_EQ(window.LineMarker0->Position(), 300);
    EXPECT_EQ(window.Line0->Caption(), "t1,°C=35.0  t, с=300");
    first.Line0->AddXY(310, 40);
    Feed(first, 0);
    Feed(other, 1);
    // The marker is at the newest point of the last report; each legend reads its curve there.
    EXPECT_EQ(window.LineMarker0->Tag(), 30);
    EXPECT_EQ(window.Line0->Caption(), "t1,°C=35.0  t, с=300");
    EXPECT_EQ(window.Line1->Caption(), "t2,°C=56.0  t, с=300");

    // The export has a header line plus one row per point of the shorter curve (31). Row 2 is the
    // point at x = 10: 20.5 and 79.2.
    EXPECT_EQ(window.ExportLines().size(), 32) << "the export ends at the shorter curve";
    EXPECT_EQ(window.ExportLines()[2], "10.0\t20.5\t79.2");

    // Starting a measurement empties the curves and legends and hides the transfer button, and
    // stopping shows it again.
    window.StartMeasure();
    EXPECT_EQ(window.Line0->Count(), 0);
    EXPECT_EQ(window.Line1->Caption(), "");
    EXPECT_TRUE(window.bb0->isHidden());
    window.StopMeasure();
    EXPECT_FALSE(window.bb0->isHidden());
}

TEST_F(TTTest, APickedMomentIsMirroredIntoTheSensorWindows)
{
    Feed(first, 0);
    Feed(other, 1);
    // The axis range is fixed and the window is shown and replotted, so ValueToPixel maps data x
    // to real pixels.
    window.Plot0->BottomAxis()->SetMinMax(0, 300);
    window.resize(611, 490);
    window.show();
    QApplication::processEvents();
    window.Plot0->ReplotNow();
    auto pixel = [&](double x) { return int(std::lround(window.Plot0->BottomAxis()->ValueToPixel(x))); };

    // The right button sets the static marker at 50. The left click near 201 lands on the point at
    // 200 (tag 20), where t1 = 30 and t2 = 64. The expected t of 150 is 200 minus 50.
    window.PickMarker(Qt::RightButton, pixel(50));
    window.PickMarker(Qt::LeftButton, pixel(201));
    EXPECT_EQ(window.Line0->Caption(), "t1,°C=30.0  t, с=150");
    EXPECT_EQ(window.Line1->Caption(), "t2,°C=64.0  t, с=150");
    // Both D347 windows receive the same marker tag and position and the same static marker. The
    // D377 window is left at tag 0.
    for (SourceWindow *w : {&first, &other}) {
        EXPECT_EQ(w->LineMarker0->Tag(), 20);
        EXPECT_DOUBLE_EQ(w->LineMarker0->Position(), 200);
        EXPECT_TRUE(w->LineMarker0->Visible());
        EXPECT_DOUBLE_EQ(w->StaticMarker0->Position(), 50);
    }
    EXPECT_EQ(foreign.LineMarker0->Tag(), 0);
    window.StopMeasure();
    QApplication::processEvents();
    window.Plot0->ReplotNow();
    SaveScreenshot(window, "presentation-two-temperature");
}

TEST_F(TTTest, TransferSendsBothSensorsAndCompletesTheTable)
{
    // The seven fields give t1 and t2 indices 2 and 3. The two rows are posted before the transfer
    // so that the click has values to complete.
    FixtureProcess process;
    for (const char *name : {"N", "t", "t1", "t2", "dt", "dt1", "dt2"})
        process.table.AddField({name, FieldType::Float});
    process.table.Open();
    for (auto [t1, t2] : {std::pair{30.5, 20.0}, std::pair{25.0, 26.0}}) {
        process.table.Append();
        process.table.SetValue(2, t1);
        process.table.SetValue(3, t2);
        process.table.Post();
    }
    presentationHost.process = &process;
    // Both sensor windows are marked at point 7, so each is expected to send exactly that point.
    first.LineMarker0->SetTag(7);
    other.LineMarker0->SetTag(7);

    // Each case gives the table mode before the click and the modes the process is expected to
    // receive, in order.
    struct Case {
        int modeBefore;
        QList<int> modes;
    } cases[] = {{TableMode::Append, {TableMode::RewriteAppend, TableMode::Append}},
                 {TableMode::RewriteAppend, {TableMode::Rewrite}}};
    for (const Case &c : cases) {
        process.mode = c.modeBefore;
        process.modes.clear();
        first.ChosenPoints.clear();
        other.ChosenPoints.clear();
        window.bb0Click();
        EXPECT_EQ(process.modes, c.modes);
        // Both sensor windows sent their marked point the way their own button does.
        EXPECT_EQ(first.ChosenPoints, std::vector<int>{7});
        EXPECT_EQ(other.ChosenPoints, std::vector<int>{7});
        EXPECT_TRUE(foreign.ChosenPoints.empty());
        EXPECT_DOUBLE_EQ(process.table.AsFloatAt(0, 2), 20.0);
        EXPECT_DOUBLE_EQ(process.table.AsFloatAt(0, 3), 30.5);
        EXPECT_DOUBLE_EQ(process.table.AsFloatAt(0, 4), 10.5);
        EXPECT_DOUBLE_EQ(process.table.AsFloatAt(1, 5), 5.0);
    }

    // Without a processing window the points are still sent and nothing else happens.
    presentationHost.process = nullptr;
    first.ChosenPoints.clear();
    window.bb0Click();
    EXPECT_EQ(first.ChosenPoints, std::vector<int>{7});
}
