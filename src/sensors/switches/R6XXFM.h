#pragma once
// The voltmeters and ammeters R687, R681, R607, R601, R688, R680, R667 and R661: the
// calibrated window with the choice between direct and alternating voltage (current), which
// lives in the sensor; the range follows the sensor after every change.
#include "measure/CalibratedSensorFM.h"
#include "sensors/switches/SwitchWindowTable.h"

class TfmR6XX : public TfmCalibratedSensor
{
    Q_OBJECT
public:
    explicit TfmR6XX(QWidget *parent = nullptr);

    QComboBox *cbVoltage = nullptr; // "Постоянный ток", "Переменный ток"

    void Init() override;
    void InitExperiment(const tMySensor &sensor) override;
    void StartMeasure() override;
    void StopMeasure() override;
    virtual void OnVoltage(const QString &command, const QString &reply, bool &handled);
    void cbVoltageChange();

    // A one-character VOLTAGE reply: the entry it selects ("D" 0, "A" 1); another single
    // character throws "Invalid voltage response"; other lengths (acknowledgements) give
    // nothing.
    static std::optional<int> VoltageEntryOf(const QString &reply);

private:
    tSwitchControl m_voltage;
};
