#pragma once
// The sensor S447 with a built-in magnet whose power (0 .. 255) the user sets.
#include "measure/CalibratedSensorFM.h"

class QPushButton;

class TfmS447 : public TfmCalibratedSensor
{
    Q_OBJECT
public:
    explicit TfmS447(QWidget *parent = nullptr);

    QPushButton *btnMagnet = nullptr; // "Магнит: 0"

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    virtual void OnMagnet(const QString &command, const QString &reply, bool &handled);
    void btnMagnetClick();
};
