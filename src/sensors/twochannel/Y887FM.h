#pragma once
// The pressure-and-pulsation window (Y887): absolute pressure on channel 0 and pressure
// pulsations on channel 1, paired block by block like the other two-channel windows but
// shown only against time, in two plots that share their time axis. A double click on the
// status line switches a pulsation curve derived from the absolute pressure on and off.
#include "sensors/twochannel/TwoChannelWindow.h"

class QToolButton;

class TfmY887 : public TfmTwoChannel
{
    Q_OBJECT
public:
    explicit TfmY887(QWidget *parent = nullptr);

    double PulseMin = 0; // value range of the pulsation channel
    double PulseMax = 0;
    QToolButton *sbMarker = nullptr; // down: clicks on the pulsation plot set horizontal markers
    XYLine *LineC = nullptr;         // derived pulsation curve, on PlotX
    LineMarker *hStaticMarkerX = nullptr;
    LineMarker *hLineMarkerX = nullptr;

    void StartMeasure() override;
    void StopMeasure() override;
    void InitExperiment(const tMySensor &sensor) override;
    void AddData(const std::vector<double> &values, quint8 channel) override;
    void SetXRange(double min, double max) override;
    // The pressure range: stored and shown on the pressure plot (limits of the pulsation
    // channel go to the pulsation plot through the limit replies).
    void SetYRange(double min, double max) override;

    void PlotMouseUp(XYPlot *plot, Qt::MouseButton button, int x, int y) override;
    void PlotDblClick(XYPlot *plot) override;
    void PlotAxisZoom(XYPlot *plot, PlotAxis *axis) override;
    // The point button stays hidden: the window has no point to send.
    void bbClick() override {}
    // Switches the derived curve; while it is on it is computed anew from LineF.
    void stbDataDblClick();

    // The derived pulsation curve of a pressure line: for each whole block of 20 points,
    // at the time of its point 10, that point's pressure minus the block's mean.
    static void DerivedCurve(const XYLine &pressure, XYLine &curve);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Limits of the pulsation channel go to the pulsation plot, not to the X quantity.
    void OnLimit(const QString &reply, bool &handled, bool isMax) override;

private:
    void mirrorTimeAxis(XYPlot *from, XYPlot *to);
    void showMarkers(int i, bool line);

    bool m_running = false;
    bool m_mirroring = false;
};
