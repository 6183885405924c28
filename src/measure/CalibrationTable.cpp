/*
 * Converts values through an ordered map of integer keys: Interpolate finds the neighbouring pair
 * of keys and draws a line through them, and FromRows builds the map from text rows, scaling each
 * ADC text before rounding it to a key.
 */
#include "measure/CalibrationTable.h"

#include "core/Functions.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <iterator>

double tCalibrationTable::Interpolate(double v, double min, double max) const
{
    // upper: the first point from the second on whose key is at least v, else the last.
    if (std::isnan(v))
        return v;
    // The clamp keeps the floor inside int range before the cast.
    auto upper = m_points.lower_bound(int(std::clamp(std::floor(v), double(INT_MIN), double(INT_MAX))));
    if (upper != m_points.end() && upper->first < v)
        ++upper; // v lies between two integer keys
    if (upper == m_points.begin())
        ++upper;
    if (upper == m_points.end())
        upper = std::prev(m_points.end());
    const auto lower = std::prev(upper);
    // Example: keys 2 and 4 with values 10 and 20, and v = 2.5, give 10 + 0.5 × 10 / 2 = 12.5.
    const double y = lower->second + (v - lower->first) * (upper->second - lower->second) /
                                         double(upper->first - lower->first);
    if (y > max)
        return max;
    if (y < min)
        return min;
    return y;
}

tCalibrationTable tCalibrationTable::FromRows(const QList<CalibrationPoint> &rows, double factor)
{
    tCalibrationTable table;
    for (const CalibrationPoint &row : rows) {
        const double adc = StrToFloatLocal(FixDecimalSeparator(row.Adc.trimmed()));
        const double value = StrToFloatLocal(FixDecimalSeparator(row.Value.trimmed()));
        table.Insert(RoundInt(adc * factor), value);
    }
    return table;
}
