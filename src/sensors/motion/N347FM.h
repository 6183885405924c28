#pragma once
// The three-axis accelerometers N347 and N349: accelerations X, Y, Z and their magnitude,
// range and mode of the sensor, filter, relative readings and zero levels.
#include "sensors/motion/ThreeAxisWindow.h"

class TfmN347 : public TfmThreeAxisWindow
{
    Q_OBJECT
public:
    explicit TfmN347(QWidget *parent = nullptr);
};
