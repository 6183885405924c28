#pragma once
// The measurement windows' axis rules over plain (minimum, maximum) pairs, so they hold
// for any plot: keeping a new abscissa visible, and the per-axis zoom history.
#include "platform/plot/AxisRules.h"

#include <map>
#include <optional>
#include <vector>

// The horizontal axis after a point at x was added. Past the maximum: with autoMax the
// maximum grows by a quarter of the axis span, else with autoMin by a quarter of
// storedRange, else the axis shifts up by a quarter of storedRange. Then, below the
// minimum, the mirror rule with the switches exchanged. One step each way, so a point far
// outside may still lie outside.
AxisRange FitAxisRange(AxisRange axis, double x, bool autoMin, bool autoMax, double storedRange);

// Saved ranges per axis, oldest first. An axis is any stable key (the plot's axis object).
class AxisZoomHistory
{
public:
    void Push(const void *axis, AxisRange range);
    // The last saved range of the axis, removed from the history; none when it is empty.
    std::optional<AxisRange> Pop(const void *axis);
    int Count(const void *axis) const;
    void Clear();

private:
    std::map<const void *, std::vector<AxisRange>> m_ranges;
};
