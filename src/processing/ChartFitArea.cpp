#include "processing/ChartFitArea.h"

#include "processing/FormatSignificant.h"

#include <algorithm>
#include <cmath>

namespace
{

// A segment counts when both its ends lie inside the interval. The table hands the chart
// its points with x descending, so testing only the left end against the lower bound and
// the right end against the upper one would count segments reaching outside.
bool Counted(std::span<const double> x, std::size_t i, const tChartInterval &interval)
{
    return interval.Contains(x[i - 1]) && interval.Contains(x[i]);
}

} // namespace

double ChartArea(std::span<const double> x, std::span<const double> y, const tChartInterval &interval)
{
    const std::size_t count = std::min(x.size(), y.size());
    double area = 0.0;
    for (std::size_t i = 1; i < count; ++i)
        if (Counted(x, i, interval))
            area += (y[i - 1] + y[i]) * std::fabs(x[i] - x[i - 1]) / 2.0;
    return area;
}

QString ChartAreaLegend(double area)
{
    return QStringLiteral("Площадь = ") + FormatSignificant(3, area);
}

QString ChartAreaFailedMessage()
{
    return QStringLiteral("Невозможно площадь под кривой.\r\nПричина: Недостаточно данных.");
}

QList<QPointF> ChartAreaHatching(std::span<const double> x, std::span<const double> y,
                                 const tChartInterval &interval, int strokes)
{
    const int n = strokes > 0 ? strokes : 5;
    const std::size_t count = std::min(x.size(), y.size());
    QList<QPointF> hatching;
    for (std::size_t i = 1; i < count; ++i) {
        if (!Counted(x, i, interval))
            continue;
        const double x0 = x[i - 1], y0 = y[i - 1], x1 = x[i], y1 = y[i];
        for (int m = 0; m < n; ++m) {
            const double sx = x0 + m * (x1 - x0) / n;
            hatching.append(QPointF(sx, y0 + m * (y1 - y0) / n));
            hatching.append(QPointF(sx, 0.0));
        }
        hatching.append(QPointF(x1, y1));
        hatching.append(QPointF(x1, 0.0));
    }
    return hatching;
}
