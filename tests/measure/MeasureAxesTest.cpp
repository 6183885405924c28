// The window's axis operations on a real plot: keeping new points visible, the zoom
// history, the value axis caption, and the marker notice.
#include "MeasureWindowFixture.h"
#include "measure/MarkerNotice.h"
#include "platform/plot/XYPlot.h"

#include <QVBoxLayout>

namespace
{

// A window with one plot and one line, the way the model windows build theirs.
class PlotWindow : public TfmMeasureMDI
{
public:
    // The plot is put in the client layout and gets one line on it; the tests reach both through
    // the public fields.
    PlotWindow()
    {
        Plot0 = new XYPlot(this);
        ClientLayout()->addWidget(Plot0);
        Line0 = new XYLine(Plot0);
    }
    XYPlot *Plot0;
    XYLine *Line0;
};

// Receives the posted notices themselves, to look at the marker they carry.
class MarkerReceiver : public QObject
{
public:
    // Registers itself as the receiver of posted app messages for its lifetime; the destructor
    // removes it so later posts do not reach a freed object.
    MarkerReceiver() { SetAppMessageReceiver(this); }
    ~MarkerReceiver() override { SetAppMessageReceiver(nullptr); }
    struct Seen {
        int message;
        std::intptr_t tag;
        LineMarker *marker;
    };
    std::vector<Seen> seen;

protected:
    bool event(QEvent *e) override
    {
        // Other events go to the base class unchanged.
        if (e->type() != AppMessageEvent::eventType())
            return QObject::event(e);
        const auto *m = static_cast<AppMessageEvent *>(e);
        // MarkerOf gives the marker or null, depending on whether it still exists when the event
        // is handled.
        seen.push_back({m->message(), m->wParam(), MarkerMovedEvent::MarkerOf(*m)});
        return true;
    }
};

class MeasureAxesTest : public MeasureWindowTest
{
};

TEST_F(MeasureAxesTest, FitXAxisMovesTheSeriesAxisByTheWindowsSwitches)
{
    struct Case {
        bool autoMin, autoMax;
        std::vector<double> xs;
        AxisRange expected;
    };
    // The stored range is 0..20, so a quarter is 5. At 21 the axis shifts up by 5 to 5..25. At -1
    // with autoMin only the minimum drops by 5 to -5..20; without switches the whole range shifts
    // down to -5..15.
    const Case cases[] = {
        {false, false, {20}, {0, 20}}, {false, false, {21}, {5, 25}},  {false, true, {21, 26}, {0, 31.25}},
        {true, false, {-1}, {-5, 20}}, {false, false, {-1}, {-5, 15}},
    };
    for (const Case &c : cases) {
        PlotWindow window;
        window.AutoXMin = c.autoMin;
        window.AutoXMax = c.autoMax;
        // SetXRange sets the stored span that the quarter is taken from; the axis itself is set on
        // the next line.
        window.SetXRange(0, 20);
        window.Plot0->BottomAxis()->SetMinMax(0, 20);
        for (double x : c.xs)
            window.FitXAxis(window.Line0, x);
        EXPECT_EQ(window.Plot0->BottomAxis()->Range(), c.expected) << c.autoMin << c.autoMax;
    }
    PlotWindow window;
    // A null series is ignored.
    window.FitXAxis(nullptr, 100); // no series: nothing
}

TEST_F(MeasureAxesTest, AxesOfASeriesFollowItsSides)
{
    PlotWindow window;
    // Until changed, a line uses the bottom and left axes.
    EXPECT_EQ(window.XAxisOf(window.Line0), window.Plot0->BottomAxis());
    EXPECT_EQ(window.YAxisOf(window.Line0), window.Plot0->LeftAxis());
    window.Line0->SetXAxis(PlotAxis::Top);
    window.Line0->SetYAxis(PlotAxis::Right);
    EXPECT_EQ(window.XAxisOf(window.Line0), window.Plot0->TopAxis());
    EXPECT_EQ(window.YAxisOf(window.Line0), window.Plot0->RightAxis());
    // A line on no plot has no axis.
    XYLine loose(nullptr);
    EXPECT_EQ(window.XAxisOf(&loose), nullptr);
    EXPECT_EQ(window.XAxisOf(nullptr), nullptr);
    EXPECT_EQ(window.YAxisOf(nullptr), nullptr);
}

TEST_F(MeasureAxesTest, TwoZoomsAndTwoDoubleClicksRestoreTheFirstRange)
{
    PlotWindow window;
    PlotAxis *axis = window.Plot0->BottomAxis();
    axis->SetMinMax(0, 20);
    // Popping an empty history leaves the range as it is.
    window.PopAxisRange(axis); // never zoomed: unchanged
    EXPECT_EQ(axis->Range(), (AxisRange{0, 20}));
    window.PushAxisRange(axis);
    axis->SetMinMax(5, 10);
    window.PushAxisRange(axis);
    axis->SetMinMax(6, 7);
    window.PopAxisRange(axis);
    EXPECT_EQ(axis->Range(), (AxisRange{5, 10}));
    window.PopAxisRange(axis);
    EXPECT_EQ(axis->Range(), (AxisRange{0, 20}));

    // A measurement start forgets the history.
    window.PushAxisRange(axis);
    axis->SetMinMax(1, 2);
    // StartMeasure clears the history, so the next pop changes nothing.
    window.StartMeasure();
    window.PopAxisRange(axis);
    EXPECT_EQ(axis->Range(), (AxisRange{1, 2}));
}

TEST_F(MeasureAxesTest, UnitsReplyCaptionsTheOnlyPlotsValueAxis)
{
    PlotWindow window;
    // Replies are trimmed and joined with ", ".
    host.replies = {{"CAPTION=?", " Напряжение "}, {"UNITS=?", " В "}};
    window.SendCommand("CAPTION=?", 39);
    window.SendCommand("UNITS=?", 39);
    EXPECT_EQ(window.Plot0->LeftAxis()->Caption(), "Напряжение, В");
    // An empty units reply leaves the caption without the units part.
    host.replies["UNITS=?"] = "";
    window.SendCommand("UNITS=?", 39);
    EXPECT_EQ(window.Plot0->LeftAxis()->Caption(), "Напряжение");

    // With two plots no axis is touched.
    auto *second = new XYPlot(&window);
    host.replies["UNITS=?"] = "мВ";
    window.SendCommand("UNITS=?", 39);
    EXPECT_EQ(window.Plot0->LeftAxis()->Caption(), "Напряжение");
    EXPECT_TRUE(second->LeftAxis()->Caption().isEmpty());
}

TEST_F(MeasureAxesTest, MarkerNoticeCarriesTheTagAndAGuardedMarker)
{
    MarkerReceiver receiver;
    PlotWindow window;
    window.Tag = 6;
    auto *yellow = new LineMarker(window.Plot0);
    yellow->SetPenColor(PlotColors::Yellow);
    auto *lime = new LineMarker(window.Plot0);
    lime->SetPenColor(PlotColors::Lime);
    // Yellow and lime markers post different messages, as the checks below show.
    window.BroadcastMarker(yellow);
    window.BroadcastMarker(lime);
    window.BroadcastMarker(yellow);
    // Deleted after posting but before delivery.
    delete yellow; // gone before the main window handles the third notice
    // Delivery happens only now, so the notices about the deleted marker report it as null while
    // lime is still found.
    QCoreApplication::sendPostedEvents(&receiver);
    ASSERT_EQ(receiver.seen.size(), 3u);
    EXPECT_EQ(receiver.seen[0].message, AppMsg::MarkerMoved);
    EXPECT_EQ(receiver.seen[1].message, AppMsg::MarkerMoved2);
    EXPECT_EQ(receiver.seen[1].tag, 6);
    EXPECT_EQ(receiver.seen[1].marker, lime);
    EXPECT_EQ(receiver.seen[0].marker, nullptr);
    EXPECT_EQ(receiver.seen[2].marker, nullptr);
}

} // namespace
