#pragma once
// The temperature sensor D947 with a heater: the calibrated window that shows and sets the
// heater's regime (coarse: between a lower and an upper limit; fine: one held temperature)
// and its temperatures, which live in the sensor.
#include "measure/CalibratedSensorFM.h"

class QToolButton;

class TfmD947 : public TfmCalibratedSensor
{
    Q_OBJECT
public:
    explicit TfmD947(QWidget *parent = nullptr);

    QComboBox *cbHeatMode = nullptr; // "Грубо", "Точно"; none at first
    QToolButton *sbTemp = nullptr;   // "T = " and the held temperature
    QToolButton *sbLow = nullptr;    // "Tmin = " and the lower limit
    QToolButton *sbHigh = nullptr;   // "Tmax = " and the upper limit

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    virtual void OnHeatMode(const QString &command, const QString &reply, bool &handled);
    virtual void OnTempLim(const QString &command, const QString &reply, bool &handled);
    virtual void OnTempLow(const QString &command, const QString &reply, bool &handled);
    virtual void OnTempHigh(const QString &command, const QString &reply, bool &handled);
    void cbHeatModeChange();
    void sbTempClick();
    void sbLowClick();
    void sbHighClick();

private:
    enum class Setting { Held, Low, High };
    void AskTemperature(Setting setting);
    QToolButton *ButtonOf(Setting setting) const;
};
