/*
 * Holds the looks of a line series (pen, line visibility and point marks) and draws its legend
 * sample. Points and plot drawing come from XYDataSeries and the plot. Every setter stores its
 * value and calls LooksChanged, which only asks for a redraw through Invalidate. Looks changes
 * therefore respect the invalidate lock and emit no DataChanged.
 */
#include "platform/plot/XYLine.h"

#include <QPainter>
#include <QRect>

XYLine::XYLine(XYPlot *plot) : XYDataSeries(plot) {}

XYLine *XYLine::CloneLooks(const XYLine &source)
{
    // The new line registers with the same plot in its constructor and has it as QObject parent. A
    // source without a plot gives a line that is not drawn.
    auto *line = new XYLine(source.Plot());
    // The side setters go through the plot, so the new line's drawable is rebound to the copied
    // axes.
    line->SetXAxis(source.XAxisSide());
    line->SetYAxis(source.YAxisSide());
    // The fields are copied directly, skipping each setter's redraw request. One LooksChanged at
    // the end asks for a single redraw.
    line->m_penColor = source.m_penColor;
    line->m_penWidth = source.m_penWidth;
    line->m_penStyle = source.m_penStyle;
    line->m_lineVisible = source.m_lineVisible;
    line->m_pointsVisible = source.m_pointsVisible;
    line->m_pointShape = source.m_pointShape;
    line->m_pointSize = source.m_pointSize;
    line->m_pointColor = source.m_pointColor;
    line->m_pointFillColor = source.m_pointFillColor;
    line->SetActive(source.Active());
    line->SetCaption(source.Caption());
    line->LooksChanged();
    return line;
}

void XYLine::LooksChanged()
{
    Invalidate();
}

void XYLine::SetPenColor(PlotColor color)
{
    m_penColor = color;
    LooksChanged();
}

void XYLine::SetPenWidth(int width)
{
    // A negative width becomes 0, which QPen draws as a one-pixel cosmetic line.
    m_penWidth = width < 0 ? 0 : width;
    LooksChanged();
}

void XYLine::SetPenStyle(Qt::PenStyle style)
{
    m_penStyle = style;
    LooksChanged();
}

void XYLine::SetLineVisible(bool on)
{
    m_lineVisible = on;
    LooksChanged();
}

void XYLine::SetPointsVisible(bool on)
{
    m_pointsVisible = on;
    LooksChanged();
}

void XYLine::SetPointShape(PointShape shape)
{
    m_pointShape = shape;
    LooksChanged();
}

void XYLine::SetPointSize(int size)
{
    // Sizes below 1 become 1, so a mark never vanishes.
    m_pointSize = size < 1 ? 1 : size;
    LooksChanged();
}

void XYLine::SetPointColor(PlotColor color)
{
    m_pointColor = color;
    LooksChanged();
}

void XYLine::SetPointFillColor(PlotColor color)
{
    m_pointFillColor = color;
    LooksChanged();
}

void XYLine::DrawLegendSample(QPainter &painter, const QRect &box) const
{
    // Saving and restoring the painter hands the caller back its own pen and brush.
    painter.save();
    const QPointF centre = QRectF(box).center();
    if (m_lineVisible) {
        QPen pen(ToQColor(m_penColor), m_penWidth, m_penStyle);
        painter.setPen(pen);
        painter.drawLine(QPointF(box.left(), centre.y()), QPointF(box.right(), centre.y()));
    }
    if (m_pointsVisible) {
        // The mark is no taller than the box. Example: a 7-pixel mark in a 5-pixel-high box is
        // drawn 5x5, centred.
        const double size = qMin<double>(m_pointSize, box.height());
        const QRectF mark(centre.x() - size / 2, centre.y() - size / 2, size, size);
        painter.setPen(ToQColor(m_pointColor));
        painter.setBrush(ToQColor(m_pointFillColor));
        // Circle draws an ellipse in the mark's square, and any other shape draws the square
        // itself.
        if (m_pointShape == Circle)
            painter.drawEllipse(mark);
        else
            painter.drawRect(mark);
    }
    painter.restore();
}
