#pragma once
// The weather-station window of S147: six sub-channels (temperature, humidity, pressure, wind
// speed, wind direction, precipitation), each on a plot of its own against time, with the
// range, caption and units the sensor reports per sub-channel, and a text log of all six
// series written while measuring.
#include "measure/DatCMeasureMDIFM.h"
#include "measure/PointPlacement.h"
#include "sensors/common/BlockAverager.h"
#include "sensors/twochannel/WeatherLog.h"

#include <array>

class LineMarker;
class QComboBox;
class QFileDialog;
class QLineEdit;
class QToolButton;
class XYLine;
class XYPlot;

class TfmS147 : public TfmDatCMeasureMDI
{
    Q_OBJECT
public:
    explicit TfmS147(QWidget *parent = nullptr);

    static constexpr int SubChannels = 6;

    struct SensorInfo {
        XYPlot *plot = nullptr;
        XYLine *line = nullptr;
        LineMarker *lineMarker = nullptr; // Tag follows the index of the line's last point
        LineMarker *staticMarker = nullptr;
        double maximum = 1;
        double minimum = 0;
        QString caption = QStringLiteral("Значение");
        QString units;
        BlockAverager averager; // the running block's sum and missing samples
    };

    quint8 Channel = 0; // sub-channel selected last, 0 to 5
    std::array<SensorInfo, SubChannels> Sensors;

    QComboBox *cbChannel = nullptr;
    QWidget *pnFile = nullptr;
    QLineEdit *lbeFile = nullptr; // log file; empty: no log
    QToolButton *sbFile = nullptr;
    QFileDialog *sd = nullptr;

    const WeatherLog &Log() const { return m_log; }

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    // Block means of one sub-channel, placed by the main window's measurement mode.
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void GetDataAsText(QStringList &lines) override;
    void OnGetMinValue(const QString &command, const QString &reply, bool &handled) override;
    void OnGetMaxValue(const QString &command, const QString &reply, bool &handled) override;
    void OnGetCaption(const QString &command, const QString &reply, bool &handled) override;
    void OnGetUnits(const QString &command, const QString &reply, bool &handled) override;
    void SetYRange(double min, double max) override;
    virtual void OnSetChannel(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetChannel(const QString &command, const QString &reply, bool &handled);

    // Sends the chosen conversion and reads every sub-channel's names and limits again.
    void cbInterpolChangeAll();
    // Selects the sub-channel chosen in cbChannel, then edits its calibration table.
    void acCalibrateTableExecuteChosen();
    // Chooses the log file; an existing file is replaced only when the user agrees.
    void sbFileClick();

private:
    void queryAll();
    void takeChannel(const QString &text, bool &handled);
    QString header() const;
    QString row(int index) const;
    void writeLogRows();
    void reportLogFailure();

    WeatherLog m_log;
    SharedStoredPoint m_stored{SubChannels}; // a point the user stores reaches all six lines
    QString m_agreedFile; // chosen in the dialog with replacing agreed, not yet used by a run
};
