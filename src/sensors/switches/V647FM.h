#pragma once
// The volume sensor V647 on its own link: the calibrated window that asks the sensor whether
// it is ready before every start.
#include "measure/CalibratedSensorFM.h"

class TfmV647 : public TfmCalibratedSensor
{
    Q_OBJECT
public:
    explicit TfmV647(QWidget *parent = nullptr);

    bool IsReady() override;
    virtual void OnReady(const QString &command, const QString &reply, bool &handled);
};
