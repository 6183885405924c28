#pragma once
// The temperature sensor D141: the calibrated-sensor window captioned in degrees, 0..100.
// The base of the window of the temperature sensors with measuring scopes.
#include "measure/CalibratedSensorFM.h"

class TfmD141 : public TfmCalibratedSensor
{
    Q_OBJECT
public:
    explicit TfmD141(QWidget *parent = nullptr);
};
