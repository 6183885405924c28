#pragma once
// The pH sensor H347: the solution temperature the user types for the sensor's temperature
// compensation ("EXT_TEMP="), 20 °C in every new window, and an axis caption without units.
#include "measure/CalibratedSensorFM.h"
#include "sensors/calibrated/TypedTemperature.h"

class QToolButton;

class TfmH347 : public TfmCalibratedSensor
{
    Q_OBJECT
public:
    explicit TfmH347(QWidget *parent = nullptr);

    QToolButton *sbTemp = nullptr; // "T раствора,°C=" and the sensor's solution temperature

    static TypedTemperature SolutionTemperature();

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    void OnGetUnits(const QString &command, const QString &reply, bool &handled) override;
    virtual void OnGetExtTemp(const QString &command, const QString &reply, bool &handled);
    void sbTempClick();
};
