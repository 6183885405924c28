#pragma once
// What the plot puts on its QCustomPlot canvas: one plottable per series (drawing a line or
// spectral lines from the series' own data, no copy), the marker lines under or over the
// series, and the hook that reports the finished drawing. Internal to the plot.
#include "platform/plot/QCustomPlotInclude.h"

#include <functional>

class XYDataSeries;
class XYPlot;

class SeriesPlottable : public QCPAbstractPlottable
{
public:
    SeriesPlottable(XYDataSeries *series, QCPAxis *keyAxis, QCPAxis *valueAxis);

    double selectTest(const QPointF &pos, bool onlySelectable, QVariant *details = nullptr) const override;
    QCPRange getKeyRange(bool &foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool &foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange &inKeyRange = QCPRange()) const override;

protected:
    void draw(QCPPainter *painter) override;
    void drawLegendIcon(QCPPainter *painter, const QRectF &rect) const override;

private:
    void DrawLine(QCPPainter *painter) const;
    void DrawBars(QCPPainter *painter) const;

    XYDataSeries *m_series;
};

// Draws the plot's visible markers whose "drawn after series" flag equals `after`.
class MarkerLayerable : public QCPLayerable
{
public:
    MarkerLayerable(XYPlot *plot, QCustomPlot *canvas, const QString &layer, bool after);

protected:
    void applyDefaultAntialiasingHint(QCPPainter *painter) const override;
    void draw(QCPPainter *painter) override;

private:
    XYPlot *m_plot;
    bool m_after;
};

// Calls back with the painter once everything else has been drawn.
class DrawEndLayerable : public QCPLayerable
{
public:
    DrawEndLayerable(QCustomPlot *canvas, const QString &layer, std::function<void(QPainter *)> callback);

protected:
    void applyDefaultAntialiasingHint(QCPPainter *painter) const override;
    void draw(QCPPainter *painter) override;

private:
    std::function<void(QPainter *)> m_callback;
};
