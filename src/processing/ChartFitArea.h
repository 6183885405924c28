#pragma once
// The area under a chart's point polyline inside the fit interval, by trapezoids, and the
// vertical strokes that hatch it.
#include "processing/ChartFit.h"

#include <QList>
#include <QPointF>
#include <QString>
#include <span>

// Σ (y[i-1] + y[i])·|x[i] − x[i-1]| / 2 over consecutive points in series order whose
// x both lie inside the interval (ascending or descending x alike).
double ChartArea(std::span<const double> x, std::span<const double> y, const tChartInterval &interval);

// "Площадь = " and the area with 3 significant digits.
QString ChartAreaLegend(double area);
// "Невозможно площадь под кривой..." for fewer than 2 points.
QString ChartAreaFailedMessage();

// For each counted segment n strokes (5 when n ≤ 0): the point m/n along it and the same
// x on the axis, then the segment's end and its foot.
QList<QPointF> ChartAreaHatching(std::span<const double> x, std::span<const double> y,
                                 const tChartInterval &interval, int strokes);
