#pragma once
// What the sensor windows hand to the presentation windows: the field-map window takes
// each new mean of a calibrated sensor as the induction and each new position of the
// position sensor as the distance, the two-temperature window copies the
// points of the D347 windows into its two lines. The presentation windows implement these.
class XYLine;

class tFieldMapFeed
{
public:
    virtual ~tFieldMapFeed() = default;
    virtual void SetB(double induction) = 0;
    virtual void SetR(double distance) = 0;
};

class tTwoTemperatureFeed
{
public:
    virtual ~tTwoTemperatureFeed() = default;
    // Line 0 or 1 of the window.
    virtual XYLine *TemperatureLine(int which) = 0;
    // A point was appended to `line`: the line marker goes to it and the legends follow.
    virtual void TemperaturePointAdded(XYLine *line) = 0;
};
