/*
 * Each setter of the bar series stores one look and calls LooksChanged, which invalidates the
 * series so it is drawn again. The bar width is held at one pixel or more.
 */
#include "platform/plot/BarSeries.h"

SpectrLines::SpectrLines(XYPlot *plot) : XYDataSeries(plot) {}

void SpectrLines::LooksChanged()
{
    Invalidate();
}

void SpectrLines::SetColor(PlotColor color)
{
    m_color = color;
    LooksChanged();
}

void SpectrLines::SetBarWidth(int pixels)
{
    m_barWidth = pixels < 1 ? 1 : pixels;
    LooksChanged();
}

void SpectrLines::SetBaseValue(double value)
{
    m_baseValue = value;
    LooksChanged();
}

void SpectrLines::SetBaseLineVisible(bool on)
{
    m_baseLineVisible = on;
    LooksChanged();
}
