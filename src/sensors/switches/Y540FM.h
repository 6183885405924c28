#pragma once
// The pressure sensor Y540: the generic window with a display range of 200 or 500 kPa.
#include "sensors/calibrated/UnknownFM.h"
#include "sensors/switches/SwitchWindowTable.h"

class TfmY540 : public TfmUnknown
{
    Q_OBJECT
public:
    explicit TfmY540(QWidget *parent = nullptr);

    QComboBox *cbRange = nullptr; // "0..200 кПа", "0..500 кПа"

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    bool cbInterpolChange() override;
    // The display range of the entry; nothing in raw counts. Nothing goes to the sensor.
    void cbRangeChange();

private:
    tSwitchControl m_range;
};
