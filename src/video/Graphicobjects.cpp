/*
 * Formats result-list values and provides the default mark behaviour and the point mark. The base
 * class hits through CreateRegion, frames a selected mark in red, and starts each row with number,
 * frame and time. tPoint stores whole-pixel coordinates, rescales them with truncating integer
 * arithmetic, and fills its row with position, radius and direction, converted through the axes
 * when they are given.
 */
#include "video/Graphicobjects.h"

#include "video/GraphicobjectsDrawing.h"

#include "platform/NumberFormat.h"

#include <QPainter>
#include <cmath>

QString FormatMarkTime(double days)
{
    // Days to milliseconds: 75.5 s is 75.5 / 86400 days, which gives 75500 ms and "75.500".
    const qint64 ms = std::llround(std::fabs(days) * 86400000.0);
    const QString text = QStringLiteral("%1.%2")
                             .arg(ms / 1000, 2, 10, QLatin1Char('0'))
                             .arg(ms % 1000, 3, 10, QLatin1Char('0'));
    // The minus sign appears only when the rounded value is not zero, so a tiny negative time
    // reads "00.000".
    return days < 0 && ms > 0 ? QLatin1Char('-') + text : text;
}

double SegmentAngle(double dx, double dy)
{
    if (dx == 0 && dy == 0)
        return 0;
    // alpha is the angle to the horizontal in [0, 90]; the signs pick the quadrant. (0, 1) gives
    // 90, and (-1, 0) gives -180.
    const double alpha = std::asin(std::fabs(dy) / std::hypot(dx, dy)) * 180.0 / M_PI;
    if (dy > 0)
        return dx >= 0 ? alpha : 180.0 - alpha;
    return dx >= 0 ? -alpha : alpha - 180.0;
}

QString FormatMarkValue(double value)
{
    return FormatFloat(QStringLiteral("0.0###"), value, DecimalSeparator());
}

// ---- tGraphicObject

void tGraphicObject::Draw(QPainter &canvas, const QColor &) const
{
    FrameIfSelected(canvas);
}

void tGraphicObject::MoveBy(int, int) {}

bool tGraphicObject::Contains(int x, int y) const
{
    // The hit test uses the subclass's region, so the base, whose region is empty, is never hit.
    return CreateRegion().contains(QPoint(x, y));
}

void tGraphicObject::FillListItem(tListItem &item, const tAxis *) const
{
    FillCommon(item);
}

tGraphicObject *tGraphicObject::ObjectAt(int x, int y)
{
    return Contains(x, y) ? this : nullptr;
}

void tGraphicObject::FillCommon(tListItem &item) const
{
    item.Caption.clear();
    item.SubItems.clear();
    // Rows are numbered from 1.
    item.Caption = QString::number(item.Index + 1);
    item.SubItems << QString::number(Frame) << FormatMarkTime(Time);
}

void tGraphicObject::FrameIfSelected(QPainter &canvas) const
{
    if (Selected)
        FrameRegion(canvas, CreateRegion(), Qt::red, 2, 1);
}

// ---- tPoint

tPoint::tPoint(int x, int y, bool placed) : X(x), Y(y)
{
    Placed = placed;
}

void tPoint::MapRect(const QRect &from, const QRect &to)
{
    // A zero-sized source would divide by zero, so the point stays as it is.
    if (from.width() == 0 || from.height() == 0)
        return;
    // Integer arithmetic truncating toward zero, so that marks stay on whole pixels.
    X = static_cast<int>(qint64(to.width()) * (X - from.left()) / from.width() + to.left());
    Y = static_cast<int>(qint64(to.height()) * (Y - from.top()) / from.height() + to.top());
}

void tPoint::Draw(QPainter &canvas, const QColor &colour) const
{
    UsePen(canvas, colour);
    DrawEllipseBox(canvas, X - 2, Y - 2, X + 3, Y + 3);
    FrameIfSelected(canvas);
}

QRegion tPoint::CreateRegion() const
{
    // The hit box, from X-4 to X+5, is larger than the drawn dot, from X-2 to X+3, so the point is
    // easier to grab.
    return EllipseRegion(X - 4, Y - 4, X + 5, Y + 5);
}

void tPoint::MoveBy(int dx, int dy)
{
    X += dx;
    Y += dy;
}

void tPoint::PlaceAt(int x, int y)
{
    X = x;
    Y = y;
    Placed = true;
}

void tPoint::FillListItem(tListItem &item, const tAxis *axes) const
{
    FillCommon(item);
    double x = X;
    double y = Y;
    double k = 1;
    if (axes) {
        const QPointF p = axes->ToAxes(X, Y);
        x = p.x();
        y = p.y();
        k = axes->Factor();
    }
    // The direction of the point seen from the origin, counter-clockwise with axes, taken
    // from its coordinates along the axes truncated to whole pixels, the resolution the
    // point was placed with; a point within a pixel of the origin therefore reads 180.
    const double angle = 180.0 + SegmentAngle(-std::trunc(x), -std::trunc(y));
    // Coordinates and radius are scaled by the axes' Factor; the angle is not.
    item.SubItems << FormatMarkValue(x * k) << FormatMarkValue(y * k) << FormatMarkValue(std::hypot(x, y) * k)
                  << FormatMarkValue(angle);
}
