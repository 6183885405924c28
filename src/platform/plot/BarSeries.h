#pragma once
// A series drawn as vertical bars, one per point, from the base value up (or down) to y,
// centred on x; used for histograms.
#include "platform/plot/PlotColor.h"
#include "platform/plot/XYDataSeries.h"

class SpectrLines : public XYDataSeries
{
    Q_OBJECT
public:
    explicit SpectrLines(XYPlot *plot);

    PlotColor Color() const { return m_color; }
    void SetColor(PlotColor color);
    // Bar width in pixels.
    int BarWidth() const { return m_barWidth; }
    void SetBarWidth(int pixels);
    // The value the bars start from.
    double BaseValue() const { return m_baseValue; }
    void SetBaseValue(double value);
    // Whether a horizontal line is drawn at the base value.
    bool BaseLineVisible() const { return m_baseLineVisible; }
    void SetBaseLineVisible(bool on);

private:
    void LooksChanged();

    PlotColor m_color = PlotColors::Red;
    int m_barWidth = 5;
    double m_baseValue = 0;
    bool m_baseLineVisible = false;
};
