#pragma once
// The range rules of a plot axis, kept apart from any widget so that they can be checked
// directly: automatic limits from the data, the range actually drawn, evenly spaced ticks
// and the linear value <-> pixel mapping.
#include <QVector>

struct AxisRange {
    double Min = 0;
    double Max = 0;
    bool operator==(const AxisRange &) const = default;
};

// Extent of the data drawn against an axis; Valid is false when there is no finite value.
struct DataExtent {
    bool Valid = false;
    double Min = 0;
    double Max = 0;
    void Include(double value);
    void Include(const DataExtent &other);
};

// The range after the automatic limits: an automatic minimum (maximum) follows the data's
// least (greatest) value. Without data, or without a flag, the range is left as it is.
// When the result would be empty or reversed the span is kept from the old range (one
// automatic side) or spread around the value (both sides), so the axis stays drawable.
AxisRange AutoLimits(AxisRange current, bool autoMin, bool autoMax, const DataExtent &data);

// The range to draw for stored limits that may be reversed or equal (the windows set the
// minimum and maximum one after the other): reversed limits are swapped, equal ones are
// spread around the value, non-finite ones give 0..1.
AxisRange DrawnRange(AxisRange stored);

// `count` evenly spaced tick values from min to max inclusive (count >= 2); empty for a
// count below 2 or an empty range.
QVector<double> EvenTicks(AxisRange range, int count);

// Linear mapping between values of a range and pixels: `pixelAtMin` is where the minimum
// lies, `pixelAtMax` where the maximum lies (for a vertical axis the bottom and the top).
// An empty range maps everything to pixelAtMin and every pixel to the minimum.
double ValueToPixel(double value, AxisRange range, double pixelAtMin, double pixelAtMax);
double PixelToValue(double pixel, AxisRange range, double pixelAtMin, double pixelAtMax);
