#pragma once
// The rotation-frequency sensor G547: revolutions or radians per second, chosen in the
// window and confirmed by the sensor. The list and the axis caption show only what the
// sensor confirmed; an unconfirmed choice returns to the confirmed one. Every reply to a
// choice re-reads the limits and the period.
#include "sensors/models/ModelWindow.h"

class QComboBox;

class TfmG547 : public TfmModelWindow
{
    Q_OBJECT
public:
    explicit TfmG547(QWidget *parent = nullptr);

    QComboBox *cbMeasure = nullptr; // "Оброты в секунду" (N), "Радианы в секунду" (R)
    QComboBox *cbType = nullptr; // "Посторно" (S), "Повремянно" (T); hidden
    int ConfirmedMeasure = 0;    // the item the sensor last confirmed
    int ConfirmedType = 0;

    void Init() override;
    void InitExperiment(const tMySensor &sensor) override;
    void SyncStaticMarker(LineMarker *marker) override;
    void Plot0MouseUp(Qt::MouseButton button, int x, int y) override;
    virtual void OnMeasure(const QString &command, const QString &reply, bool &handled);
    virtual void OnType(const QString &command, const QString &reply, bool &handled);
    // Sends "MEASURE=N" / "MEASURE=R" for the list's item.
    void cbMeasureChange();
    void cbTypeChange();
    void bb0Click();

protected:
    void SetModelControlsEnabled(bool on) override;

private:
    void QueryLimits();
    void ShowMeasure();
};
