/*
 * Stores a marker's settings and asks its plot for a replot whenever one of them changes. The
 * marker is a child QObject of its plot. It registers itself with the plot on construction and
 * removes itself on destruction. Its axis side is kept matching its orientation.
 */
#include "platform/plot/LineMarker.h"

#include "platform/plot/XYPlot.h"

LineMarker::LineMarker(XYPlot *plot, Orientation orientation)
    : QObject(plot), m_plot(plot), m_orientation(orientation),
      m_axisSide(orientation == Vertical ? PlotAxis::Bottom : PlotAxis::Left)
{
    if (m_plot)
        m_plot->AddMarker(this);
}

LineMarker::~LineMarker()
{
    if (m_plot)
        m_plot->RemoveMarker(this);
}

void LineMarker::SetOrientation(Orientation orientation)
{
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    m_axisSide = orientation == Vertical ? PlotAxis::Bottom : PlotAxis::Left;
    Invalidate();
}

void LineMarker::SetAxis(PlotAxis::Side side)
{
    const bool horizontalAxis = side == PlotAxis::Bottom || side == PlotAxis::Top;
    // A Left or Right side for a vertical marker, or a Bottom or Top side for a horizontal one, is
    // dropped without change.
    if (horizontalAxis != (m_orientation == Vertical))
        return;
    m_axisSide = side;
    Invalidate();
}

PlotAxis *LineMarker::Axis() const
{
    return m_plot ? m_plot->Axis(m_axisSide) : nullptr;
}

void LineMarker::SetPosition(double position)
{
    // Setters that compare first skip the replot when nothing changed, while the pen and layering
    // setters always replot.
    if (position == m_position)
        return;
    m_position = position;
    Invalidate();
}

void LineMarker::SetVisible(bool on)
{
    if (on == m_visible)
        return;
    m_visible = on;
    Invalidate();
}

void LineMarker::SetPenColor(PlotColor color)
{
    m_penColor = color;
    Invalidate();
}

void LineMarker::SetPenWidth(int width)
{
    m_penWidth = width < 0 ? 0 : width;
    Invalidate();
}

void LineMarker::SetPenStyle(Qt::PenStyle style)
{
    m_penStyle = style;
    Invalidate();
}

void LineMarker::SetDrawnAfterSeries(bool on)
{
    m_drawnAfterSeries = on;
    Invalidate();
}

void LineMarker::Invalidate()
{
    // A marker without a plot has nothing to redraw.
    if (m_plot)
        m_plot->ReplotLater();
}
