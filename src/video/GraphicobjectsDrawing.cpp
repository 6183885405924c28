#include "video/GraphicobjectsDrawing.h"

#include "video/Graphicobjects.h"

#include <QPainter>
#include <QPolygon>

void UsePen(QPainter &canvas, const QColor &colour)
{
    canvas.setPen(QPen(colour, 1));
    canvas.setBrush(Qt::NoBrush);
}

void DrawEllipseBox(QPainter &canvas, int left, int top, int right, int bottom)
{
    // A 1-pixel outline of a Qt rectangle covers its right and bottom edge too, so the
    // rectangle is one pixel smaller than the box.
    canvas.drawEllipse(QRect(left, top, right - left - 1, bottom - top - 1));
}

QRegion EllipseRegion(int left, int top, int right, int bottom)
{
    const QRect box = QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).normalized();
    return QRegion(box, QRegion::Ellipse);
}

namespace
{
int sign(int v)
{
    return (v > 0) - (v < 0);
}
} // namespace

QRegion SegmentRegion(const tPoint &p1, const tPoint &p2)
{
    const int s = sign(p1.X - p2.X);
    const int t = sign(p1.Y - p2.Y);
    const QPolygon band({QPoint(p1.X - 2 * t, p1.Y + 2 * s), QPoint(p1.X + 2 * t, p1.Y - 2 * s),
                         QPoint(p2.X + 2 * t, p2.Y - 2 * s), QPoint(p2.X - 2 * t, p2.Y + 2 * s)});
    return p1.CreateRegion().united(p2.CreateRegion()).united(QRegion(band, Qt::WindingFill));
}

void FrameRegion(QPainter &canvas, const QRegion &region, const QColor &colour, int width, int height)
{
    // The rim is what the region loses when it is shrunk by the frame's thickness on every side.
    QRegion inner = region;
    for (int dx = -width; dx <= width; ++dx)
        inner &= region.translated(dx, 0);
    for (int dy = -height; dy <= height; ++dy)
        inner &= region.translated(0, dy);
    for (const QRect &r : region.subtracted(inner))
        canvas.fillRect(r, colour);
}
