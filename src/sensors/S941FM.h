#pragma once
// The two-channel oscilloscopes S941 and S981: one sweep of both channels at a time, drawn
// whole, each channel's converter range filling one screen height around its zero line.
// Every setting lives in the parameters dialog; SetupDevice tells the sensor. Also the base
// of the oscilloscope with an integration mode (S961).
#include "sensors/ScopeParamsFM.h"
#include "sensors/ScopeWindow.h"

class TfmS941 : public TfmScopeWindow
{
    Q_OBJECT
public:
    explicit TfmS941(QWidget *parent = nullptr);

    TfmS941_Params *Params = nullptr;
    int PacketSize = 1024; // samples per channel in one sweep
    int HistorySize = 0;   // samples of a sweep before the trigger
    QAction *acToolsDumbProperties = nullptr;

    void BeforeDestroy() override;
    void Init() override;
    void InitExperiment(const tMySensor &sensor) override;
    void StartMeasure() override;
    void StopMeasure() override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void GetDataAsText(QStringList &lines) override;
    void SetXRange(double min, double max) override;
    void SetYRange(double min, double max) override;
    void OnGetFreq(const QString &command, const QString &reply, bool &handled) override;
    void OnSetFreq(const QString &command, const QString &reply, bool &handled) override;
    virtual void OnGetChannelLimit(const QString &command, const QString &reply, bool &handled);

    // Applies the dialog to the traces and tells the sensor; a refused set-up throws before
    // anything is sent.
    virtual void SetupDevice();
    void UpdateXRange();
    void acToolsDumbPropertiesExecute();
    void bb0Click();
    void Plot0MouseUp(Qt::MouseButton button, int x, int y) override;

protected:
    void DrawSweep(const std::vector<double> &codes0, const std::vector<double> &codes1);
};
