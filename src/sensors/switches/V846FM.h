#pragma once
// The magnetic-field sensor V846 with two sub-sensors, ±80 mT and ±5 mT, chosen in the
// sensor; the range follows the sensor after every change.
#include "sensors/calibrated/CalibratedChoiceWindows.h"
#include "sensors/switches/SwitchWindowTable.h"

class TfmV846 : public TfmMagnetSensor
{
    Q_OBJECT
public:
    explicit TfmV846(QWidget *parent = nullptr);

    QComboBox *cbSensor = nullptr; // "±80 мТл", "±5 мТл"

    void Init() override;
    void InitExperiment(const tMySensor &sensor) override;
    void StartMeasure() override;
    void StopMeasure() override;
    virtual void OnSensor(const QString &command, const QString &reply, bool &handled);
    void cbSensorChange();

private:
    tSwitchControl m_sensor;
};
