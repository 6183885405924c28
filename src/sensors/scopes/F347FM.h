#pragma once
// The voltage oscilloscope F347: packets of a fixed number of samples (the sensor sends
// volts) at a period from the sweep, in one of eight ranges, free-running or triggered;
// each complete packet is drawn as one trace. Its parameters dialog lives with the window;
// its configurator of the sensor's zero, range limits and converter values is made each
// time it opens.
#include "sensors/scopes/F347CorrectorFM.h"
#include "sensors/scopes/F347_ParamsFM.h"
#include "sensors/scopes/ScopeWindow.h"

class QComboBox;

class TfmF347 : public TfmScopeWindow
{
    Q_OBJECT
public:
    explicit TfmF347(QWidget *parent = nullptr);

    TfmF347_Params *Params = nullptr;
    TfmF347Corrector *Corrector = nullptr; // while the configurator is open
    QComboBox *cbScope = nullptr;          // the sensor's ranges; always disabled
    QAction *acSetParams = nullptr;
    QAction *acSetCorrector = nullptr;
    // Samples per packet minus one, as the sensor last reported a listed count.
    int SampleCount = 100;

    void BeforeDestroy() override;
    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void GetDataAsText(QStringList &lines) override;
    void OnGetFreq(const QString &command, const QString &reply, bool &handled) override;
    void OnGetParam(const QString &command, const QString &reply, bool &handled) override;

    void UpdateXRange();
    void RefreshScopeList();
    void acSetParamsExecute();
    void acSetCorrectorExecute();
    void acToolsFreqExecute();
    void bb0Click() override;
    void Plot0MouseUp(Qt::MouseButton button, int x, int y) override;

    // The seventeen keys of the configurator, in order.
    static QStringList CorrectorKeys();

private:
    void registerReplies();
};
