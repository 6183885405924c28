#pragma once
// The heater W741: the single-value window with the heater's controls. Power and
// experiment time live in the sensor and show on their buttons; a forced stop works also
// while measuring, and a forced cooling while idle. The horizontal markers are offered.
#include "sensors/common/BoundedEntry.h"
#include "sensors/models/DatSensorFM.h"

class QPushButton;

class TfmW741 : public TfmDatSensor
{
    Q_OBJECT
public:
    explicit TfmW741(QWidget *parent = nullptr);

    QPushButton *btnPower = nullptr;  // "Мощность : " and the power
    QPushButton *btnTime = nullptr;   // "Время эксперимента : " and the time
    QPushButton *bbStop = nullptr;    // forced stop
    QPushButton *bbCooling = nullptr; // forced cooling

    static BoundedEntry PowerEntry(); // 1..100
    static BoundedEntry TimeEntry();  // 1..30 s

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    void OnReply(const QString &command, const QString &reply, bool showErrors) override;
    void Plot0MouseUp(Qt::MouseButton button, int x, int y) override;
    virtual void OnGetPower(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetTime(const QString &command, const QString &reply, bool &handled);

    void btnPowerClick();
    void btnTimeClick();
    // Sends "STOP" at once, also while measuring; a refused or failed stop is shown and
    // written to the program log.
    void bbStopClick();
    void bbCoolingClick();

private:
    void AskAndSend(QPushButton *button, const QString &caption, const BoundedEntry &entry,
                    const QString &command);
    void HorizontalReadout(Qt::MouseButton button, int y);
    bool m_stopAnswered = false;
};
