#pragma once
// The QCustomPlot widget inside a plot: hands its mouse events to the plot (which does its
// own zoom, pan and marker dragging), and the tick generator that puts a fixed number of
// evenly spaced, pattern-formatted ticks on an axis. Internal to the plot.
#include "platform/plot/QCustomPlotInclude.h"

class PlotAxis;
class XYPlot;

class PlotCanvas : public QCustomPlot
{
public:
    explicit PlotCanvas(XYPlot *plot);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    XYPlot *m_plot;
};

class AxisTicker : public QCPAxisTicker
{
public:
    explicit AxisTicker(const PlotAxis *axis) : m_axis(axis) {}

protected:
    QString getTickLabel(double tick, const QLocale &locale, QChar formatChar, int precision) override;
    QVector<double> createTickVector(double tickStep, const QCPRange &range) override;
    int getSubTickCount(double tickStep) override;

private:
    const PlotAxis *m_axis;
};
