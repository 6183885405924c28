#pragma once
// The magnetic-induction window as far as its derived windows need it: the unit choice and
// the zero button, both locked during a run, and the unit query at initialisation unless
// the window shows raw converter counts.
#include "measure/CalibratedSensorFM.h"

class QToolButton;

class TfmMagnetSensor : public TfmCalibratedSensor
{
    Q_OBJECT
public:
    explicit TfmMagnetSensor(QWidget *parent = nullptr);

    QComboBox *cbMeasure = nullptr; // "мТл", "Гаусс"; none selected
    QToolButton *sbZero = nullptr;

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
};
