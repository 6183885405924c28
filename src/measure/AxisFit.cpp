/*
 * Stateless range rules plus a history that maps each axis key to its own stack of ranges. The fit
 * functions take the range by value and return the new one, so the caller applies it to the plot.
 */
#include "measure/AxisFit.h"

AxisRange FitAxisRange(AxisRange axis, double x, bool autoMin, bool autoMax, double storedRange)
{
    // Example: axis 0..200 with storedRange 100 and x = 210. With autoMax the maximum becomes 250;
    // with only autoMin it becomes 225; with neither switch the axis becomes 25..225.
    const double step = 0.25 * storedRange;
    if (x > axis.Max) {
        if (autoMax) {
            axis.Max += 0.25 * (axis.Max - axis.Min);
        } else if (autoMin) {
            axis.Max += step;
        } else {
            axis.Min += step;
            axis.Max += step;
        }
    }
    // This check uses the axis as already changed by the rule above.
    if (x < axis.Min) {
        if (autoMin) {
            axis.Min -= 0.25 * (axis.Max - axis.Min);
        } else if (autoMax) {
            axis.Min -= step;
        } else {
            axis.Min -= step;
            axis.Max -= step;
        }
    }
    return axis;
}

YAxisFit FitYAxisRange(AxisRange axis, double y, bool autoMin, bool autoMax, double span)
{
    YAxisFit fit{axis};
    AxisRange &r = fit.Range;
    // Example: axis -5..5, span 10, quarter 2.5, y = 9. The overshoot of 4 is at least a quarter,
    // so with autoMin the maximum becomes 11.5, and otherwise the axis is centred to 4..14.
    const double quarter = 0.25 * span;
    if (y > r.Max) {
        if (autoMax) {
            fit.TurnOnAutoMax = true;
        } else if (y - r.Max >= quarter) {
            if (autoMin) {
                r.Max = y + quarter;
            } else {
                r.Min = y - 0.5 * span;
                r.Max = y + 0.5 * span;
            }
        } else if (autoMin) {
            r.Max += quarter;
        } else {
            r.Min += quarter;
            r.Max += quarter;
        }
    }
    // r may already have been moved above; after centring, for example, y lies inside and nothing
    // changes here.
    if (y < r.Min) {
        if (autoMin) {
            fit.TurnOnAutoMin = true;
        } else if (autoMax) {
            r.Min -= quarter;
        } else {
            r.Min -= quarter;
            r.Max -= quarter;
        }
    }
    return fit;
}

void AxisZoomHistory::Push(const void *axis, AxisRange range)
{
    // The first push for an axis creates its vector through the map's operator[].
    m_ranges[axis].push_back(range);
}

std::optional<AxisRange> AxisZoomHistory::Pop(const void *axis)
{
    // An axis that was never pushed and one whose history is used up both give none.
    auto it = m_ranges.find(axis);
    if (it == m_ranges.end() || it->second.empty())
        return std::nullopt;
    const AxisRange range = it->second.back();
    it->second.pop_back();
    return range;
}

int AxisZoomHistory::Count(const void *axis) const
{
    auto it = m_ranges.find(axis);
    return it == m_ranges.end() ? 0 : int(it->second.size());
}

void AxisZoomHistory::Clear()
{
    m_ranges.clear();
}
