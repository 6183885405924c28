#include "measure/AxisFit.h"

AxisRange FitAxisRange(AxisRange axis, double x, bool autoMin, bool autoMax, double storedRange)
{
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

void AxisZoomHistory::Push(const void *axis, AxisRange range)
{
    m_ranges[axis].push_back(range);
}

std::optional<AxisRange> AxisZoomHistory::Pop(const void *axis)
{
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
