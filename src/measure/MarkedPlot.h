#pragma once
// The plot of a measurement window whose markers sit on the points of one line: the line
// marker (Tag = index of its point), the reference marker, the readout label and the table
// button in the plot's corner. It writes what the markers read, places them on points, sets
// the X page of a new run, follows new points, keeps the button in the corner, copies the
// readout on a double click and keeps the plot's zoom history. The window owns the widgets;
// this piece only works on them; the plot's axes show the window's X and Y range.
#include "platform/plot/LineMarker.h"

#include <QObject>
#include <QString>
#include <vector>

class QLabel;
class QPushButton;
class QWidget;
class TfmDatMeasureMDI;
class XYLine;
class XYPlot;

// The plot "Plot0" of a measurement window: zoomed with Alt held, eleven ticks and labels
// "###0.##" on the bottom and left axes, with or without their grid.
XYPlot *NewMeasurePlot(QWidget *window, bool grid);
// The line "Line0" of such a plot: red, two pixels wide.
XYLine *NewMeasureLine(XYPlot *plot);
// The button ">>" that sends the marked point to the processing table, "bb0", in the plot.
QPushButton *NewTableButton(XYPlot *plot);

// A hidden marker with a pen two pixels wide, as the measurement plots draw them.
LineMarker *NewPlotMarker(XYPlot *plot, const QString &name, LineMarker::Orientation orientation,
                          PlotColor color);
// The vertical markers of the points of Line0: "LineMarker0" (yellow, drawn over the lines)
// and the reference "StaticMarker0" (lime).
void NewPointMarkers(XYPlot *plot, LineMarker *&lineMarker, LineMarker *&staticMarker);
// The hidden readout label "lbData" of a control bar.
QLabel *NewReadoutLabel(QWidget *bar);

// The points an export lists, in order: the chosen ones still on the line when any are
// chosen, else those from the reference marker (or the first point) to the line marker (or
// the last point), whichever of the two comes first.
std::vector<int> ExportedPoints(const std::vector<int> &chosen, int count, const LineMarker *lineMarker,
                                const LineMarker *staticMarker);

class tMarkedPlot : public QObject
{
public:
    struct Parts {
        XYPlot *plot;
        XYLine *line;
        LineMarker *lineMarker;
        LineMarker *staticMarker;
        QLabel *label;
        QPushButton *button;
    };
    // Made after the widgets, as a child of the window.
    tMarkedPlot(TfmDatMeasureMDI &window, const Parts &parts);

    QString LeftCaption() const;
    QString BottomCaption() const;
    QString Fx(double value) const; // in the window's FormatX
    QString Fy(double value) const; // in the window's FormatY
    // "<left caption> = y".
    QString YText(double y) const;
    // "<bottom caption> = x", a new line and "d<bottom caption> = dx".
    QString XText(double x, double dx) const;

    // The readout of a point: its y, its x and the distance from the reference marker; the
    // status line shows the y.
    void ShowLineReadout(int index);
    // The line marker or the reference marker on a point, with its readout.
    void PlaceLineMarker(int index);
    void PlaceStaticMarker(int index);
    // A click at a point: the left button places the line marker, the right one the
    // reference; the other windows are told.
    void Click(Qt::MouseButton button, int index);
    // A marker moved in another window, on the nearest point; nothing without points.
    void SyncLineMarker(const LineMarker *marker);
    void SyncStaticMarker(const LineMarker *marker);
    // The reference hidden and back at 0.
    void ResetStaticMarker();

    // One mean as the measurement mode places it: at timeX in the time modes, at the
    // abscissa the user takes in the point-entry modes.
    void AddMean(double mean, double timeX);
    // The X range of a new run: the page that holds the last point while the curve goes
    // on, else the window's range (the line cleared unless it goes on); the window's Y range.
    void StartPage();
    // After new points from index `before` on: each goes to the processing table once while
    // the automatic transfer is on, the line marker's Tag is the last point, the axes follow.
    void FollowNewPoints(int before);

    // The zoom history of every axis one step back.
    void PopAxisRanges();
    // The readout to the clipboard.
    void CopyReadout();
    // The table button to the top right corner of the plot.
    void PlaceButton();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TfmDatMeasureMDI &m_window;
    Parts m_parts;
};
