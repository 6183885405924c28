#pragma once
// One of the four axes of a plot: limits, caption, automatic-limit flags, ticks and label
// format, and the pixel span it occupies on the plot (for pixel <-> value conversion). It
// needs no widget: the plot draws it and keeps its pixel span up to date.
#include "platform/plot/AxisRules.h"

#include <QObject>
#include <QString>

class PlotAxis : public QObject
{
    Q_OBJECT
public:
    enum Side { Bottom, Top, Left, Right };

    explicit PlotAxis(Side side, QObject *parent = nullptr);

    Side GetSide() const { return m_side; }
    bool IsHorizontal() const { return m_side == Bottom || m_side == Top; }

    // The stored limits. Setting one limit by hand turns off that side's automatic flag, so
    // that a range the window sets is the range shown. The limits may be set one after the
    // other through a reversed state; the drawn range (DrawnRange) stays usable meanwhile.
    double Min() const { return m_range.Min; }
    double Max() const { return m_range.Max; }
    AxisRange Range() const { return m_range; }
    AxisRange Drawn() const { return DrawnRange(m_range); }
    void SetMin(double min);
    void SetMax(double max);
    void SetMinMax(double min, double max); // both at once, one change

    // Automatic minimum and maximum: that limit follows the data of the active series drawn
    // against this axis whenever the data change.
    bool AutoMin() const { return m_autoMin; }
    bool AutoMax() const { return m_autoMax; }
    void SetAutoMin(bool on);
    void SetAutoMax(bool on);
    // Applies the automatic flags to the given data extent (the plot calls it).
    void ApplyAutoLimits(const DataExtent &data);

    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);

    // Number of labelled ticks from the minimum to the maximum inclusive; 0 lets the plot
    // choose round tick values.
    int Ticks() const { return m_ticks; }
    void SetTicks(int count);
    // Number pattern of the tick labels ("###0.##"); empty for the general number form.
    QString LabelFormat() const { return m_labelFormat; }
    void SetLabelFormat(const QString &pattern);
    QString TickLabel(double value) const;
    // Tick labels hidden (the ticks stay).
    bool NoTicksLabel() const { return m_noTicksLabel; }
    void SetNoTicksLabel(bool on);
    bool GridVisible() const { return m_gridVisible; }
    void SetGridVisible(bool on);
    bool Visible() const { return m_visible; }
    void SetVisible(bool on);

    // Where the drawn minimum and maximum lie in plot widget pixels (x for a horizontal
    // axis, y for a vertical one: its bottom and its top).
    void SetPixelSpan(double pixelAtMin, double pixelAtMax);
    double PixelAtMin() const { return m_pixelAtMin; }
    double PixelAtMax() const { return m_pixelAtMax; }
    double PixelToValue(double pixel) const;
    double ValueToPixel(double value) const;

Q_SIGNALS:
    // Limits, flags or looks changed: the plot redraws.
    void Changed();

private:
    void SetRange(AxisRange range);

    Side m_side;
    AxisRange m_range{0, 10};
    bool m_autoMin = false;
    bool m_autoMax = false;
    QString m_caption;
    int m_ticks = 0;
    QString m_labelFormat;
    bool m_noTicksLabel = false;
    bool m_gridVisible = true;
    bool m_visible = true;
    double m_pixelAtMin = 0;
    double m_pixelAtMax = 0;
};
