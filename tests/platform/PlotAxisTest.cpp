/*
 * Checks the axis rules as plain functions, then the PlotAxis object built on them. The functions
 * cover automatic limits following a data extent, leaving non-finite values out of that extent,
 * turning any stored range into a drawable one, even tick spacing, and linear value-to-pixel
 * mapping both ways. The object tests check the automatic flags, a briefly reversed range, when
 * Changed fires, and tick label text.
 */
#include "platform/plot/PlotAxis.h"
#include "platform/NumberFormat.h"
#include "platform/plot/AxisRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{

// Builds the extent through Include, the same path real data takes, so Extent(5, 5) gives a
// one-value extent.
DataExtent Extent(double min, double max)
{
    DataExtent extent;
    extent.Include(min);
    extent.Include(max);
    return extent;
}

} // namespace

TEST(PlotAxisRules, AutoLimitsFollowTheDataOnTheSidesAsked)
{
    struct Case {
        const char *what;
        AxisRange current;
        bool autoMin, autoMax;
        DataExtent data;
        AxisRange expected;
    };
    // The expected ranges show that a one-value extent is widened by a tenth of the value on each
    // side (5 gives 4.5..5.5), and by 1 when the value is zero. When data on the automatic side
    // falls beyond the fixed side, the current range is kept rather than reversed.
    const Case cases[] = {
        {"no flags", {0, 10}, false, false, Extent(-5, 50), {0, 10}},
        {"no data", {0, 10}, true, true, DataExtent(), {0, 10}},
        {"maximum only", {0, 10}, false, true, Extent(2, 50), {0, 50}},
        {"minimum only", {0, 10}, true, false, Extent(-3, 5), {-3, 10}},
        {"both", {0, 10}, true, true, Extent(-3, 5), {-3, 5}},
        {"shrinks too", {0, 100}, true, true, Extent(40, 60), {40, 60}},
        {"single value, both", {0, 10}, true, true, Extent(5, 5), {4.5, 5.5}},
        {"zero, both", {0, 10}, true, true, Extent(0, 0), {-1, 1}},
        {"data below a fixed minimum keeps the span", {10, 20}, false, true, Extent(1, 5), {10, 20}},
        {"data above a fixed maximum keeps the span", {10, 20}, true, false, Extent(30, 40), {10, 20}},
    };
    for (const Case &c : cases) {
        const AxisRange got = AutoLimits(c.current, c.autoMin, c.autoMax, c.data);
        EXPECT_DOUBLE_EQ(got.Min, c.expected.Min) << c.what;
        EXPECT_DOUBLE_EQ(got.Max, c.expected.Max) << c.what;
        // Every result must be strictly increasing, the widened one-value cases included.
        EXPECT_LT(got.Min, got.Max) << c.what;
    }
}

TEST(PlotAxisRules, DataExtentSkipsValuesThatAreNotFinite)
{
    DataExtent extent;
    extent.Include(std::numeric_limits<double>::quiet_NaN());
    extent.Include(std::numeric_limits<double>::infinity());
    // NaN and infinity are both skipped, so the extent stays invalid until a finite value arrives.
    EXPECT_FALSE(extent.Valid);
    extent.Include(3);
    extent.Include(std::numeric_limits<double>::quiet_NaN());
    extent.Include(-2);
    EXPECT_TRUE(extent.Valid);
    EXPECT_EQ(extent.Min, -2);
    EXPECT_EQ(extent.Max, 3);
}

TEST(PlotAxisRules, DrawnRangeIsAlwaysUsable)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A reversed range is swapped, and a zero-width one at 100 is widened to 90..110.
    EXPECT_EQ(DrawnRange({0, 20}), (AxisRange{0, 20}));
    EXPECT_EQ(DrawnRange({20, 0}), (AxisRange{0, 20}));
    EXPECT_EQ(DrawnRange({100, 100}), (AxisRange{90, 110}));
    EXPECT_EQ(DrawnRange({nan, 1}), (AxisRange{0, 1}));
}

TEST(PlotAxisRules, EvenTicksSpanTheRangeInclusive)
{
    // Eleven ticks over 0..20 give a step of 20 / (11 - 1) = 2.
    EXPECT_EQ(EvenTicks({0, 20}, 11), (QVector<double>{0, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20}));
    const QVector<double> three = EvenTicks({-0.1, 1.1}, 3);
    ASSERT_EQ(three.size(), 3);
    EXPECT_DOUBLE_EQ(three[0], -0.1);
    EXPECT_DOUBLE_EQ(three[1], 0.5);
    // Exact equality here requires the last tick to be the range maximum itself, since -0.1 plus
    // two steps of 0.6 need not round to 1.1.
    EXPECT_EQ(three[2], 1.1);
    // Fewer than two ticks, or a zero-width range, give no ticks at all.
    EXPECT_TRUE(EvenTicks({0, 20}, 1).isEmpty());
    EXPECT_TRUE(EvenTicks({5, 5}, 11).isEmpty());
}

