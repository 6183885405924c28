#pragma once
// The window of a sensor without a window class of its own, and the base of the pressure
// windows: the calibrated-sensor window with zoom (Alt held) and pan (Ctrl held).
#include "measure/CalibratedSensorFM.h"

class QProgressBar;

class TfmUnknown : public TfmCalibratedSensor
{
    Q_OBJECT
public:
    explicit TfmUnknown(QWidget *parent = nullptr);

    QProgressBar *ProgressBar1 = nullptr; // hidden
};
