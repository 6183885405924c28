#pragma once
// Turns a series' points into the polylines to draw, in pixels: points that fall into the
// same pixel column of a series sorted by x are thinned to the first, lowest, highest and
// last of them (the picture stays the same, the work grows with the width, not the count),
// points far outside the field are clipped, and a non-finite value breaks the line.
#include "platform/plot/AxisRules.h"

#include <QPolygonF>
#include <QRectF>
#include <QVector>

#include <vector>

struct PixelMapping {
    AxisRange X;
    double XPixelAtMin = 0;
    double XPixelAtMax = 0;
    AxisRange Y;
    double YPixelAtMin = 0;
    double YPixelAtMax = 0;
    QPointF ToPixel(double x, double y) const;
};

QVector<QPolygonF> LinePolylines(const std::vector<double> &x, const std::vector<double> &y, bool sortedByX,
                                 const PixelMapping &mapping, const QRectF &field);

// Index range [first, last) of the points of a sorted series that can show in the x range,
// with one neighbour on each side so that lines leaving the field are drawn.
void VisibleRange(const std::vector<double> &x, AxisRange xRange, size_t &first, size_t &last);
