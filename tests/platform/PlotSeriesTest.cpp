/*
 * Checks the plot colour conversion, the XYDataSeries point store and LinePolylines, which turns a
 * series into pixel-space polylines through a PixelMapping clipped to a field. The series tests
 * cover appending blocks, bounds errors, the extent kept across removals, detecting order by x and
 * finding the nearest point. The line tests show that a sorted series is walked only over its
 * visible part and thinned per pixel column. They also show that unsorted points keep their order,
 * that a non-finite value splits the line, and that far points are clipped without bending the
 * segment.
 */
#include "platform/plot/LinePath.h"
#include "platform/plot/PlotColor.h"
#include "platform/plot/XYDataSeries.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace
{

// Stands for a missing value; in a series it ends one polyline and starts the next.
const double NaN = std::numeric_limits<double>::quiet_NaN();

// 0..100 on x drawn over pixels 0..100, 0..100 on y drawn from 100 (bottom) to 0 (top).
PixelMapping SquareMapping()
{
    // Value and pixel coincide on x, while y is flipped: value 0 is pixel 100, so a kept value
    // reads back as 100 - p.y().
    PixelMapping mapping;
    mapping.X = {0, 100};
    mapping.XPixelAtMin = 0;
    mapping.XPixelAtMax = 100;
    mapping.Y = {0, 100};
    mapping.YPixelAtMin = 100;
    mapping.YPixelAtMax = 0;
    return mapping;
}

// The clip rectangle matches the mapped square exactly.
const QRectF Field(0, 0, 100, 100);

} // namespace

TEST(PlotColor, StoredColoursAreBlueGreenRedWithYellowAs0xFFFF)
{
    // The lowest byte holds red and the next green, so 0xFFFF sets both full, which is yellow.
    EXPECT_EQ(ToQColor(0xFFFF), QColor(Qt::yellow));
    EXPECT_EQ(ToQColor(PlotColors::Red), QColor(Qt::red));
    EXPECT_EQ(ToQColor(PlotColors::Blue), QColor(Qt::blue));
    EXPECT_EQ(ToQColor(PlotColors::Maroon), QColor(0x80, 0, 0));
    // Each value must come back unchanged from a round trip through QColor.
    for (PlotColor color :
         {PlotColors::Yellow, PlotColors::Lime, PlotColors::Fuchsia, PlotColors::Navy, PlotColor(0x123456)})
        EXPECT_EQ(FromQColor(ToQColor(color)), color);
}

TEST(PlotSeries, BlocksAppendInOrderAndBadBlocksAppendNothing)
{
    // A series made without a plot has no axes.
    XYDataSeries series(nullptr);
    EXPECT_EQ(series.XAxis(), nullptr);
    const double x[] = {0, 1, 2}, y[] = {5, -1, 3};
    series.AddBlock(x, y);
    series.AddXY(3, 10);
    ASSERT_EQ(series.Count(), 4);
    EXPECT_EQ(series.X(3), 3);
    EXPECT_EQ(series.Y(1), -1);
    // The spans differ in length, so the call throws and the count stays 4.
    EXPECT_THROW(series.AddBlock(std::span<const double>(x, 3), std::span<const double>(y, 2)),
                 std::invalid_argument);
    EXPECT_EQ(series.Count(), 4);
    // Index 4 equals Count, one past the last point.
    EXPECT_THROW(series.SetXY(4, 0, 0), std::out_of_range);
    EXPECT_THROW(series.Delete(-1), std::out_of_range);

    double minX, maxX, minY, maxY;
    ASSERT_TRUE(series.GetMinMax(minX, maxX, minY, maxY));
    EXPECT_EQ(minY, -1);
    EXPECT_EQ(maxY, 10);
    // Removing the point (3, 10) makes the extent drop back to the remaining points: max x 2, max
    // y 5.
    series.Delete(3); // the extent follows a removal
    ASSERT_TRUE(series.GetMinMax(minX, maxX, minY, maxY));
    EXPECT_EQ(maxX, 2);
    EXPECT_EQ(maxY, 5);
    series.Clear();
    EXPECT_FALSE(series.GetMinMax(minX, maxX, minY, maxY));
}

