#pragma once
// The electrode potential sensor R243: the calibrated window that adds the potential of the
// reference electrode to every value while the sensor's table is read linearly, so the
// curve shows the potential against the hydrogen scale.
#include "measure/CalibratedSensorFM.h"

class QToolButton;

class TfmR243 : public TfmCalibratedSensor
{
    Q_OBJECT
public:
    explicit TfmR243(QWidget *parent = nullptr);

    QToolButton *sbSHE = nullptr; // "ф, B = 0.210"
    double ReferencePotential = 0.21;

    void StartMeasure() override;
    void StopMeasure() override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void sbSHEClick();

private:
    void ShowPotential();
};
