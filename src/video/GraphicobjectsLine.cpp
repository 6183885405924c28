/*
 * Segment and angle marks, made of tPoint members that rescaling and moves are handed on to. A
 * segment has two ends. An angle has a vertex and two rays, placed in that order through
 * NextUnplaced. The hit regions are unions of SegmentRegion bands, and ObjectAt prefers an end
 * point over the whole mark. The list values come from the current point positions, measured
 * against the axes when they are given.
 */
#include "video/Graphicobjects.h"
#include "video/GraphicobjectsDrawing.h"

#include <QPainter>
#include <cmath>

tLine::tLine(int x1, int y1, int x2, int y2) : P1(x1, y1, true), P2(x2, y2, false) {}

void tLine::MapRect(const QRect &from, const QRect &to)
{
    P1.MapRect(from, to);
    P2.MapRect(from, to);
}

void tLine::Draw(QPainter &canvas, const QColor &colour) const
{
    P1.Draw(canvas, colour);
    P2.Draw(canvas, colour);
    UsePen(canvas, colour);
    canvas.drawLine(P1.X, P1.Y, P2.X, P2.Y);
    FrameIfSelected(canvas);
}

QRegion tLine::CreateRegion() const
{
    // The band is 4 pixels wide along the segment, and the end points' own regions are added, so
    // the ends can be picked.
    return SegmentRegion(P1, P2);
}

void tLine::MoveBy(int dx, int dy)
{
    P1.MoveBy(dx, dy);
    P2.MoveBy(dx, dy);
}

tGraphicObject *tLine::ObjectAt(int x, int y)
{
    if (!Contains(x, y))
        return nullptr;
    // P1 is tested before P2, so if the ends overlap, P1 is grabbed.
    for (tPoint *p : {&P1, &P2})
        if (p->Contains(x, y))
            return p;
    return this;
}

tGraphicObject *tLine::NextUnplaced()
{
    // Only P2 can be unplaced, so a segment needs one click after the one that created it.
    return P2.Placed ? nullptr : &P2;
}

double tLine::Length() const
{
    return std::hypot(double(P2.X - P1.X), double(P2.Y - P1.Y));
}

double tLine::Angle() const
{
    return SegmentAngle(P2.X - P1.X, P2.Y - P1.Y);
}

void tLine::FillListItem(tListItem &item, const tAxis *axes) const
{
    FillCommon(item);
    QPointF p1(P1.X, P1.Y);
    QPointF p2(P2.X, P2.Y);
    double k = 1;
    double a = Angle();
    if (axes) {
        p1 = axes->ToAxes(P1.X, P1.Y);
        p2 = axes->ToAxes(P2.X, P2.Y);
        // The length is scaled by the same axes factor as the coordinates, so all five values
        // share one unit.
        k = axes->Factor();
        a -= axes->AxisX.Angle();
    }
    // Counter-clockwise from the X axis, in (0, 360]: a segment along the axis shows 360.
    const double shown = a >= 0 ? 360.0 - a : -a;
    // Worked examples of the mapping: a = 30 shows 330, a = -30 shows 30, and a = 0 shows 360,
    // never 0.
    item.SubItems << FormatMarkValue(p1.x() * k) << FormatMarkValue(p1.y() * k) << FormatMarkValue(p2.x() * k)
                  << FormatMarkValue(p2.y() * k) << FormatMarkValue(Length() * k) << FormatMarkValue(shown);
}

// ---- tAngle

tAngle::tAngle(int xv, int yv, int x1, int y1, int x2, int y2)
    : Vertex(xv, yv, true), Ray1(x1, y1, false), Ray2(x2, y2, false)
{
}

void tAngle::MapRect(const QRect &from, const QRect &to)
{
    Vertex.MapRect(from, to);
    Ray1.MapRect(from, to);
    Ray2.MapRect(from, to);
}

namespace
{
// Counter-clockwise direction on the screen of the step from `from` to `to`, in [0, 360).
double screenDirection(const tPoint &from, const tPoint &to)
{
    // The sign of SegmentAngle is flipped and the result wrapped. For example, 30 gives -30 and
    // then 330, while -90 gives 90.
    const double a = -SegmentAngle(to.X - from.X, to.Y - from.Y);
    return a < 0 ? a + 360.0 : a;
}
} // namespace

void tAngle::Draw(QPainter &canvas, const QColor &colour) const
{
    // The vertex is drawn once for each ray, and each ray gets its line from the vertex.
    for (const tPoint *ray : {&Ray1, &Ray2}) {
        Vertex.Draw(canvas, colour);
        ray->Draw(canvas, colour);
        UsePen(canvas, colour);
        canvas.drawLine(Vertex.X, Vertex.Y, ray->X, ray->Y);
    }
    // Ray2 may still be following the mouse at this point. The arc is then drawn to its current
    // position, so the angle is seen while it is being built.
    if (Vertex.Placed && Ray1.Placed) {
        // Counter-clockwise from the first ray to the second; rays in one direction give a
        // whole circle, as arcs whose ends coincide do.
        const double start = screenDirection(Vertex, Ray1);
        double span = screenDirection(Vertex, Ray2) - start;
        // For example, a start of 300 and a second direction of 30 give -270, which becomes 90.
        // Equal directions give 0, which becomes 360.
        if (span <= 0)
            span += 360.0;
        UsePen(canvas, colour);
        // The arc has a 10-pixel radius around the vertex. drawArc takes sixteenths of a degree,
        // so a start of 45 and a span of 90 become 720 and 1440.
        canvas.drawArc(QRect(Vertex.X - 10, Vertex.Y - 10, 20, 20), qRound(start * 16), qRound(span * 16));
    }
    FrameIfSelected(canvas);
}

QRegion tAngle::CreateRegion() const
{
    return SegmentRegion(Vertex, Ray1).united(SegmentRegion(Vertex, Ray2));
}

void tAngle::MoveBy(int dx, int dy)
{
    Vertex.MoveBy(dx, dy);
    Ray1.MoveBy(dx, dy);
    Ray2.MoveBy(dx, dy);
}

tGraphicObject *tAngle::ObjectAt(int x, int y)
{
    if (!Contains(x, y))
        return nullptr;
    // The vertex is not taken alone: a drag near it moves the whole angle.
    for (tPoint *p : {&Ray1, &Ray2})
        if (p->Contains(x, y))
            return p;
    return this;
}

tGraphicObject *tAngle::NextUnplaced()
{
    // The vertex is not consulted: the rays are placed first Ray1, then Ray2, so an angle needs
    // two clicks after the one that created it.
    if (!Ray1.Placed)
        return &Ray1;
    return Ray2.Placed ? nullptr : &Ray2;
}

// The value is the same counter-clockwise span that Draw shows as an arc, but in [0, 360): rays in
// one direction give 0 here and a full circle there. Example: a1 = 10 and a2 = 350 give -340,
// which is returned as 20.
double tAngle::Value() const
{
    double a1 = SegmentAngle(Ray1.X - Vertex.X, Ray1.Y - Vertex.Y);
    double a2 = SegmentAngle(Ray2.X - Vertex.X, Ray2.Y - Vertex.Y);
    if (a1 < 0)
        a1 += 360.0;
    if (a2 < 0)
        a2 += 360.0;
    const double value = a1 - a2;
    return value < 0 ? value + 360.0 : value;
}

// The axes parameter is unnamed and not used, because an angle between two rays does not change
// with where the axes stand.
void tAngle::FillListItem(tListItem &item, const tAxis *) const
{
    FillCommon(item);
    item.SubItems << FormatMarkValue(Value());
}