TEST(PlotSeries, SortedOrderAndNearestPointByX)
{
    XYDataSeries series(nullptr);
    for (double x : {0.0, 1.0, 1.0, 2.0, 4.0})
        series.AddXY(x, x * 2);
    // Order by x allows equal neighbours, so the repeated 1.0 still counts as sorted.
    EXPECT_TRUE(series.IsSortedByX()); // equal x (a step) keeps the order
    EXPECT_EQ(series.NearestByX(1.4), 1);
    // 3.0 is 1 away from both index 3 (x 2) and index 4 (x 4). Ties go to the lower index.
    EXPECT_EQ(series.NearestByX(3.0), 3); // 2 and 4 are equally near: the first wins
    EXPECT_EQ(series.NearestByX(100), 4);
    series.AddXY(3, 0);
    EXPECT_FALSE(series.IsSortedByX());
    // Deleting the out-of-order point restores the sorted state; a NaN x then breaks it.
    series.Delete(5);
    EXPECT_TRUE(series.IsSortedByX());
    series.AddXY(NaN, 1);
    EXPECT_FALSE(series.IsSortedByX());
    // An empty series has no nearest point and returns -1.
    EXPECT_EQ(XYDataSeries(nullptr).NearestByX(0), -1);
}

TEST(PlotLinePath, ManySortedPointsAreThinnedPerPixelColumnKeepingTheirExtremes)
{
    std::vector<double> x, y;
    // About 1000 points fall into each of the 101 pixel columns 0..100. At most four per column
    // (first, minimum, maximum, last) may stay, hence the 4 * 101 limit.
    const int count = 100000;
    for (int i = 0; i < count; ++i) {
        x.push_back(i * 100.0 / count);
        y.push_back(50 + 40 * std::sin(i * 0.37)); // fast swings: every column spans ~10..90
    }
    // Value 99 maps to pixel 1, the top the check below expects.
    y[count / 2] = 99; // one spike must survive
    const QVector<QPolygonF> lines = LinePolylines(x, y, true, SquareMapping(), Field);
    ASSERT_EQ(lines.size(), 1);
    EXPECT_LE(lines[0].size(), 4 * 101);
    double top = 1e9, bottom = -1e9;
    for (const QPointF &p : lines[0]) {
        top = std::min(top, p.y());
        bottom = std::max(bottom, p.y());
    }
    EXPECT_NEAR(top, 1, 1e-9);           // y = 99
    EXPECT_NEAR(bottom, 100 - 10, 0.05); // y near 10
}

TEST(PlotLinePath, ThinningKeepsFirstExtremesAndLastOfEachColumnInOrder)
{
    // Points given as (x, y); the expected polylines as the kept y values. With the square
    // mapping, x 10.0 .. 10.9 all fall into pixel column 10.
    struct Case {
        const char *name;
        std::vector<double> x, y;
        std::vector<std::vector<double>> kept;
    };
    // In "max before min", column 10 holds 5, 9, 1, 7, 3. First 5, maximum 9, minimum 1 and last 3
    // stay in arrival order, and 7 is dropped. When the first and last are also the extremes, each
    // is kept once.
    const Case cases[] = {
        {"one point per column: untouched", {1, 2, 3, 4}, {5, 7, 6, 8}, {{5, 7, 6, 8}}},
        {"max before min", {10.0, 10.2, 10.4, 10.6, 10.8}, {5, 9, 1, 7, 3}, {{5, 9, 1, 3}}},
        {"min before max", {10.0, 10.2, 10.4, 10.6}, {5, 1, 9, 3}, {{5, 1, 9, 3}}},
        {"spike between flat points",
         {10.0, 10.1, 10.2, 10.3, 10.4, 10.5},
         {5, 5, 95, 5, 5, 5},
         {{5, 95, 5}}},
        {"first is the min, last the max", {10.0, 10.3, 10.6, 10.9}, {1, 4, 2, 9}, {{1, 9}}},
        {"two columns", {10.0, 10.5, 10.9, 11.0, 11.5, 11.9}, {5, 0, 6, 6, 90, 7}, {{5, 0, 6, 6, 90, 7}}},
        {"a gap inside a column splits it",
         {10.0, 10.2, 10.4, 10.6, 10.8},
         {5, 9, NaN, 1, 7},
         {{5, 9}, {1, 7}}},
        {"dense then sparse", {10.0, 10.1, 10.2, 10.3, 20, 30}, {5, 2, 8, 5, 40, 50}, {{5, 2, 8, 5, 40, 50}}},
    };
    for (const Case &c : cases) {
        const QVector<QPolygonF> lines = LinePolylines(c.x, c.y, true, SquareMapping(), Field);
        std::vector<std::vector<double>> kept;
        // Shared across all polylines of a case, so x must not go back even where a gap splits the
        // line.
        double previousX = -1;
        for (const QPolygonF &line : lines) {
            kept.emplace_back();
            for (const QPointF &p : line) {
                kept.back().push_back(100 - p.y());
                EXPECT_GE(p.x(), previousX) << c.name; // points stay in the order they came
                previousX = p.x();
            }
        }
        EXPECT_EQ(kept, c.kept) << c.name;
    }
}

