#pragma once
// The voltage sensor R647/R947: instantaneous or effective values, switched by one-byte
// commands ("0", "1"; "6" asks). It reads its own converter reference and drop and converts
// in the sensor, so the calibration tool bar is hidden. The X axis only ever grows.
#include "sensors/calibrated/CalibratedChoiceSensor.h"

class TfmR647 : public TfmCalibratedChoiceSensor
{
    Q_OBJECT
public:
    explicit TfmR647(QWidget *parent = nullptr);

    QComboBox *cbMode = nullptr; // "Мгновенные значения", "Действующее значение"

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    void InitExperiment(const tMySensor &sensor) override;
    void FitXAxis(XYLine *series, double x) override;
    virtual void OnSetMode(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetMode(const QString &command, const QString &reply, bool &handled);
    void cbModeChange();

private:
    void QueryLimitsAndFreq();
};
