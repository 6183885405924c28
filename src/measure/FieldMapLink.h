#pragma once
// The field-map presentation window as the position window feeds it: each new distance
// becomes the abscissa of the window's next point (its ordinate comes from the magnetic
// field window). The main window names the window while one is open; none otherwise.
class FieldMapTarget
{
public:
    virtual ~FieldMapTarget() = default;
    virtual void SetR(double distance) = 0;
};

FieldMapTarget *FieldMapWindow();
void SetFieldMapWindow(FieldMapTarget *window);
