/*
 * Implements the axis range rules as pure functions on AxisRange and DataExtent values. DataExtent
 * grows by finite values only. AutoLimits moves the automatic sides onto the data and repairs an
 * empty or reversed result. DrawnRange turns any stored limits into a drawable range. The tick and
 * pixel functions expect a non-empty range and otherwise fall back to an empty list or to the
 * minimum end.
 */
#include "platform/plot/AxisRules.h"

#include <cmath>

void DataExtent::Include(double value)
{
    // NaN and infinities are skipped, so an extent fed only such values stays not Valid.
    if (!std::isfinite(value))
        return;
    if (!Valid) {
        Valid = true;
        Min = Max = value;
        return;
    }
    if (value < Min)
        Min = value;
    if (value > Max)
        Max = value;
}

void DataExtent::Include(const DataExtent &other)
{
    if (!other.Valid)
        return;
    // Merging includes the other extent's two ends, which widens this one just enough to cover
    // both.
    Include(other.Min);
    Include(other.Max);
}

namespace
{

// Half the span given to a single value: a tenth of its size, or 1 around zero.
double SpreadAround(double value)
{
    return value != 0 ? std::fabs(value) * 0.1 : 1.0;
}

} // namespace

AxisRange AutoLimits(AxisRange current, bool autoMin, bool autoMax, const DataExtent &data)
{
    if (!data.Valid || (!autoMin && !autoMax))
        return current;
    AxisRange result = current;
    if (autoMin)
        result.Min = data.Min;
    if (autoMax)
        result.Max = data.Max;
    // An empty or reversed result, such as both sides automatic over a single data value, falls
    // through to the repairs below.
    if (result.Max > result.Min)
        return result;
    const double oldSpan = current.Max - current.Min;
    if (autoMin && autoMax) {
        const double half = SpreadAround(data.Min);
        // Both sides automatic means data.Min equals data.Max here: a value of 5 gives 4.5..5.5,
        // and 0 gives -1..1.
        return {data.Min - half, data.Min + half};
    }
    // With one automatic side the old span is kept when positive and finite: current 0..10, only
    // the maximum automatic and data at -3 first gives Max -3, which is repaired to 0..10.
    const double span = oldSpan > 0 && std::isfinite(oldSpan) ? oldSpan : SpreadAround(result.Min) * 2;
    if (autoMax)
        result.Max = result.Min + span;
    else
        result.Min = result.Max - span;
    return result;
}

AxisRange DrawnRange(AxisRange stored)
{
    if (!std::isfinite(stored.Min) || !std::isfinite(stored.Max))
        return {0, 1};
    if (stored.Min > stored.Max)
        return {stored.Max, stored.Min};
    if (stored.Min == stored.Max) {
        const double half = SpreadAround(stored.Min);
        return {stored.Min - half, stored.Min + half};
    }
    return stored;
}

QVector<double> EvenTicks(AxisRange range, int count)
{
    QVector<double> ticks;
    // The negated comparison also rejects NaN limits.
    if (count < 2 || !(range.Max > range.Min))
        return ticks;
    ticks.reserve(count);
    // Range 0..1 with 5 ticks gives step 0.25, so the ticks are 0, 0.25, 0.5, 0.75 and 1.
    const double step = (range.Max - range.Min) / (count - 1);
    for (int i = 0; i < count; ++i) {
        // The last tick is the maximum itself, not a sum with rounding error.
        ticks.append(i == count - 1 ? range.Max : range.Min + step * i);
    }
    return ticks;
}

double ValueToPixel(double value, AxisRange range, double pixelAtMin, double pixelAtMax)
{
    const double span = range.Max - range.Min;
    if (span == 0)
        return pixelAtMin;
    // For a vertical axis 0..10 drawn from pixel 300 up to 100, value 5 maps to 300 + 0.5 × -200 =
    // 200.
    return pixelAtMin + (value - range.Min) / span * (pixelAtMax - pixelAtMin);
}

double PixelToValue(double pixel, AxisRange range, double pixelAtMin, double pixelAtMax)
{
    const double pixels = pixelAtMax - pixelAtMin;
    if (pixels == 0)
        return range.Min;
    return range.Min + (pixel - pixelAtMin) / pixels * (range.Max - range.Min);
}
