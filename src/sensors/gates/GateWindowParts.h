#pragma once
// Pieces the gate and pulse-counter windows share: their plots, step lines and markers as
// the windows make them, the handling of what the stream parser reported besides samples,
// and number texts in the window's patterns.
#include "platform/plot/PlotColor.h"
#include "sensors/gates/GateStream.h"

#include <QString>

class LineMarker;
class QWidget;
class XYLine;
class XYPlot;

namespace gate
{

// A plot with the left axis from -0.1 to 1.1 with three ticks and the bottom axis "t, с".
XYPlot *MakeSignalPlot(QWidget *parent, const QString &name, int bottomTicks, double bottomMax);
// A step line of width 2 without point marks.
XYLine *MakeStepLine(XYPlot *plot, const QString &name);
// A vertical marker of width 2, hidden; the yellow one drawn over the series.
LineMarker *MakeMarker(XYPlot *plot, const QString &name, PlotColor color);
// The log lines and the unplugged notices of a parsed block, for the window of `tag`.
void ReportBlock(const GateStream::Output &block, int tag);
// A value in a number pattern with the program's decimal separator.
QString Format(const QString &pattern, double value);

} // namespace gate

class QLabel;
class QToolButton;
class TfmMeasureMDI;

namespace gate
{

// A one-letter view reply: "N" puts the signal button down, "P" up, and the letter becomes
// its caption. Answers false, changing nothing, for any other letter.
bool ShowViewReply(QToolButton *button, const QString &reply);

// A click on point `index` of `line`: the left button puts the line marker there, the right
// one the reference marker (and shows the line marker where it stands). Answers the time from
// the reference marker to the line marker.
double PlaceMarker(XYLine *line, int index, Qt::MouseButton button, LineMarker *lineMarker,
                   LineMarker *staticMarker);

// The full marker readout on a count plot while no measurement runs: the left button puts
// the line marker on the nearest point and shows its value, time and time from the
// reference marker; the right button puts the reference marker there and shows the time
// between the two. Both tell the other windows. Nothing for other buttons or an empty line.
void CountReadout(TfmMeasureMDI &window, XYLine *line, LineMarker *lineMarker, LineMarker *staticMarker,
                  QLabel *label, Qt::MouseButton button, int x);

} // namespace gate
