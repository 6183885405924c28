#pragma once
// The sensor J648: the calibrated window drawn on the fixed range -40 .. 40, with zoom (Alt
// held) and pan, and the lower Y limit following the data.
#include "measure/CalibratedSensorFM.h"

class TfmJ648 : public TfmCalibratedSensor
{
    Q_OBJECT
public:
    explicit TfmJ648(QWidget *parent = nullptr);

    void Init() override;
    bool cbInterpolChange() override;
    void ApplyRange();
};
