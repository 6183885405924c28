#pragma once
// The temperature sensors D147 and D149: three measuring scopes, and the room temperature
// the user types for the sensor's cold-junction compensation ("EXT_TEMP=").
#include "sensors/calibrated/D141FM.h"
#include "sensors/calibrated/TypedTemperature.h"

class QComboBox;
class QToolButton;

class TfmD147 : public TfmD141
{
    Q_OBJECT
public:
    explicit TfmD147(QWidget *parent = nullptr);

    QToolButton *sbTemp = nullptr; // "To=" and the sensor's room temperature
    QComboBox *cbScope = nullptr;  // "до 100 °C", "до 400 °C", "до 1000 °C"

    static TypedTemperature RoomTemperature();

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    virtual void OnScope(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetExtTemp(const QString &command, const QString &reply, bool &handled);
    void cbScopeChange();
    void sbTempClick();
};
