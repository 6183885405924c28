// The value axis rule: one table of new values against an axis of 0..100 and a stored
// range of 0..100 (span 100).
#include "measure/AxisFit.h"

#include <gtest/gtest.h>

namespace
{

TEST(FitYAxisRangeTest, KeepsANewValueInView)
{
    struct Case {
        AxisRange axis;
        double y;
        bool autoMin, autoMax;
        YAxisFit expected;
    };
    const Case cases[] = {
        {{0, 100}, 50, false, false, {{0, 100}}},              // inside
        {{0, 100}, 100, false, false, {{0, 100}}},             // on the maximum
        {{0, 100}, 110, false, false, {{25, 125}}},            // small overshoot: shift a quarter
        {{0, 100}, 125, false, false, {{75, 175}}},            // exactly a quarter: a jump, centred
        {{0, 100}, 180, false, false, {{130, 230}}},           // jump: centred on y
        {{0, 100}, 110, true, false, {{0, 125}}},              // autoMin: maximum up a quarter
        {{0, 100}, 180, true, false, {{0, 205}}},              // autoMin jump: y + quarter
        {{0, 100}, 180, false, true, {{0, 100}, false, true}}, // autoMax: axis follows the data
        {{0, 100}, -70, false, false, {{-25, 75}}},            // below: a quarter only, no jump
        {{0, 100}, -70, true, false, {{0, 100}, true, false}}, // autoMin: follows the data
        {{0, 100}, -70, false, true, {{-25, 100}}},            // autoMax: minimum down a quarter
        {{0, 100}, -1, true, true, {{0, 100}, true, false}},
    };
    for (const Case &c : cases) {
        const YAxisFit got = FitYAxisRange(c.axis, c.y, c.autoMin, c.autoMax, 100);
        EXPECT_EQ(got, c.expected) << "y=" << c.y << " autoMin=" << c.autoMin << " autoMax=" << c.autoMax
                                   << " -> " << got.Range.Min << ".." << got.Range.Max << " "
                                   << got.TurnOnAutoMin << got.TurnOnAutoMax;
    }
    // The lower side is judged on the axis the upper side left: a centred jump can bring a
    // value that was above the maximum back into view without a second move.
    EXPECT_EQ(FitYAxisRange({0, 10}, 200, false, false, 100).Range, (AxisRange{150, 250}));
}

} // namespace
