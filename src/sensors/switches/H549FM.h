#pragma once
// The conductivity meter H549: the calibrated window with the sensor's measuring range
// (two ranges in the sensor, three display ranges).
#include "measure/CalibratedSensorFM.h"
#include "sensors/switches/SwitchWindowTable.h"

class TfmH549 : public TfmCalibratedSensor
{
    Q_OBJECT
public:
    explicit TfmH549(QWidget *parent = nullptr);

    QComboBox *cbRange = nullptr; // "0-0.2 мСм/см", "0-2 мСм/см", "0-20 мСм/см"

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    bool cbInterpolChange() override;
    virtual void OnRange(const QString &command, const QString &reply, bool &handled);
    void cbRangeChange();
    // The display range of the entry, or the stored range with no entry; nothing in raw counts.
    void ApplyRange();

private:
    tSwitchControl m_range;
};
