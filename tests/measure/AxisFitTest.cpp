// The axis rules: keeping a new abscissa visible, and the zoom history per axis.
#include "measure/AxisFit.h"

#include <gtest/gtest.h>

namespace
{

TEST(AxisFitTest, FitAxisRangeMovesTheAxisOneStepTowardsThePoint)
{
    struct Case {
        AxisRange axis;
        double x;
        bool autoMin, autoMax;
        double stored;
        AxisRange expected;
    };
    const Case cases[] = {
        {{0, 20}, 20, false, false, 20, {0, 20}},   // on the maximum: no change
        {{0, 20}, 0, false, false, 20, {0, 20}},    // on the minimum: no change
        {{0, 20}, 21, false, false, 20, {5, 25}},   // shift by a quarter of the stored range
        {{0, 20}, 21, false, true, 20, {0, 25}},    // automatic maximum: a quarter of the span
        {{0, 25}, 26, false, true, 20, {0, 31.25}}, // ... growing with the span
        {{0, 20}, 21, true, false, 8, {0, 22}},     // automatic minimum: a quarter of the stored range
        {{0, 20}, 100, false, false, 20, {5, 25}},  // one step only
        {{0, 20}, -1, false, false, 20, {-5, 15}},  // below: shift down
        {{0, 20}, -1, true, false, 20, {-5, 20}},   // automatic minimum: a quarter of the span
        {{0, 20}, -1, false, true, 8, {-2, 20}},    // automatic maximum: a quarter of the stored range
        {{0, 20}, -1, true, true, 20, {-5, 20}},    // both: the span rule
        {{10, 12}, 11, true, true, 20, {10, 12}},   // inside: no change
    };
    for (const Case &c : cases) {
        const AxisRange got = FitAxisRange(c.axis, c.x, c.autoMin, c.autoMax, c.stored);
        EXPECT_EQ(got, c.expected) << c.axis.Min << ".." << c.axis.Max << " x=" << c.x
                                   << " autoMin=" << c.autoMin << " autoMax=" << c.autoMax << " -> "
                                   << got.Min << ".." << got.Max;
    }
}

TEST(AxisFitTest, ZoomHistoryGivesBackTheRangesNewestFirstPerAxis)
{
    AxisZoomHistory history;
    int bottom = 0, left = 0;
    EXPECT_FALSE(history.Pop(&bottom).has_value()); // never zoomed
    history.Push(&bottom, {0, 20});
    history.Push(&left, {-1, 1});
    history.Push(&bottom, {5, 10});
    EXPECT_EQ(history.Pop(&bottom), (AxisRange{5, 10}));
    EXPECT_EQ(history.Pop(&bottom), (AxisRange{0, 20}));
    EXPECT_FALSE(history.Pop(&bottom).has_value());
    EXPECT_EQ(history.Count(&left), 1);
    history.Clear();
    EXPECT_EQ(history.Count(&left), 0);
}

} // namespace
