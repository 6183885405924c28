#pragma once
// The four-input gate sensor G348: one step plot per input, a magnet the sensor switches,
// a cooperative mode in which the sensor reports one combined state, and the signal view
// ("N" or "P") and the kind of connected gates kept in the sensor. Time differences are read
// with markers on each input's plot; the export lists the state changes of all inputs.
#include "measure/BinMeasureMDIFM.h"
#include "sensors/gates/StepSeries.h"

#include <array>

class LineMarker;
class QAction;
class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;
class XYLine;
class XYPlot;

class TfmG348 : public TfmBinMeasureMDI
{
    Q_OBJECT
public:
    static constexpr int Inputs = 4;

    explicit TfmG348(QWidget *parent = nullptr);

    std::array<XYPlot *, Inputs> Plot{};
    std::array<XYLine *, Inputs> Line{};
    std::array<LineMarker *, Inputs> LineMarker_{};
    std::array<LineMarker *, Inputs> StaticMarker{};
    std::array<QLabel *, Inputs> lbX{};
    std::array<QPushButton *, Inputs> bb{};
    QWidget *tbCharts = nullptr;
    std::array<QToolButton *, Inputs> tb{};
    QWidget *tlbCoop = nullptr;
    QToolButton *tbCooperative = nullptr; // "  C  "
    QToolButton *sbSignal = nullptr;      // "N" when down, "P" when up
    QAction *acPower = nullptr;           // "Магнит"
    QToolButton *tbPower = nullptr;
    QComboBox *cbSensorType = nullptr;
    QWidget *pnMagnet = nullptr;
    QComboBox *cbAutoPower = nullptr;

    void ParseData(const QByteArray &bytes) override;
    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    void InitExperiment(const tMySensor &sensor) override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void GetDataAsText(QStringList &lines) override;
    void SetXRange(double min, double max) override;

    virtual void OnGetSensors(const QString &command, const QString &reply, bool &handled);
    virtual void OnSetSensorType(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetSensorType(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetPower(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetAutoPower(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetCooperative(const QString &command, const QString &reply, bool &handled);
    virtual void OnSetAutoPower(const QString &command, const QString &reply, bool &handled);
    virtual void OnSetPower(const QString &command, const QString &reply, bool &handled);
    virtual void OnView(const QString &command, const QString &reply, bool &handled);
    virtual void OnSetCooperative(const QString &command, const QString &reply, bool &handled);

    // User actions.
    void acPowerExecute();
    void tb0Click(int input);
    void bbClick(int input);
    void sbSignalClick();
    void tbCooperativeClick();
    void cbSensorTypeChange();
    // A click on an input's plot at pixel x.
    void Plot0MouseUp(int input, Qt::MouseButton button, int x);
    void Plot0DblClick(int input);
    void lbX0DblClick(int input);
    // Stacks the visible plots under the control bar, input 3 at the top.
    void FormResize();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void registerReplies();
    void magnetFailed(const QString &command, const QString &reply);
    void enterCooperative();
    void leaveCooperative();
    // The height of the window's client area inside its MDI frame.
    void setClientHeight(int client);
    void setControlsEnabled(bool on);

    std::array<StepSeries, Inputs> m_steps{
        StepSeries(StepSeries::Start::FirstTwoAtZeroAndT), StepSeries(StepSeries::Start::FirstTwoAtZeroAndT),
        StepSeries(StepSeries::Start::FirstTwoAtZeroAndT), StepSeries(StepSeries::Start::FirstTwoAtZeroAndT)};
};
