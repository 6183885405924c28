#pragma once
// The temperature sensor with a choice of conversion resolution (9 to 12 bits): the
// plain model window plus the resolution list, whose user choice goes to the sensor.
#include "sensors/models/ModelWindow.h"

class QComboBox;

class TfmD377 : public TfmModelWindow
{
    Q_OBJECT
public:
    explicit TfmD377(QWidget *parent = nullptr);

    QComboBox *cbMode = nullptr; // item index = resolution code 0..3

    // Puts the sensor into the 12-bit mode that the list shows at first.
    void Init() override;
    void cbModeChange();

protected:
    void SetModelControlsEnabled(bool on) override;
};