TEST(PlotAxisRules, PixelConversionIsLinearBothWaysAndFlipsForVerticalAxes)
{
    // Horizontal: 0..20 drawn from x = 50 to x = 450.
    EXPECT_DOUBLE_EQ(ValueToPixel(5, {0, 20}, 50, 450), 150);
    // Back from pixel 150: (150 - 50) / 400 * 20 = 5.
    EXPECT_DOUBLE_EQ(PixelToValue(150, {0, 20}, 50, 450), 5);
    // Vertical: -10..10 drawn from the bottom (y = 300) to the top (y = 100).
    EXPECT_DOUBLE_EQ(ValueToPixel(10, {-10, 10}, 300, 100), 100);
    // -5 lies a quarter of the way up from -10, so 300 + 0.25 * (100 - 300) = 250.
    EXPECT_DOUBLE_EQ(ValueToPixel(-5, {-10, 10}, 300, 100), 250);
    EXPECT_DOUBLE_EQ(PixelToValue(250, {-10, 10}, 300, 100), -5);
    // Degenerate spans give a defined answer, no division by zero.
    EXPECT_EQ(ValueToPixel(3, {1, 1}, 10, 20), 10);
    // With both pixel ends equal, the answer falls back to the range minimum.
    EXPECT_EQ(PixelToValue(15, {1, 2}, 10, 10), 1);
}

TEST(PlotAxis, SettingALimitByHandEndsThatSidesAutomaticFlag)
{
    PlotAxis axis(PlotAxis::Left);
    axis.SetAutoMin(true);
    axis.SetAutoMax(true);
    axis.SetMax(50);
    EXPECT_TRUE(axis.AutoMin());
    EXPECT_FALSE(axis.AutoMax());
    axis.SetMinMax(1, 2);
    EXPECT_FALSE(axis.AutoMin());
    EXPECT_EQ(axis.Min(), 1);
    EXPECT_EQ(axis.Max(), 2);

    // The automatic limits themselves keep their flags.
    axis.SetAutoMax(true);
    // Only the maximum is automatic here, so it takes the data's 7 while the hand-set minimum 1
    // stays.
    axis.ApplyAutoLimits(Extent(0, 7));
    EXPECT_TRUE(axis.AutoMax());
    EXPECT_EQ(axis.Max(), 7);
    EXPECT_EQ(axis.Min(), 1);
}

TEST(PlotAxis, LimitsSetOneAfterTheOtherPassThroughAReversedStateSafely)
{
    PlotAxis axis(PlotAxis::Bottom);
    axis.SetMinMax(0, 50);
    axis.SetPixelSpan(0, 100);
    int changed = 0;
    QObject::connect(&axis, &PlotAxis::Changed, [&changed] { ++changed; });
    // The range is now 100..50. Drawn() swaps it to 50..100, and pixel conversion still returns a
    // finite value.
    axis.SetMin(100); // for a moment above the maximum
    EXPECT_EQ(axis.Drawn(), (AxisRange{50, 100}));
    EXPECT_TRUE(std::isfinite(axis.PixelToValue(10)));
    axis.SetMax(200);
    EXPECT_EQ(axis.Range(), (AxisRange{100, 200}));
    // Each setter emitted Changed once, the reversed step included.
    EXPECT_EQ(changed, 2);
    // Pixel 25 on a 0..100 span over 100..200 gives 100 + 0.25 * 100 = 125.
    EXPECT_DOUBLE_EQ(axis.PixelToValue(25), 125);
    axis.SetMinMax(100, 200);
    EXPECT_EQ(changed, 2); // no change, no signal
}

TEST(PlotAxis, TickLabelsUseTheAxisPatternAndTheProgramsSeparator)
{
    DotDecimalSeparator dot;
    PlotAxis axis(PlotAxis::Bottom);
    axis.SetLabelFormat(QStringLiteral("###0.##"));
    EXPECT_EQ(axis.TickLabel(2.5), QStringLiteral("2.5"));
    EXPECT_EQ(axis.TickLabel(-0.1), QStringLiteral("-0.1"));
    // The two optional decimals of the pattern round 1234.567 to 1234.57.
    EXPECT_EQ(axis.TickLabel(1234.567), QStringLiteral("1234.57"));
    SetDecimalSeparator(QLatin1Char(','));
    // The separator is read when the label is made, so changing it affects later labels without
    // touching the axis.
    EXPECT_EQ(axis.TickLabel(0.5), QStringLiteral("0,5"));
}
