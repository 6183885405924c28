// Where a point goes under each measurement mode, and what it does to a line.
#include "measure/PointPlacement.h"
#include "measure/MeasureModes.h"
#include "platform/plot/XYLine.h"
#include "platform/plot/XYPlot.h"

#include <gtest/gtest.h>

namespace
{

// The main window's modes with one stored point at most; records how it was asked.
class Modes : public MeasureModeHost
{
public:
    int MeasureMode() const override { return mode; }
    bool TakeSavePoint(double &x, quint8 index, int final) override
    {
        asked.push_back({index, final});
        x = abscissa;
        const bool was = stored;
        stored = false;
        return was;
    }
    bool ContinueCurve() const override { return false; }
    QWidget *PresentationWindow() const override { return nullptr; }

    int mode = MeasureMode::Time;
    bool stored = false;
    double abscissa = 42;
    std::vector<std::pair<int, int>> asked;
};

using Step = PointPlacement::Step;
constexpr double TimeX = 0.25;

TEST(PointPlacement, EachModeStoredOrNotFirstOrLater)
{
    // Per mode: the step for (first point, not stored), (first, stored), (later, not
    // stored), (later, stored); whether the stored point is asked for (and so taken).
    const struct {
        int mode;
        CrossModes cross;
        Step first, firstStored, later, laterStored;
        bool asks;
    } cases[] = {
        {MeasureMode::Time, CrossModes::TimeAbscissa, Step::Append, Step::Append, Step::Append, Step::Append,
         false},
        {MeasureMode::ByPress, CrossModes::TimeAbscissa, Step::Append, Step::Append, Step::ReplaceLast,
         Step::Append, true},
        {MeasureMode::VariableStep, CrossModes::TimeAbscissa, Step::Append, Step::Append, Step::ReplaceLast,
         Step::Append, true},
        {MeasureMode::TypedAbscissa, CrossModes::TimeAbscissa, Step::None, Step::Append, Step::None,
         Step::Append, true},
        {MeasureMode::OneOfOther, CrossModes::TimeAbscissa, Step::Append, Step::Append, Step::Append,
         Step::Append, false},
        {MeasureMode::OneOfOtherByPress, CrossModes::TimeAbscissa, Step::Append, Step::Append, Step::Append,
         Step::Append, false},
        {MeasureMode::OneOfOther, CrossModes::NoPoint, Step::None, Step::None, Step::None, Step::None, false},
        {MeasureMode::OneOfOtherByPress, CrossModes::NoPoint, Step::None, Step::None, Step::None, Step::None,
         false},
        {-1, CrossModes::TimeAbscissa, Step::None, Step::None, Step::None, Step::None,
         false}, // no mode chosen
        {6, CrossModes::TimeAbscissa, Step::None, Step::None, Step::None, Step::None, false},
    };
    for (const auto &c : cases) {
        for (int count : {0, 3}) {
            for (bool stored : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << "mode " << c.mode << (c.cross == CrossModes::NoPoint ? " no cross" : "")
                             << ", count " << count << (stored ? ", stored" : ""));
                Modes modes;
                modes.mode = c.mode;
                modes.stored = stored;
                const PointPlacement p = PlaceByMode(&modes, count, TimeX, 7, 1, c.cross);
                const Step expected =
                    count == 0 ? (stored ? c.firstStored : c.first) : (stored ? c.laterStored : c.later);
                EXPECT_EQ(p.step, expected);
                if (p.step != Step::None) {
                    EXPECT_EQ(p.x, c.asks ? modes.abscissa : TimeX);
                }
                using Asked = std::vector<std::pair<int, int>>;
                EXPECT_EQ(modes.asked, (c.asks ? Asked{{7, 1}} : Asked{}));
                // A stored point that the mode does not ask for stays for a later call.
                EXPECT_EQ(modes.stored, stored && !c.asks);
            }
        }
    }
    // Without the main window's modes every point is plotted against time.
    EXPECT_EQ(PlaceByMode(nullptr, 5, TimeX, 0).step, Step::Append);
    EXPECT_EQ(PlaceByMode(nullptr, 5, TimeX, 0).x, TimeX);
}

TEST(PointPlacement, LineFollowsTheLiveValueUntilAPointIsStored)
{
    XYPlot plot;
    XYLine line(&plot);
    Modes modes;
    modes.mode = MeasureMode::ByPress;
    modes.abscissa = 1;
    EXPECT_TRUE(PlacePointByMode(&modes, line, 10, TimeX, 0));
    EXPECT_FALSE(PlacePointByMode(&modes, line, 11, TimeX, 0));
    modes.stored = true;
    modes.abscissa = 2;
    EXPECT_TRUE(PlacePointByMode(&modes, line, 12, TimeX, 0));
    EXPECT_FALSE(PlacePointByMode(&modes, line, 13, TimeX, 0));
    EXPECT_EQ(line.XValues(), (std::vector<double>{1, 2}));
    EXPECT_EQ(line.YValues(), (std::vector<double>{11, 13}));

    // Replacing on an empty line keeps the value as a new point.
    XYLine empty(&plot);
    EXPECT_TRUE((PointPlacement{Step::ReplaceLast, 3}).ApplyTo(empty, 9));
    EXPECT_EQ(empty.Count(), 1);
    EXPECT_FALSE((PointPlacement{}).ApplyTo(empty, 9));
    EXPECT_EQ(empty.Count(), 1);

    // N = 10 samples of T = 0.035 s: the first two blocks stand at 0.175 s and 0.525 s.
    EXPECT_DOUBLE_EQ(BlockMiddleTime(0, 10, 0.035), 0.175);
    EXPECT_DOUBLE_EQ(BlockMiddleTime(1, 10, 0.035), 0.525);
}

TEST(PointPlacement, OneStoredPointReachesEverySeriesOfAWindowOnce)
{
    Modes modes;
    modes.mode = MeasureMode::TypedAbscissa;
    SharedStoredPoint shared(3);
    auto take = [&](int series) { return PlaceByMode(shared.For(series, &modes), 1, TimeX, 4).step; };
    EXPECT_EQ(take(1), Step::None);
    modes.stored = true;
    modes.abscissa = 5;
    EXPECT_EQ(take(1), Step::Append); // the first to ask takes it from the main window
    modes.abscissa = 6;               // the others get it at the abscissa it was stored at
    for (int series : {0, 2}) {
        const PointPlacement p = PlaceByMode(shared.For(series, &modes), 1, TimeX, 4);
        EXPECT_EQ(p.step, Step::Append) << series;
        EXPECT_EQ(p.x, 5) << series;
    }
    for (int series : {0, 1, 2})
        EXPECT_EQ(take(series), Step::None) << series;
    EXPECT_EQ(modes.asked.size(), 5u); // a series owed a point does not ask the main window

    // A new run forgets what was owed; without the main window's modes there is no host.
    modes.stored = true;
    EXPECT_EQ(take(0), Step::Append);
    shared.Reset();
    EXPECT_EQ(take(1), Step::None);
    EXPECT_EQ(shared.For(0, nullptr), nullptr);
}

} // namespace
