#pragma once
// The two-channel oscilloscopes S941 and S981: one sweep of both channels at a time, drawn
// whole, each channel's converter range filling one screen height around its zero line.
// Every setting lives in the parameters dialog; SetupDevice tells the sensor. Also the base
// of the oscilloscope with an integration mode (S961).
#include "sensors/scopes/ScopeParamsFM.h"
#include "sensors/scopes/SweepScopeWindow.h"

class TfmS941 : public TfmSweepScope
{
    Q_OBJECT
public:
    explicit TfmS941(QWidget *parent = nullptr);

    TfmS941_Params *Params = nullptr;
    QAction *acToolsDumbProperties = nullptr;

    void BeforeDestroy() override;
    void Init() override;
    void InitExperiment(const tMySensor &sensor) override;
    void StartMeasure() override;
    void StopMeasure() override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void GetDataAsText(QStringList &lines) override;
    void OnSetFreq(const QString &command, const QString &reply, bool &handled) override;
    virtual void OnGetChannelLimit(const QString &command, const QString &reply, bool &handled);

    void SetupDevice() override;
    void bb0Click() override;
    void Plot0MouseUp(Qt::MouseButton button, int x, int y) override;

protected:
    TfmScopeParams &ScopeParams() const override;
    int ZeroItem(double height) const override;
    double ChannelValue(int channel, double height) const override;
    QString ChannelCaption(int channel) const override;
    void DrawSweep(const std::vector<double> &codes0, const std::vector<double> &codes1);
};
