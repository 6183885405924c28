#pragma once
// The base of the ion-selective electrode windows. Each electrode channel of the sensor
// outputs one quantity chosen by the window ("SENSORn=") and converts it through a base or
// a user calibration table the sensor keeps ("TABLEn="); the window reads the channel's
// range, caption and units back from the sensor. Per channel the window has a tool bar
// (quantity box, base and user table buttons) and a plot of block means against time or
// the abscissa of the main window's point-entry modes. A sensor table is rewritten in the
// table editor: the table is opened, read whole, edited, checked whole and only then
// cleared and written, and closed on every way out.
#include "measure/CalibrateFM.h"
#include "measure/DatMeasureMDIFM.h"

#include <array>
#include <memory>
#include <optional>

class LineMarker;
class QComboBox;
class QLabel;
class QPushButton;
class QSplitter;
class QTimer;
class QToolBar;
class QToolButton;
class XYLine;
class XYPlot;
class tSensorTableEditing;

class TfmIonSelective : public TfmDatMeasureMDI, public tCalibrationWriter
{
    Q_OBJECT
public:
    // channels: 1 or 2 electrode channels (protocol channel index 0 and 1).
    TfmIonSelective(int channels, QWidget *parent = nullptr);
    ~TfmIonSelective() override;

    // One electrode channel: its controls, its plot and the state the sensor reports.
    struct Channel {
        QToolBar *tlbChannel = nullptr;
        QLabel *lbChannel = nullptr; // two-channel windows only
        QComboBox *cbCh = nullptr;
        QToolButton *tbBase = nullptr;
        QToolButton *tbUser = nullptr;
        XYPlot *Plot = nullptr;
        XYLine *Line = nullptr;
        LineMarker *Marker = nullptr; // yellow line marker; Tag = index of its point
        LineMarker *Static = nullptr; // lime reference marker
        double Min = 0;               // channel 0 keeps its range in the base's MinY/MaxY
        double Max = 1;
        QString Caption; // channel 0 keeps its caption and units in the base's fields
        QString Units;
        double Sum = 0; // the averaging block of this channel
        int Countdown = 1;
    };

    int ChannelCount() const { return int(m_channels.size()); }
    Channel &Ch(int n) { return m_channels[size_t(n)]; }
    const Channel &Ch(int n) const { return m_channels[size_t(n)]; }

    QAction *acToolsCalibrate = nullptr;
    QLabel *lbData = nullptr;
    QPushButton *bb0 = nullptr;
    QSplitter *Splitter = nullptr;  // two-channel windows only
    QTimer *tmCalibrate = nullptr;  // 250 ms: the live reading for the editor
    TfmCalibrate *Editor = nullptr; // while a sensor table is edited

    // --- Channel state; channel 0's lives in the base's fields -------------------------
    double ChannelMin(int n) const;
    double ChannelMax(int n) const;
    void SetChannelRange(int n, double min, double max);
    QString ChannelCaption(int n) const;
    QString ChannelUnits(int n) const;
    void SetChannelCaption(int n, const QString &caption);
    void SetChannelUnits(int n, const QString &units);
    // The channel plot's left-axis caption: caption, then ", " and units when there are any.
    void ApplyChannelCaption(int n);

    // --- Replies of the table editor ------------------------------------------------------
    void OnGetMinValue(const QString &command, const QString &reply, bool &handled) override;
    void OnGetMaxValue(const QString &command, const QString &reply, bool &handled) override;
    virtual void OnGetLength(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetRaw(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetPoint(const QString &command, const QString &reply, bool &handled);
    void OnReply(const QString &command, const QString &reply, bool showErrors) override;

    void StartMeasure() override;
    void StopMeasure() override;
    bool GetCurrentValue(int channel, double &value) override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void SetXRange(double min, double max) override;
    void SetYRange(double min, double max) override;
    bool WriteEditedTable(TfmCalibrate &editor) override;

    // A click at plot pixel (x, y) of channel n's plot; only while idle.
    virtual void PlotMouseUp(int n, Qt::MouseButton button, int x);
    void PlotDblClick(int n);
    void bb0Click();
    void FormResize();
    void tmCalibrateTimer();

protected:
    // --- What the members differ in -----------------------------------------------------
    virtual void QuantityChanged(int n) = 0;
    virtual void TableClicked(int n, QChar letter) = 0;
    // A sample as the channel shows it.
    virtual double ConvertSample(int, double v) const { return v; }
    // The status line after a block that left points in the lines.
    virtual void ShowStatus() = 0;
    // The readout of a left click at point `index` of channel n.
    virtual void ShowLineReadout(int n, int index) = 0;

    // "B" or "U" presses the channel's table button; another single character warns. A
    // reply of another length is not taken (false).
    bool TakeTableReply(int n, const QString &reply);
    // A one-character "SENSORn=?" reply as the channel's quantity index; others are ignored.
    void TakeSensorReply(int n, const QString &reply);
    // Every action, the quantity boxes and table buttons on or off.
    void SetControlsEnabled(bool on);
    QString Fx(double value) const;
    QString Fy(double value) const;
    QString XCaption() const;
    // Sends "MIN_VALUEn=?" and "MAX_VALUEn=?".
    void AskChannelRange(int n);

    // Opens a sensor table with `openCommand`, reads it into the editor, lets the user
    // edit it and write it, and closes it again on every way out (also when the read fails
    // or the user cancels). Returns whether a table was written.
    bool EditSensorTable(const QString &openCommand, QChar letter);
    // The range of the table last written, to become the calibrated channel's range.
    virtual void TableRangeWritten(double min, double max) = 0;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildChannel(int n);
    void placePoint(int n, double mean, int blockSize);
    void fitChannelY(int n, double y);

    std::vector<Channel> m_channels;
    std::unique_ptr<tSensorTableEditing> m_table; // the sensor-table protocol of the editor
    bool m_written = false;
};
