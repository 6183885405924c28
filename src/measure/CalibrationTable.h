#pragma once
// The program-side copy of a sensor's calibration table: ADC count -> value, ordered by
// count. The program converts raw ADC samples through it when the sensor sends them
// unconverted.
#include "measure/CalibrationPoints.h"

#include <map>

class tCalibrationTable
{
public:
    void Clear() { m_points.clear(); }
    // Adds a point unless the key is there already (the earlier point stays); returns
    // whether it was added.
    bool Insert(int key, double value) { return m_points.emplace(key, value).second; }
    int Count() const { return int(m_points.size()); }
    bool Empty() const { return m_points.empty(); }
    const std::map<int, double> &Points() const { return m_points; }

    // Conversion needs a line through two points.
    bool CanConvert() const { return m_points.size() >= 2; }
    // The straight line through the two points around v (below the first key the first
    // two, above the last key the last two), clamped to min..max. Needs CanConvert().
    double Interpolate(double v, double min, double max) const;

    // The table from the sensor's rows: key = RoundInt(ADC text × factor) (factor 1 for
    // tables kept in counts, AdcDrop / AdcRef for tables kept in volts). Throws
    // EConvertError for a text that is no number.
    static tCalibrationTable FromRows(const QList<CalibrationPoint> &rows, double factor);

private:
    std::map<int, double> m_points;
};
