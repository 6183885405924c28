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

// The vertical axis after a point at y was added, with span the stored Y range. Above the
// maximum: with autoMax the axis is told to follow the data (TurnOnAutoMax); else a jump of
// at least a quarter span puts y a quarter span below the maximum (autoMin) or centres the
// axis on y, and a smaller overshoot raises the maximum (autoMin) or shifts the axis by a
// quarter span. Then, below the minimum of the axis as it now is: autoMin turns on the
// automatic minimum, else autoMax lowers the minimum and otherwise the axis shifts down,
// each by a quarter span; there is no jump rule on that side.
struct YAxisFit {
    AxisRange Range;
    bool TurnOnAutoMin = false;
    bool TurnOnAutoMax = false;
    bool operator==(const YAxisFit &) const = default;
};
YAxisFit FitYAxisRange(AxisRange axis, double y, bool autoMin, bool autoMax, double span);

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
