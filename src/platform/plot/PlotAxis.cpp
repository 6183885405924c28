/*
 * Implements the axis state that the plot reads and watches. Every setter except SetPixelSpan
 * emits Changed only when a stored value really differs, so repeated calls with the same value
 * cause no redraw. All limit changes funnel through SetRange, which compares the whole range at
 * once. The pixel span is stored without a signal and used only by the two value/pixel
 * conversions.
 */
#include "platform/plot/PlotAxis.h"

#include "platform/NumberFormat.h"

PlotAxis::PlotAxis(Side side, QObject *parent) : QObject(parent), m_side(side)
{
    // Only the bottom and left axes start visible; top and right stay hidden until SetVisible.
    m_visible = side == Bottom || side == Left;
}

void PlotAxis::SetRange(AxisRange range)
{
    if (range == m_range)
        return;
    m_range = range;
    Q_EMIT Changed();
}

void PlotAxis::SetMin(double min)
{
    m_autoMin = false;
    // Keeps the current maximum, so min 20 against max 10 stores a reversed range that Drawn()
    // still maps.
    SetRange({min, m_range.Max});
}

void PlotAxis::SetMax(double max)
{
    m_autoMax = false;
    SetRange({m_range.Min, max});
}

void PlotAxis::SetMinMax(double min, double max)
{
    m_autoMin = m_autoMax = false;
    SetRange({min, max});
}

void PlotAxis::SetAutoMin(bool on)
{
    if (on == m_autoMin)
        return;
    m_autoMin = on;
    Q_EMIT Changed();
}

void PlotAxis::SetAutoMax(bool on)
{
    if (on == m_autoMax)
        return;
    m_autoMax = on;
    Q_EMIT Changed();
}

void PlotAxis::ApplyAutoLimits(const DataExtent &data)
{
    // SetRange then emits Changed only if the limits AutoLimits returns differ from the stored
    // ones.
    SetRange(AutoLimits(m_range, m_autoMin, m_autoMax, data));
}

void PlotAxis::SetCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    Q_EMIT Changed();
}

void PlotAxis::SetTicks(int count)
{
    if (count == m_ticks)
        return;
    // A negative count is stored as 0, which lets the plot choose round ticks.
    m_ticks = count < 0 ? 0 : count;
    Q_EMIT Changed();
}

void PlotAxis::SetLabelFormat(const QString &pattern)
{
    if (pattern == m_labelFormat)
        return;
    m_labelFormat = pattern;
    Q_EMIT Changed();
}

QString PlotAxis::TickLabel(double value) const
{
    if (m_labelFormat.isEmpty())
        return FloatToStrGeneral(value, DecimalSeparator());
    return FormatFloat(m_labelFormat, value, DecimalSeparator());
}

void PlotAxis::SetNoTicksLabel(bool on)
{
    if (on == m_noTicksLabel)
        return;
    m_noTicksLabel = on;
    Q_EMIT Changed();
}

void PlotAxis::SetGridVisible(bool on)
{
    if (on == m_gridVisible)
        return;
    m_gridVisible = on;
    Q_EMIT Changed();
}

void PlotAxis::SetVisible(bool on)
{
    if (on == m_visible)
        return;
    m_visible = on;
    Q_EMIT Changed();
}

void PlotAxis::SetPixelSpan(double pixelAtMin, double pixelAtMax)
{
    m_pixelAtMin = pixelAtMin;
    m_pixelAtMax = pixelAtMax;
}

double PlotAxis::PixelToValue(double pixel) const
{
    // Goes through the drawn range, not the stored one, so a reversed range in between two limit
    // changes still converts.
    return ::PixelToValue(pixel, Drawn(), m_pixelAtMin, m_pixelAtMax);
}

double PlotAxis::ValueToPixel(double value) const
{
    return ::ValueToPixel(value, Drawn(), m_pixelAtMin, m_pixelAtMax);
}
