#pragma once
// The optical-density sensors N627, N621, N629, N628 (and N195 of the newer generation):
// the calibrated window that asks a sensor dated 28.09.2018 or later whether it is ready
// before every start, and whose set-up button asks the main window to tune the sensor.
#include "measure/CalibratedSensorFM.h"

class QPushButton;

class TfmN62X : public TfmCalibratedSensor
{
    Q_OBJECT
public:
    explicit TfmN62X(QWidget *parent = nullptr);

    QPushButton *bbSetup = nullptr; // "&Настройка"

    void Init() override;
    bool IsReady() override;
    void StartMeasure() override;
    void StopMeasure() override;
    virtual void OnReady(const QString &command, const QString &reply, bool &handled);
    void bbSetupClick();
};

// The tuning budget the set-up button hands the main window, in seconds.
inline constexpr int OpticalTuningSeconds = 300;
