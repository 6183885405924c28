#pragma once
// The syringe sensor G647: the calibrated window that plots the syringe volume from the
// plunger travel, (v - zero) * V / L + continuation, with the syringe's length L and volume V
// set by the user, the first value taken as zero and a run continuing the last curve.
#include "measure/CalibratedSensorFM.h"

class QPushButton;
class QToolBar;
class QToolButton;

class TfmG647 : public TfmCalibratedSensor
{
    Q_OBJECT
public:
    explicit TfmG647(QWidget *parent = nullptr);

    QToolBar *tlbConfig = nullptr;
    QToolButton *sbAdd = nullptr;  // "+ Д": add to the previous values (stays down)
    QToolButton *sbZero = nullptr; // "> 0 <": the first value is zero (stays down)
    QPushButton *btnL = nullptr;   // "L, мм = 57"
    QPushButton *btnV = nullptr;   // "V, мл = 10"

    int SyringeLength = 57;    // mm
    double SyringeVolume = 10; // ml
    double ZeroOffset = 0;
    double ContinuationOffset = 0;
    bool FirstBatch = true;

    void StartMeasure() override;
    void StopMeasure() override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void OnGetMinValue(const QString &command, const QString &reply, bool &handled) override;
    void OnGetMaxValue(const QString &command, const QString &reply, bool &handled) override;
    void btnLClick();
    void btnVClick();

private:
    void OnLimit(const QString &reply, bool minimum);
    void SetControlsEnabled(bool on);
    void AskRange();
};
