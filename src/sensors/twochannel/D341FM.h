#pragma once
// The windows of the two-sub-channel sensors D341 and R629: both sub-channels as two lines on
// one time plot, paired block by block, with their difference in the readouts. The one left
// axis spans the ranges of both sub-channels. R629 adds the direct or alternating voltage that
// the sensor keeps per sub-channel.
#include "measure/DatCMeasureMDIFM.h"
#include "sensors/twochannel/ChannelPairing.h"
#include "sensors/twochannel/SubChannelQueries.h"

class LineMarker;
class PlotAxis;
class QComboBox;
class QLabel;
class QPushButton;
class XYLine;
class XYPlot;

class TfmD341 : public TfmDatCMeasureMDI
{
    Q_OBJECT
public:
    explicit TfmD341(QWidget *parent = nullptr);

    quint8 Channel = 0; // sub-channel selected last: 0 or 1
    double Min1 = 0;    // limits of sub-channel 1; those of sub-channel 0 are MinY, MaxY
    double Max1 = 0;
    bool MinKnown[2] = {false, false};
    bool MaxKnown[2] = {false, false};

    QComboBox *cbChannel = nullptr;
    XYPlot *Plot0 = nullptr;
    XYLine *Line0 = nullptr;
    XYLine *Line1 = nullptr;
    LineMarker *StaticMarker0 = nullptr;
    LineMarker *LineMarker0 = nullptr;
    QLabel *lbData = nullptr;
    QPushButton *bb0 = nullptr;
    QPushButton *bb1 = nullptr;

    const ChannelPairing &Pairing() const { return m_pairing; }

    void Init() override;
    void StartMeasure() override;
    void StopMeasure() override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void GetDataAsText(QStringList &lines) override;
    void SetXRange(double min, double max) override;
    void SetYRange(double min, double max) override;
    void OnGetMinValue(const QString &command, const QString &reply, bool &handled) override;
    void OnGetMaxValue(const QString &command, const QString &reply, bool &handled) override;
    void OnMode(const QString &command, const QString &reply, bool &handled) override;
    virtual void OnSetChannel(const QString &command, const QString &reply, bool &handled);
    virtual void OnGetChannel(const QString &command, const QString &reply, bool &handled);

    void cbChannelChange();
    // A click at plot pixel (x, y) while no measurement runs: the left button moves the line
    // marker, the right one the reference marker, to the nearest pair; both sub-channels,
    // their difference and the time between the markers are read out.
    void PlotMouseUp(Qt::MouseButton button, int x, int y);
    void PlotDblClick();
    void PlotAxisZoom(PlotAxis *axis);
    void bb0Click();
    void bb1Click();
    // Keeps the point buttons at the plot's top right corner.
    void FormResize();

protected:
    // The queries after each sub-channel's "TABLE=?" (Init and a channel change).
    virtual void SendChannelExtras() {}
    // Controls of the model that are locked while measuring.
    virtual void SetModelControlsEnabled(bool on);
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void takeChannel(const QString &text, bool &handled);
    void onLimit(const QString &reply, bool &handled, bool isMax);
    QString leftCaption() const;
    void readout(int index);

    SubChannelQueries m_queries;
    ChannelPairing m_pairing;
};

class TfmR629 : public TfmD341
{
    Q_OBJECT
public:
    explicit TfmR629(QWidget *parent = nullptr);

    QComboBox *cbVoltage = nullptr; // "Постоянный ток", "Переменный ток"

    // Item 0 sends "VOLTAGE=D", item 1 "VOLTAGE=A".
    void cbVoltageChange();
    // Replies of "VOLTAGE=?" and of both settings: the letter selects the item, then the
    // selected sub-channel's limits are read again.
    virtual void OnGetVoltage(const QString &command, const QString &reply, bool &handled);

protected:
    void SendChannelExtras() override;
    void SetModelControlsEnabled(bool on) override;
};
