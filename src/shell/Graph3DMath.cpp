/*
 * Stateless arithmetic for the surface graph: axis limits with fixed values, widening and
 * inversion; tick steps, positions and labels; vertex colours; and index-range clamping. Each
 * result depends only on the arguments.
 */
#include "shell/Graph3DMath.h"

#include <cmath>
#include <utility>

tGraphAxisLimits GraphAxisLimits(double computedMin, double computedMax, bool fixMin, double fixedMin,
                                 bool fixMax, double fixedMax, bool invert)
{
    tGraphAxisLimits limits{fixMin ? fixedMin : computedMin, fixMax ? fixedMax : computedMax};
    // Example: min = max = 5 gives width 5e-5 + 1e-7, so Max becomes 5.0000501; the widening also
    // catches max below min.
    const double width = std::fabs(limits.Max) * 0.00001 + 0.0000001;
    if (limits.Max - limits.Min < width)
        limits.Max = limits.Min + width;
    if (invert)
        std::swap(limits.Min, limits.Max);
    return limits;
}

double GraphTickStep(double min, double max)
{
    const double range = std::fabs(max - min);
    if (!(range > 0) || !std::isfinite(range))
        return 1;
    // Example: range 10 gives step 1.25, already within 0.5..5, so it rounds up to 2. Range 0.3
    // gives 0.0375, scaled by 100 to 3.75, rounded to 5, so the step is 0.05.
    double step = range / 8;
    double power = 1;
    while (step * power < 0.5)
        power *= 10;
    while (step * power > 5)
        power /= 10;
    const double scaled = step * power;
    const double rounded = scaled <= 1 ? 1 : scaled <= 2 ? 2 : scaled <= 5 ? 5 : 10;
    return rounded / power;
}

std::vector<double> GraphTicks(double min, double max)
{
    if (min > max)
        std::swap(min, max);
    const double step = GraphTickStep(min, max);
    std::vector<double> ticks;
    // The first tick is the smallest multiple of the step at or above min. The 1e-9 tolerance
    // keeps max itself despite rounding, and the count stops at 100.
    for (double tick = std::ceil(min / step) * step; tick <= max + step * 1e-9 && ticks.size() < 100;
         tick += step)
        ticks.push_back(tick);
    return ticks;
}

QString GraphTickLabel(double value, double step)
{
    const double size = std::fabs(value);
    if (size < 0.0001 * std::fabs(step))
        return QStringLiteral("0");
    QString text;
    if (size < 0.01 || size > 100000)
        text = QString::asprintf("%#.3g", value);
    else if (size >= 10000)
        text = QString::asprintf("%.2f", value);
    else if (size >= 1000)
        text = QString::asprintf("%.3f", value);
    else if (size >= 100)
        text = QString::asprintf("%.4f", value);
    else if (size >= 10)
        text = QString::asprintf("%.5f", value);
    else
        text = QString::asprintf("%.6f", value);
    // An exponent form is returned as printed. Otherwise, trimming turns "2.500000" into "2.5",
    // "3.000000" into "3", and "%#.3g" output "0.00500" into "0.005".
    if (text.contains(QLatin1Char('e')) || text.contains(QLatin1Char('E')))
        return text;
    if (text.contains(QLatin1Char('.'))) {
        while (text.endsWith(QLatin1Char('0')))
            text.chop(1);
        if (text.endsWith(QLatin1Char('.')))
            text.chop(1);
    }
    return text;
}

QColor GraphVertexColor(double r, int repeats, const QColor &first, const QColor &second)
{
    // A triangle wave: t runs 0..2 and folds back to 0..1. With repeats 1, r = 0 gives the first
    // colour and r = 1 the second; with repeats 2, r = 0.5 gives the second colour and r = 1 the
    // first again.
    double t = repeats * r / 2;
    t = (t - std::floor(t)) * 2;
    if (t > 1)
        t = 2 - t;
    auto mix = [t](int a, int b) { return int(std::lround(a * (1 - t) + b * t)); };
    return QColor(mix(first.red(), second.red()), mix(first.green(), second.green()),
                  mix(first.blue(), second.blue()));
}

tGraphIndexRange ClampGraphIndexRange(int first, int last, int step, int size)
{
    // An empty size gives top 0, so every index clamps to 0.
    const int top = qMax(0, size - 1);
    return {qBound(0, first, top), qBound(0, last, top), qMax(1, step)};
}