TEST(PlotLinePath, OnlyTheVisiblePartOfASortedSeriesIsWalked)
{
    std::vector<double> x, y;
    for (int i = 0; i < 1000; ++i) {
        x.push_back(i);
        y.push_back(50);
    }
    // x runs to 999, but only 0..100 is mapped, so the walk stops just past the right edge.
    PixelMapping mapping = SquareMapping(); // shows x 0..100 of 0..999
    const QVector<QPolygonF> lines = LinePolylines(x, y, true, mapping, Field);
    ASSERT_EQ(lines.size(), 1);
    // One neighbour beyond the right edge is kept so the line reaches the edge.
    EXPECT_EQ(lines[0].back().x(), 101);
    // 101 visible points plus the neighbour beyond the edge stay within 103.
    EXPECT_LE(lines[0].size(), 103);
}

TEST(PlotLinePath, UnsortedPointsAreDrawnInTheirOwnOrder)
{
    // A closed loop: x goes forth and back.
    const std::vector<double> x{10, 90, 90, 10, 10}, y{10, 10, 90, 90, 10};
    // Unsorted input is neither thinned nor reordered; only y is flipped, so value (10, 10)
    // becomes pixel (10, 90).
    const QVector<QPolygonF> lines = LinePolylines(x, y, false, SquareMapping(), Field);
    ASSERT_EQ(lines.size(), 1);
    const QPolygonF expected{{10, 90}, {90, 90}, {90, 10}, {10, 10}, {10, 90}};
    EXPECT_EQ(lines[0], expected);
}

TEST(PlotLinePath, AValueThatIsNotFiniteBreaksTheLine)
{
    for (bool sorted : {true, false}) {
        // The NaN at index 2 leaves two lines of two points each, (0, 10) and (30, 40), in both
        // modes.
        const std::vector<double> x{0, 10, 20, 30, 40}, y{0, 10, NaN, 30, 40};
        const QVector<QPolygonF> lines = LinePolylines(x, y, sorted, SquareMapping(), Field);
        ASSERT_EQ(lines.size(), 2) << sorted;
        EXPECT_EQ(lines[0].size(), 2);
        EXPECT_EQ(lines[1].size(), 2);
    }
}

TEST(PlotLinePath, PointsFarOutsideTheFieldAreClippedKeepingTheSlope)
{
    // From (50, 50) to a point 1e12 above: the line is vertical, so it must stay at x = 50.
    const std::vector<double> x{50, 50, 60}, y{50, 1e12, 50};
    const QVector<QPolygonF> lines = LinePolylines(x, y, false, SquareMapping(), Field);
    ASSERT_GE(lines.size(), 1);
    for (const QPolygonF &line : lines) {
        for (const QPointF &p : line)
            EXPECT_LT(std::fabs(p.y()), 1e4);
    }
    for (const QPointF &p : lines[0])
        EXPECT_DOUBLE_EQ(p.x(), 50);
}
