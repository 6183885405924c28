#pragma once
// The plot of the optical stream windows (turbidity, three colours): a decimal-stream window
// with one plot, the line marker and the reference marker on the points of Line0, a readout
// label, the table button in the plot's corner, the Y range from the sensor, the readiness
// state of the sensor, and the zoom history. The windows built on it add their lines and
// what the markers read.
#include "measure/DatMeasureMDIFM.h"
#include "measure/MarkedPlot.h"

class LineMarker;
class PlotAxis;
class QLabel;
class QPushButton;
class XYLine;
class XYPlot;

class tStreamPlotWindow : public TfmDatMeasureMDI
{
    Q_OBJECT
public:
    explicit tStreamPlotWindow(QWidget *parent = nullptr);

    XYPlot *Plot0 = nullptr;
    XYLine *Line0 = nullptr;
    LineMarker *LineMarker0 = nullptr;   // Tag = index of its point
    LineMarker *StaticMarker0 = nullptr; // the reference
    QLabel *lbData = nullptr;
    QPushButton *bb0 = nullptr;   // point to the processing table; shown while idle
    tMarkedPlot *Marks = nullptr; // readouts and placing of LineMarker0 and StaticMarker0

    // The sensor's limit, trimmed and with either separator; a reply that is no number
    // raises the conversion error and leaves the range.
    void OnGetMinValue(const QString &command, const QString &reply, bool &handled) override;
    void OnGetMaxValue(const QString &command, const QString &reply, bool &handled) override;

    void Plot0DblClick() { Marks->PopAxisRanges(); }
    void Plot0AxisZoom(PlotAxis *axis) { PushAxisRange(axis); }
    void lbDataDblClick() { Marks->CopyReadout(); }
    void FormResize() { Marks->PlaceButton(); }
    virtual void Plot0MouseUp(Qt::MouseButton button, int x, int y) = 0;
    virtual void bb0Click() = 0;

protected:
    void SetActionsEnabled(bool on);
};
