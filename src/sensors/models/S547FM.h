#pragma once
// The position sensor S547: a carriage on a stepping motor that reports its position in
// millimetres. The window initialises the drive, steps it while a direction button is
// held, sets the zero, asks whether the drive is ready before it moves or measures, and
// hands every new position to the field-map window when one is open.
#include "sensors/models/SteppingWindow.h"

// ToolButton1 "> 0 <" zeroes, ToolButton2 "Назад" / ToolButton3 "Вперед" send "STEP=-" /
// "STEP=+" every 100 ms.
class TfmS547 : public TfmSteppingWindow
{
    Q_OBJECT
public:
    explicit TfmS547(QWidget *parent = nullptr);

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    void InitExperiment(const tMySensor &sensor) override;
    // Asks "READY=?" once; the reply is read inside the call, so no answer, a refusal or a
    // time-out of the link counts as not ready.
    bool IsReady() override;
    void SyncLineMarker(LineMarker *marker) override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void OnReply(const QString &command, const QString &reply, bool showErrors) override;
    void Plot0MouseUp(Qt::MouseButton button, int x, int y) override;
    virtual void OnStep(const QString &command, const QString &reply, bool &handled);
    virtual void OnReady(const QString &command, const QString &reply, bool &handled);

    void ToolButton1Click() override;

protected:
    void SetModelControlsEnabled(bool on) override;
    bool MayStep() override { return IsReady(); }

private:
    void StopStepping();
    QString PositionReadout(int index) const;
};
