#pragma once
// Drawing and region helpers shared by the marks. Boxes are given as (left, top, right,
// bottom) with the right and bottom edges outside the box.
#include <QColor>
#include <QRegion>
#include <QString>

class QPainter;
class tPoint;

// A value of a result list, formatted "0.0###" with the program's decimal separator.
QString FormatMarkValue(double value);

// Sets a solid 1-pixel pen of the colour and no fill.
void UsePen(QPainter &canvas, const QColor &colour);
// The outline of the ellipse inscribed in the box.
void DrawEllipseBox(QPainter &canvas, int left, int top, int right, int bottom);
// The region of the ellipse inscribed in the box (an empty box gives an empty region).
QRegion EllipseRegion(int left, int top, int right, int bottom);
// The two end points and a four-pixel-wide band along the segment, filled with the
// winding rule.
QRegion SegmentRegion(const tPoint &p1, const tPoint &p2);
// Paints the rim of the region: `width` pixels thick at its left and right sides,
// `height` pixels at its top and bottom.
void FrameRegion(QPainter &canvas, const QRegion &region, const QColor &colour, int width, int height);
