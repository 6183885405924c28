#pragma once
// The voltmeter R695: direct or alternating voltage like the other voltmeters, and a
// display range up to 2, 5, 10 or 15 V (from 0 for alternating voltage). The sensor converts
// by its own table, linearly.
#include "measure/CalibratedSensorFM.h"
#include "sensors/switches/SwitchWindowTable.h"

class TfmR695 : public TfmCalibratedSensor
{
    Q_OBJECT
public:
    explicit TfmR695(QWidget *parent = nullptr);

    QComboBox *cbVoltage = nullptr; // "Постоянный ток", "Переменный ток"
    QComboBox *cbRange = nullptr;   // "До 2 В" .. "До 15 В"

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    bool cbInterpolChange() override;
    virtual void OnVoltage(const QString &command, const QString &reply, bool &handled);
    void cbVoltageChange();
    void cbRangeChange();
    // The range of cbRange, from 0 for alternating voltage; nothing in raw counts.
    void ApplyRange();

private:
    tSwitchControl m_voltage;
    tSwitchControl m_range;
};
