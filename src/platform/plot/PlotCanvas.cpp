#include "platform/plot/PlotCanvas.h"

#include "platform/plot/XYPlot.h"

PlotCanvas::PlotCanvas(XYPlot *plot) : QCustomPlot(plot), m_plot(plot)
{
    setMouseTracking(true);
}

void PlotCanvas::paintEvent(QPaintEvent *event)
{
    m_plot->ReplotIfPending();
    QCustomPlot::paintEvent(event);
}

void PlotCanvas::resizeEvent(QResizeEvent *event)
{
    // Squeezed to nothing, the canvas keeps its last drawing area, so that no redraw (its
    // own first one included) paints on buffers without pixels; it redraws when it gets a
    // size again.
    if (!size().isEmpty())
        QCustomPlot::resizeEvent(event);
}

void PlotCanvas::mousePressEvent(QMouseEvent *event)
{
    m_plot->CanvasPress(event);
}

void PlotCanvas::mouseMoveEvent(QMouseEvent *event)
{
    m_plot->CanvasMove(event);
}

void PlotCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    m_plot->CanvasRelease(event);
}

void PlotCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_plot->CanvasDoubleClick(event);
}

void PlotCanvas::wheelEvent(QWheelEvent *event)
{
    // The wheel neither zooms nor scrolls the plot; the window around it may use it.
    event->ignore();
}

QString AxisTicker::getTickLabel(double tick, const QLocale &, QChar, int)
{
    return m_axis->TickLabel(tick);
}

QVector<double> AxisTicker::createTickVector(double tickStep, const QCPRange &range)
{
    if (m_axis->Ticks() >= 2)
        return EvenTicks({range.lower, range.upper}, m_axis->Ticks());
    return QCPAxisTicker::createTickVector(tickStep, range);
}

int AxisTicker::getSubTickCount(double tickStep)
{
    if (m_axis->Ticks() >= 2)
        return 0;
    return QCPAxisTicker::getSubTickCount(tickStep);
}
