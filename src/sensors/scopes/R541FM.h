#pragma once
// The voltage oscilloscopes F341, F541 and R541 (two inputs) and F547 and R547 (one input):
// sweeps of 12-bit codes in one of five input ranges per channel, drawn on a 0..4095 plot
// around the channels' zero lines or shown as the mean voltage of each sweep, read off and
// exported in volts. The user dialog holds every setting sent; the raw dialog holds what
// the sensor reports.
#include "sensors/scopes/F341_ParamsFM.h"
#include "sensors/scopes/ScopeParamsFM.h"
#include "sensors/scopes/SweepScopeWindow.h"

class QComboBox;
class QLineEdit;
class QRadioButton;
class TfmProcess;

// What the models of the family differ in.
struct R541Model {
    const char *code;
    int channels;
};
// The row of a model code; the two-input row for a code not listed.
const R541Model &R541ModelOf(const QString &code);

class TfmR541 : public TfmSweepScope
{
    Q_OBJECT
public:
    explicit TfmR541(QWidget *parent = nullptr);

    TfmR541_Params *Params = nullptr;
    TfmF341_Params *RawParams = nullptr;

    QPushButton *bb1 = nullptr, *bb2 = nullptr;     // point of channel 1, channel 2
    QLineEdit *lbeCh0 = nullptr, *lbeCh1 = nullptr; // the digital indicator
    QComboBox *cbView = nullptr; // "Осциллограмма", "Цифровой индикатор"
    QRadioButton *chTime = nullptr, *chChannel0 = nullptr, *chChannel1 = nullptr; // what bb0 sends
    QAction *acToolsDumbProperties = nullptr;
    QAction *acProperties = nullptr; // hidden: the raw dialog is never shown

    const R541Model &Model() const { return R541ModelOf(ModelCode); }

    void BeforeDestroy() override;
    void Init() override;
    void InitExperiment(const tMySensor &sensor) override;
    void SaveExperiment(IniFile &ini, const QString &section) override;
    void StartMeasure() override;
    void StopMeasure() override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void GetDataAsText(QStringList &lines) override;
    void FormResize() override;

    void SetupDevice() override;
    void cbViewChange();

    // Readouts and export (R541FMReadouts.cpp).
    void Plot0MouseUp(Qt::MouseButton button, int x, int y) override;
    // Point transfers (R541FMTransfer.cpp): bb0 sends what the radio buttons choose, by the
    // window's own rule; bb1 and bb2 send a channel's point through the framework's rule.
    void bb0Click() override;
    void bb1Click() { ChannelPoint(1); }
    void bb2Click() { ChannelPoint(2); }
    // Volts of a plot height on channel 1 or 2.
    double Volts(int channel, double height) const;

protected:
    TfmScopeParams &ScopeParams() const override;
    int ZeroItem(double height) const override;
    double ChannelValue(int channel, double height) const override { return Volts(channel, height); }
    QString ChannelCaption(int channel) const override;
    void ChannelPoint(int channel);
    // bb0's transfers into the processing window's table.
    void ChannelTransfer(TfmProcess &process, int channel);
    void TimeTransfer(TfmProcess &process);
    // The time of a sweep's abscissa: from the reference marker when it is shown, else from
    // the trigger.
    double TimeFromReference(double x) const;
    void DrawSweep(std::vector<double> &codes0, std::vector<double> &codes1);
    void ShowIndicator(const std::vector<double> &codes, int channel);

private:
    void registerReplies();
    void OnChannels(const QString &command, const QString &reply, bool &handled);
    void OnGetStartLevel(const QString &command, const QString &reply, bool &handled);
};
