#pragma once
// The turbidity sensor N195 of the first generation: turbidity in FNU against time (or the
// abscissa of the point-entry modes) in block means, markers with their readout, the point
// sent to the processing table, and the sensor's set-up, in which it adapts itself to the
// ambient light. A set-up has a time budget and can be cancelled.
#include "sensors/optical/StreamPlotWindow.h"

class QAction;
class QToolButton;

class TfmN195 : public tStreamPlotWindow
{
    Q_OBJECT
public:
    explicit TfmN195(QWidget *parent = nullptr);

    QAction *acSetupSensor = nullptr; // "Настройка"
    QToolButton *bbSetup = nullptr;

    // Polls of READY=? a set-up makes at most (one a second) before it gives up.
    static constexpr int SetupPolls = 100;

    void StartMeasure() override;
    void StopMeasure() override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void GetDataAsText(QStringList &lines) override;
    bool IsReady() override;
    bool GetCurrentValue(int channel, double &value) override;
    void SyncStaticMarker(LineMarker *marker) override;
    void SyncLineMarker(LineMarker *marker) override;
    void SendPointOnSync() override;
    virtual void OnReady(const QString &command, const QString &reply, bool &handled);
    void acSetupSensorExecute();
    void Plot0MouseUp(Qt::MouseButton button, int x, int y) override;
    void bb0Click() override;

private:
    void AddMean(double mean, int n);
    // One READY=? poll; false when the sensor gave no answer the handler saw.
    bool Poll();
};
