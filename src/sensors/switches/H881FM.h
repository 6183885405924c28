#pragma once
// The carbon-dioxide sensor H881: concentration in ppm, and the sensor's set-up at a known
// concentration, which takes the sensor about 30 s while a progress window is shown.
#include "measure/CalibratedSensorFM.h"

class QToolButton;

class TfmH881 : public TfmCalibratedSensor
{
    Q_OBJECT
public:
    explicit TfmH881(QWidget *parent = nullptr);

    QToolButton *sbCalibrate = nullptr;
    int Concentration = 0; // ppm, last read or entered

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    virtual void OnConcentration(const QString &command, const QString &reply, bool &handled);
    void sbCalibrateClick();
};
