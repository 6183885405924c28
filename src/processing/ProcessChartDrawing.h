#pragma once
// What a processing chart paints over its plot after each redraw: the legend box of the
// series that hold points, and the error bars of the points.
#include <QMap>
#include <QPair>
#include <QRect>

class QPainter;
class XYLine;
class XYPlot;

// The box of legends in a corner of the plot field: 1 top right, 2 bottom right, 3 bottom
// left, any other value top left; one row per shown series with points, in series order
// (the series' sample, then its caption). Nothing when no series counts or the box does not
// fit inside the field.
void DrawChartLegend(QPainter &painter, const XYPlot &plot, int legendPos);
// The box's place for `entries` rows of the widest text `textWidth`, as DrawChartLegend
// puts it; empty when it does not fit.
QRect ChartLegendRect(const QRect &field, int legendPos, int rowHeight, int textWidth, int entries);

// A horizontal bar of full width dx and a vertical one of full height dy through each point
// that has bars (series index -> (dx, dy)), in the points' colour.
void DrawErrorBars(QPainter &painter, const XYLine &points, const QMap<int, QPair<double, double>> &bars);
