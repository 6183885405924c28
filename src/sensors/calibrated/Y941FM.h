#pragma once
// The pressure sensors Y941 and Y985: the pressure window that can plot the pressure
// relative to the first value of a run (zero button down before the run starts).
#include "sensors/calibrated/Y547FM.h"

class QToolButton;

class TfmY941 : public TfmY547
{
    Q_OBJECT
public:
    explicit TfmY941(QWidget *parent = nullptr);

    QToolButton *sbZero = nullptr; // " > 0 < ", stays down
    double ZeroOffset = 0;

    void StartMeasure() override;
    void StopMeasure() override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
};
