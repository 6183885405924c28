#pragma once
// The field-map presentation window as the position window feeds it: each new distance
// becomes the abscissa of the window's next point (its ordinate, SetB, comes from the
// calibrated magnetic-field window). The main window names the window while one is open; none otherwise.
class FieldMapTarget
{
public:
    virtual ~FieldMapTarget() = default;
    virtual void SetR(double distance) = 0;
    // Each new mean of the magnetic-field window: the induction of the next point.
    virtual void SetB(double /*induction*/) {}
};

FieldMapTarget *FieldMapWindow();
void SetFieldMapWindow(FieldMapTarget *window);
