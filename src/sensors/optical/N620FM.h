#pragma once
// The optical sensors with a choice of light source: N620 measures the optical density at
// one of three LED wavelengths, N623 the transmission at one of three LED colours. The LED
// lives in the sensor (LED_SELECT).
#include "sensors/optical/N62XFM.h"

class QComboBox;

class TfmN620 : public TfmN62X
{
    Q_OBJECT
public:
    explicit TfmN620(QWidget *parent = nullptr);

    QComboBox *cbLedType = nullptr; // "475 нм", "525 нм", "590 нм"

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    virtual void OnLedSelect(const QString &command, const QString &reply, bool &handled);
    void cbLedTypeChange();
};

class TfmN623 : public TfmN620
{
    Q_OBJECT
public:
    explicit TfmN623(QWidget *parent = nullptr);
};
