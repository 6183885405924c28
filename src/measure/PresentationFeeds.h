#pragma once
// What the calibrated-sensor windows hand to the two-temperature presentation window: it
// copies the points of the D347 windows into its two lines. (The field-map window is fed
// through FieldMapLink.h.)
class XYLine;

class tTwoTemperatureFeed
{
public:
    virtual ~tTwoTemperatureFeed() = default;
    // Line 0 or 1 of the window.
    virtual XYLine *TemperatureLine(int which) = 0;
    // A point was appended to `line`: the line marker goes to it and the legends follow.
    virtual void TemperaturePointAdded(XYLine *line) = 0;
};
