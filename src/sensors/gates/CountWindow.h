#pragma once
// What the pulse-counting windows share: the two-state signal of the current period in the
// upper plot, one count per finished period in the lower one, the marker readout on the
// counts while idle, and the zoom history of the count plot.
#include "measure/BinMeasureMDIFM.h"
#include "sensors/gates/StepSeries.h"

class LineMarker;
class QLabel;
class QSplitter;
class XYLine;
class XYPlot;

class TfmCountWindow : public TfmBinMeasureMDI
{
    Q_OBJECT
public:
    QSplitter *slV = nullptr;
    XYPlot *Plot0 = nullptr; // the signal of the current period
    XYLine *Line0 = nullptr;
    XYPlot *Plot1 = nullptr; // the counts
    XYLine *Line1 = nullptr;
    LineMarker *LineMarker1 = nullptr;
    LineMarker *StaticMarker1 = nullptr;
    QLabel *lbData = nullptr;

    int Count = 0; // pulses of the current period

    void ParseData(const QByteArray &bytes) override;
    void Plot1MouseUp(Qt::MouseButton button, int x);
    void Plot1DblClick();

protected:
    // A window named `name` whose count plot shows `countCaption` against 0..maxX seconds and
    // whose signal plot first shows 0..period seconds with `signalTicks` ticks.
    TfmCountWindow(QWidget *parent, const QString &name, double maxX, int signalTicks, double period,
                   const QString &countCaption);

    // The start of a run, after the axes are set: the count plot neither zooms nor pans, the
    // signal, the counts and the pulse count begin empty, the count markers are hidden.
    void BeginCounting();
    // The end of a run: the count plot zooms and pans again.
    void EndCounting();

    StepSeries m_steps{StepSeries::Start::FirstDoubledAtZero};
};
