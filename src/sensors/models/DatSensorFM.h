#pragma once
// The window of a sensor that streams one value, and the base of the illuminance and
// heater windows. For model R041 the "> 0 <" button makes the first value of a run its
// zero: every value is then shown as that first value minus the value.
#include "sensors/models/ModelWindow.h"

class TfmDatSensor : public TfmModelWindow
{
    Q_OBJECT
public:
    explicit TfmDatSensor(QWidget *parent = nullptr);

    QToolButton *sbZero = nullptr;
    double ZeroValue = 0;
    int ZeroRearm = 0; // 1: the next value becomes the zero

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    bool GetCurrentValue(int channel, double &value) override;
    void AddData(const std::vector<double> &values, quint8 channel) override;

protected:
    TfmDatSensor(const ModelWindowRow &row, QWidget *parent);

private:
    void createZeroButton();
};
