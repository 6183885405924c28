/*
 * Implements the coordinate axes, built from an origin point, two axis lines and a scale segment.
 * Drawing and rescaling are handed to the parts. Hit-testing prefers an end point, then the scale
 * segment, then the whole mark. FollowAxisEnd moves the other three axis ends when one is dragged,
 * keeping both axes centred and at right angles. ToAxes rotates picture pixels into the axes'
 * frame, and Factor turns pixels into scale units.
 */
#include "video/Graphicobjects.h"
#include "video/GraphicobjectsDrawing.h"

#include "core/Exceptions.h"

#include <QPainter>
#include <array>
#include <cmath>

tAxis::tAxis(int x, int y)
    : Origin(x, y, true), AxisX(x - 50, y, x + 50, y), AxisY(x, y - 50, x, y + 50),
      Scale(x + 10, y + 30, x + 30, y + 30)
{
}

// Scale is rescaled with the rest, unlike in MoveBy.
void tAxis::MapRect(const QRect &from, const QRect &to)
{
    Origin.MapRect(from, to);
    AxisX.MapRect(from, to);
    AxisY.MapRect(from, to);
    Scale.MapRect(from, to);
}

namespace
{
int sign(int v)
{
    return (v > 0) - (v < 0);
}
} // namespace

void tAxis::Draw(QPainter &canvas, const QColor &colour) const
{
    Origin.Draw(canvas, colour);
    AxisX.Draw(canvas, colour);
    AxisY.Draw(canvas, colour);
    Scale.Draw(canvas, colour);
    UsePen(canvas, colour);
    // "X" beyond the second end of the X axis, "Y" beyond the first end of the Y axis; the
    // positions are the labels' top-left corners.
    const auto label = [&canvas](int x, int y, const QString &text) {
        canvas.drawText(QRect(x, y, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip, text);
    };
    // Each label is offset away from P1 along the axis: for a rightward X axis it sits 10 px right
    // of P2, with no vertical offset.
    label(AxisX.P2.X + 10 * sign(AxisX.P2.X - AxisX.P1.X), AxisX.P2.Y - 5 * sign(AxisX.P2.Y - AxisX.P1.Y),
          QStringLiteral("X"));
    label(AxisY.P1.X - 10 * sign(AxisY.P2.X - AxisY.P1.X), AxisY.P1.Y - 10 * sign(AxisY.P2.Y - AxisY.P1.Y),
          QStringLiteral("Y"));
    FrameIfSelected(canvas);
}

QRegion tAxis::CreateRegion() const
{
    // The origin point's own region is not included; only the three lines can be hit.
    return AxisX.CreateRegion().united(AxisY.CreateRegion()).united(Scale.CreateRegion());
}

void tAxis::MoveBy(int dx, int dy)
{
    Origin.MoveBy(dx, dy);
    AxisX.MoveBy(dx, dy);
    // Scale stays in place, so moving the axes leaves Factor unchanged.
    AxisY.MoveBy(dx, dy);
}

void tAxis::FillListItem(tListItem &, const tAxis *) const {}

tGraphicObject *tAxis::ObjectAt(int x, int y)
{
    // A click outside the combined region returns null without testing the parts.
    if (!Contains(x, y))
        return nullptr;
    // Ends are checked before the Scale line, so a click on an end grabs the point rather than the
    // segment; the origin is never returned.
    for (tPoint *p : {&AxisX.P1, &AxisX.P2, &AxisY.P1, &AxisY.P2, &Scale.P1, &Scale.P2})
        if (p->Contains(x, y))
            return p;
    if (Scale.Contains(x, y))
        return &Scale;
    return this;
}

bool tAxis::FollowAxisEnd(const tGraphicObject *dragged, int dx, int dy)
{
    // Steps of AxisX.P1, AxisX.P2, AxisY.P1, AxisY.P2 for each dragged end, as multiples of
    // (dx, dy) and of its quarter turn (-dy, dx).
    struct Step {
        int along;  // times (dx, dy)
        int turned; // times (-dy, dx)
    };
    // Dragging AxisX.P2 by (2, 0) moves AxisX.P1 by (-2, 0), AxisY.P1 by (0, -2) and AxisY.P2 by
    // (0, 2); the dragged end's own entry is skipped.
    static constexpr std::array<std::array<Step, 4>, 4> steps = {{
        {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}}, // AxisX.P1 dragged
        {{{-1, 0}, {1, 0}, {0, -1}, {0, 1}}}, // AxisX.P2
        {{{0, -1}, {0, 1}, {1, 0}, {-1, 0}}}, // AxisY.P1
        {{{0, 1}, {0, -1}, {-1, 0}, {1, 0}}}, // AxisY.P2
    }};
    const std::array<tPoint *, 4> ends = {&AxisX.P1, &AxisX.P2, &AxisY.P1, &AxisY.P2};
    for (size_t d = 0; d < ends.size(); ++d) {
        if (ends[d] != dragged)
            continue;
        for (size_t e = 0; e < ends.size(); ++e) {
            if (e == d)
                continue;
            const Step s = steps[d][e];
            // The step is along·(dx, dy) + turned·(-dy, dx).
            ends[e]->MoveBy(s.along * dx - s.turned * dy, s.along * dy + s.turned * dx);
        }
        return true;
    }
    return false;
}

QPointF tAxis::ToAxes(double x, double y) const
{
    const double p = x - Origin.X;
    // y is flipped so that up on the screen is positive.
    const double q = Origin.Y - y;
    // Degrees to radians (times π/180); the offset (p, q) is then rotated by that angle.
    const double theta = AxisX.Angle() * M_PI * 0.005555555555555556;
    return QPointF(p * std::cos(theta) - q * std::sin(theta), p * std::sin(theta) + q * std::cos(theta));
}

double tAxis::Factor() const
{
    // With ScaleLength 1 and a 20 px segment this gives 0.05 units per pixel; the max stops a
    // zero-length segment from dividing by zero.
    return ScaleLength / std::max(Scale.Length(), 1.0);
}

void tAxis::SetScaleLength(double length)
{
    // !(length > 0) also rejects NaN, and isfinite rejects infinity.
    if (!(length > 0) || !std::isfinite(length))
        throw Exception(QStringLiteral("Длина масштабного отрезка должна быть больше нуля."));
    ScaleLength = length;
}
