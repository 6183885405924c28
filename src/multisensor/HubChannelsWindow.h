#pragma once
// The common part of the windows of sensors with several sub-channels on one plot (the
// hub window and the fixed-channel combined sensors): one channel record per sub-channel,
// every channel drawn as a percentage of its own range (logarithmic for illuminance), block
// averaging per channel, five ways of building the curves, the check list of shown
// channels, the readouts in the status bar and in a large-type value table, the legend, the
// markers with their readouts and the export in the channels' units.
#include "measure/CalibratedSensorFM.h"
#include "multisensor/MultiSensorInfo.h"
#include "platform/plot/PlotColor.h"

#include <vector>

class QComboBox;
class QListWidget;
class QListWidgetItem;
class QTabWidget;
class QTableWidget;
class QToolBar;

class TfmHubChannels : public TfmCalibratedSensor
{
    Q_OBJECT
public:
    explicit TfmHubChannels(QWidget *parent = nullptr);

    // Curve modes, the items of cbMode.
    enum CurveMode { ByTime = 0, ByPress = 1, TypedAbscissa = 2, OneOfOther = 3, OneOfOtherByPress = 4 };

    int CurrentChannel = 0;
    std::vector<tMultiSensorInfo> Channels;
    bool PointRequested = false;
    double Abscissa = 0;
    XYLine *AbscissaLine = nullptr;

    QComboBox *cbChannel = nullptr;
    QComboBox *cbMode = nullptr;
    QListWidget *chList = nullptr;
    QTabWidget *pcMain = nullptr;
    QWidget *tsChart = nullptr;
    QWidget *tsData = nullptr;
    QTableWidget *vleData = nullptr;
    QWidget *Panel1 = nullptr;
    QLabel *lb0 = nullptr;
    QToolBar *tlbPoints = nullptr;
    QAction *acPointsSetPoint = nullptr;
    QAction *acPointsDropPoint = nullptr;

    int Mode() const;
    double ValueToPercent(double value, int channel) const;
    double PercentToValue(double percent, int channel) const;
    // Whether a channel's percent scale is logarithmic (illuminance).
    virtual bool IsLogarithmic(int channel) const = 0;

    void StartMeasure() override;
    void StopMeasure() override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void GetDataAsText(QStringList &lines) override;
    void SyncStaticMarker(LineMarker *marker) override;
    void SyncLineMarker(LineMarker *marker) override;
    void OnGetMinValue(const QString &command, const QString &reply, bool &handled) override;
    void OnGetMaxValue(const QString &command, const QString &reply, bool &handled) override;
    void OnGetCaption(const QString &command, const QString &reply, bool &handled) override;
    void OnGetUnits(const QString &command, const QString &reply, bool &handled) override;

    void UpdateCalibrationActions();
    void ApplyChannelChecks();
    // Rebuilds cbChannel, chList and the rows of vleData from the channels and places the
    // labels in the status bar.
    void RebuildChannelControls();
    // The label text of a channel: caption[, units] (or the name) "=" value "   ".
    QString ReadoutText(int channel, double value) const;
    // Shown: the channel's line is active or is the abscissa line.
    bool Shown(int channel) const;

    void cbModeDropDown();
    void cbModeChange();
    bool ApplyMode();
    void acPointsSetPointExecute();
    void acPointsDropPointExecute();
    void Plot0MouseUp(Qt::MouseButton button, int x, int y);
    // The readouts of a click: vertical markers at point `index` of the first shown line
    // (left button: line marker, else the reference marker), horizontal markers at the
    // percentage y0.
    void VerticalReadout(int index, bool lineMarker, bool broadcast);
    void HorizontalReadout(Qt::MouseButton button, double y0);

protected:
    // The channel's line, a copy of Line0 in `color` with its label copied from lb0.
    void MakeChannelVisuals(int channel, PlotColor color);
    void SetChannelColor(int channel, PlotColor color);
    // The readouts of the last pass: labels, value table cells, label places.
    void RefreshReadouts();
    void ArrangeLabels();
    // The entry of cbChannel for a channel; empty: no entry.
    virtual QString ChannelEntry(int channel) const;
    void SelectCombo(QComboBox *box, int index);
    // Position of a channel in cbChannel, which lists only the channels with an entry.
    int ComboPosition(int channel) const;
    // Channels [first, last) that exist, for groups that may run past the vector.
    int ChannelEnd(int first, int width) const;

private:
    void PlacePoint(int channel, double y, int blockLength);
    void ClearCurves();
    QString Fx(double value) const;
    bool Live(int channel) const;
    void EndOfPassPoint();

    int m_previousChannel = -1;     // channel of the previous block: a lower one starts a pass
    bool m_blockSincePass = false;  // a block arrived since the last readout refresh
    std::vector<bool> m_delivering; // channels that delivered a block since the start
    int m_modeTag = 0;
    int m_chListTag = 0;
};
