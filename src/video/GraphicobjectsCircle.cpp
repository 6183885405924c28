/*
 * A circle mark built from two points, a centre and a rim point, whose distance is the radius.
 * Moving and rescaling go to both points, and drawing, hit testing and list values are all worked
 * out from their current positions. NextUnplaced hands out the rim until its Placed flag is set,
 * so the editor's next click places the rim.
 */
#include "video/Graphicobjects.h"
#include "video/GraphicobjectsDrawing.h"

#include <QPainter>
#include <cmath>

tCircle::tCircle(int xc, int yc, int xr, int yr) : Centre(xc, yc, true), Rim(xr, yr, false) {}

// Both points are mapped and the radius is never stored, so the radius follows the new picture
// rectangle.
void tCircle::MapRect(const QRect &from, const QRect &to)
{
    Centre.MapRect(from, to);
    Rim.MapRect(from, to);
}

void tCircle::Draw(QPainter &canvas, const QColor &colour) const
{
    Centre.Draw(canvas, colour);
    Rim.Draw(canvas, colour);
    UsePen(canvas, colour);
    canvas.drawLine(Centre.X, Centre.Y, Rim.X, Rim.Y);
    // The radius is cut down to whole pixels. For example, a rim 3 and 4 pixels from the centre
    // gives 5, and a radius of 4.9 gives 4. The box then spans 2r pixels around the centre.
    const int r = static_cast<int>(Radius());
    DrawEllipseBox(canvas, Centre.X - r, Centre.Y - r, Centre.X + r, Centre.Y + r);
    FrameIfSelected(canvas);
}

QRegion tCircle::CreateRegion() const
{
    const int r = static_cast<int>(Radius());
    // The ring is the ellipse 2 pixels wider than the circle minus the one 2 pixels narrower, so
    // clicks within about 2 pixels of the outline hit. For r = 10 the boxes run from centre-12 to
    // centre+12 and from centre-8 to centre+8.
    const QRegion ring = EllipseRegion(Centre.X - r - 2, Centre.Y - r - 2, Centre.X + r + 2, Centre.Y + r + 2)
                             .subtracted(EllipseRegion(Centre.X - r + 2, Centre.Y - r + 2, Centre.X + r - 2,
                                                       Centre.Y + r - 2));
    // The radius segment and both points are part of the region too, so a click on the drawn
    // radius line also picks the circle.
    return SegmentRegion(Centre, Rim).united(ring);
}

void tCircle::MoveBy(int dx, int dy)
{
    Centre.MoveBy(dx, dy);
    Rim.MoveBy(dx, dy);
}

tGraphicObject *tCircle::ObjectAt(int x, int y)
{
    if (!Contains(x, y))
        return nullptr;
    // The centre is tested before the rim, so where the two overlap the centre is grabbed.
    for (tPoint *p : {&Centre, &Rim})
        if (p->Contains(x, y))
            return p;
    // A hit on the ring or the radius band, away from both points, grabs the whole circle.
    return this;
}

tGraphicObject *tCircle::NextUnplaced()
{
    return Rim.Placed ? nullptr : &Rim;
}

double tCircle::Radius() const
{
    return std::hypot(double(Rim.X - Centre.X), double(Rim.Y - Centre.Y));
}

void tCircle::FillListItem(tListItem &item, const tAxis *axes) const
{
    FillCommon(item);
    QPointF centre(Centre.X, Centre.Y);
    // Without axes, the values stay in picture pixels with a factor of 1.
    double k = 1;
    if (axes) {
        centre = axes->ToAxes(Centre.X, Centre.Y);
        k = axes->Factor();
    }
    // The radius has no axes position of its own. It is only scaled by the axes factor, because a
    // rotation or shift of the axes leaves a length unchanged.
    item.SubItems << FormatMarkValue(centre.x() * k) << FormatMarkValue(centre.y() * k)
                  << FormatMarkValue(Radius() * k);
}
