#pragma once
// The pressure sensors Y547, Y647 and Y347: the generic window with a second line for the
// windows built on it, a legend box, and for Y347 a choice between its two ranges, which
// are the sensor's two calibration tables.
#include "sensors/calibrated/UnknownFM.h"

class QComboBox;

class TfmY547 : public TfmUnknown
{
    Q_OBJECT
public:
    explicit TfmY547(QWidget *parent = nullptr);

    XYLine *Line1 = nullptr;      // drawn into by derived windows; cleared at every start
    QComboBox *cbRange = nullptr; // "0..200 кПа" (base table), "0..20 кПа" (user table)

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    void cbRangeChange();
    // The sensor's base or user table, then its limits; the range list follows.
    void acTableBaseExecute() override;
    void acTableUserExecute() override;
};
