/*
 * Fits chart points by least squares after turning each curve type into a straight-line problem.
 * ChartFitInterval picks the x range, and ChartFitPoints transforms the points inside it, for
 * transformed types through the template's InvX/InvY formulas. ChartCalcCoeff fits those points,
 * writes the A, dA, B and dB texts into the coefficient list and builds the legend. ChartFitCurve
 * needs the tChartFit that ChartCalcCoeff returns, because it samples the curve from that fit's
 * coefficients and, for Func types, from its coefficientVariables.
 */
#include "processing/ChartFit.h"

#include "platform/NumberFormat.h"
#include "processing/CalcFieldsFormula.h"
#include "processing/ChartFitLegend.h"
#include "processing/FormatSignificant.h"
#include "processing/LeastSquaresFit.h"

#include <algorithm>
#include <cmath>

namespace
{

bool IsOwnFunction(const QString &type)
{
    using namespace ChartCurve;
    // Any type other than the nine built-in ones is the template's own and is computed entirely
    // through its formulas.
    return type != Line && type != Proportional && type != Parabola && type != Constant && type != Root &&
           type != Square && type != ParabolaOffset && type != CosineSquare && type != Harmonic;
}

bool IsTransformed(const QString &type)
{
    // ParabolaOffset and CosineSquare go through InvX/InvY as own types do, and take their fit
    // mode from LineType.
    return type == ChartCurve::ParabolaOffset || type == ChartCurve::CosineSquare || IsOwnFunction(type);
}

QString PointVariables(const QString &variables, double x, double y)
{
    // Example: the list "a=1" gives "a=1;X=<x>;Y=<y>;".
    return JoinVariables(variables, QStringLiteral("X=") + FullPrecisionText(x) + QStringLiteral(";Y=") +
                                        FullPrecisionText(y));
}

QString CoefficientText(double value, const QString &format)
{
    // Without a format, the value is given to three significant digits; with one, FormatFloat is
    // used with ".".
    return format.isEmpty() ? FormatSignificant(3, value) : FormatFloat(format, value, QLatin1Char('.'));
}

void SetCoefficient(QList<tChartCoefficient> &coefficients, const QString &name, const QString &value)
{
    for (tChartCoefficient &line : coefficients)
        if (line.name.compare(name, Qt::CaseInsensitive) == 0) {
            line.value = value;
            return;
        }
    coefficients.append({name, value});
}

} // namespace

EUnknownCurve::EUnknownCurve() : Exception(QStringLiteral("Неизвестный тип кривой.")) {}

QString ChartFitFailedMessage()
{
    return QStringLiteral("Невозможно вычислить коэффициенты кривой.\r\nПричина: Недостаточно данных.");
}

tChartInterval ChartFitInterval(std::span<const double> x, std::optional<double> beginMarker,
                                std::optional<double> endMarker)
{
    tChartInterval interval;
    // With no points, the interval stays [0, 0] unless the markers set it.
    if (!x.empty()) {
        const auto [low, high] = std::minmax_element(x.begin(), x.end());
        interval = {*low, *high};
    }
    if (beginMarker)
        interval.lower = *beginMarker;
    if (endMarker)
        interval.upper = *endMarker;
    // Markers set in reverse, such as begin 5 and end 2, give the interval [2, 5].
    if (interval.lower > interval.upper)
        std::swap(interval.lower, interval.upper);
    return interval;
}

std::int8_t ChartFitLineType(const QString &lineType)
{
    // An empty LineType gives mode 1 and "3" gives 3, while "abc" or "300" give -1.
    if (lineType.trimmed().isEmpty())
        return 1;
    bool ok = false;
    const int mode = lineType.trimmed().toInt(&ok);
    return ok && mode >= -128 && mode <= 127 ? std::int8_t(mode) : std::int8_t(-1);
}

tChartFitPoints ChartFitPoints(const QString &type, const tChartFitKeys &keys, std::span<const double> x,
                               std::span<const double> y, const tChartInterval &interval,
                               const QString &variables)
{
    using namespace ChartCurve;
    // Own types need all three formulas, and this is checked before any point is read.
    if (IsOwnFunction(type) && (keys.InvX.isEmpty() || keys.InvY.isEmpty() || keys.Func.isEmpty()))
        throw EUnknownCurve();

    tChartFitPoints points;
    const bool transformed = IsTransformed(type);
    // Line and Parabola take the line mode and Constant the constant mode. Proportional, Root,
    // Square and Harmonic take the proportional mode.
    points.mode = transformed                        ? ChartFitLineType(keys.LineType)
                  : type == Line || type == Parabola ? std::int8_t(kFitLine)
                  : type == Constant                 ? std::int8_t(kFitConstant)
                                                     : std::int8_t(kFitProportional);
    // Values beyond the length of the shorter vector are ignored.
    const std::size_t count = std::min(x.size(), y.size());
    for (std::size_t i = 0; i < count; ++i) {
        const double px = x[i], py = y[i];
        // Points outside the interval are skipped, while points on either bound are included.
        if (!interval.Contains(px))
            continue;
        if (transformed) {
            // The formulas see X and Y at full precision: a value formatted to a few
            // decimals would turn small measurements into 0.
            const QString list = PointVariables(variables, px, py);
            double X = px, Y = 0.0;
            // Without InvX, the point keeps its own x.
            if (!keys.InvX.isEmpty()) {
                const auto value = FormulaValue(keys.InvX, list);
                // A point whose InvX or InvY does not check is skipped rather than fitted with a
                // default value.
                if (!value)
                    continue;
                X = *value;
            }
            if (!keys.InvY.isEmpty()) {
                const auto value = FormulaValue(keys.InvY, list);
                if (!value)
                    continue;
                Y = *value;
            } else if (std::fabs(px) > 1e-6) {
                Y = py / px;
            } else {
                continue;
            }
            points.X.push_back(X);
            points.Y.push_back(Y);
        } else if (type == Parabola) {
            // Y=A·X²+B·X divided by x is the line Y/X=A·X+B; for example, the point (2, 10)
            // becomes the pair (2, 5).
            if (std::fabs(px) > 1e-6) {
                points.X.push_back(px);
                points.Y.push_back(py / px);
            }
        } else if (type == Root) {
            // Root fits Y against √X, so points with negative x are left out.
            if (px >= 0) {
                points.X.push_back(std::sqrt(px));
                points.Y.push_back(py);
            }
        } else if (type == Square) {
            // Square fits Y against X², and points with y < 0 are left out.
            if (py >= 0) {
                points.X.push_back(px * px);
                points.Y.push_back(py);
            }
        } else if (type != Harmonic) {
            points.X.push_back(px);
            points.Y.push_back(py);
        }
    }
    return points;
}

tChartFit ChartCalcCoeff(int chart, const QString &type, const tChartFitKeys &keys, std::span<const double> x,
                         std::span<const double> y, const tChartInterval &interval, const QString &variables,
                         QList<tChartCoefficient> &coefficients)
{
    const tChartFitPoints points = ChartFitPoints(type, keys, x, y, interval, variables);
    tChartFit fit;
    // LeastSquaresFit fills A, B and their errors and reports whether the fit was made; when it
    // was not, the coefficient list is left untouched.
    fit.made = LeastSquaresFit(points.X, points.Y, points.mode, fit.A, fit.B, fit.dA, fit.dB);
    if (!fit.made)
        return fit;

    fit.AText = CoefficientText(fit.A, keys.FormatA);
    fit.BText = CoefficientText(fit.B, keys.FormatB);
    fit.dAText = FormatSignificant(3, fit.dA);
    fit.dBText = FormatSignificant(3, fit.dB);
    fit.delta = QStringLiteral(" dA=") + fit.dAText + QStringLiteral(" dB=") + fit.dBText;
    // The list holds the coefficient texts, not the full-precision values, so formulas reading
    // Chart<k>_A see the text value.
    SetCoefficient(coefficients, QStringLiteral("A"), fit.AText);
    SetCoefficient(coefficients, QStringLiteral("dA"), fit.dAText);
    SetCoefficient(coefficients, QStringLiteral("B"), fit.BText);
    SetCoefficient(coefficients, QStringLiteral("dB"), fit.dBText);

    QString chartList;
    // Every line of the list, including lines the fit did not write, becomes a Chart<chart>_<name>
    // entry.
    for (const tChartCoefficient &line : coefficients)
        chartList += QStringLiteral("Chart%1_%2=%3;").arg(chart).arg(line.name, line.value);
    fit.coefficientVariables = JoinVariables(variables, chartList);

    // The inverse transforms change the legend only; the coefficient list keeps the fit.
    QString aLegend = fit.AText, bLegend = fit.BText;
    // An InvA or InvB formula that does not check leaves the fitted text in the legend.
    if (!keys.InvA.isEmpty())
        if (const auto value = FormulaValue(keys.InvA, fit.coefficientVariables))
            aLegend = CoefficientText(*value, keys.FormatA);
    if (!keys.InvB.isEmpty())
        if (const auto value = FormulaValue(keys.InvB, fit.coefficientVariables))
            bLegend = CoefficientText(*value, keys.FormatB);
    // Without a source value Yo (Wo) the offset reads as 0, so no placeholder is left standing.
    const QString yo = FormatSignificant(
        3, FormulaValue(QStringLiteral(":Source_Yo"), fit.coefficientVariables).value_or(0.0));
    const QString wo = FormatSignificant(
        3, FormulaValue(QStringLiteral(":Source_Wo"), fit.coefficientVariables).value_or(0.0));
    fit.legend = ChartFitLegend(type, aLegend, bLegend, yo, wo);
    return fit;
}

QList<QPointF> ChartFitCurve(const QString &type, const tChartFitKeys &keys, const tChartFit &fit,
                             double axisMin, double axisMax)
{
    using namespace ChartCurve;
    QList<QPointF> curve;
    // When no fit was made, or the axis range is empty or reversed, nothing is drawn.
    if (!fit.made || !(axisMax > axisMin))
        return curve;
    // The axis range is sampled in hundredths: for axis 0..10, x runs 0, 0.1, 0.2, ... for as long
    // as x stays below 10.
    const double step = (axisMax - axisMin) / 100.0;
    const double A = fit.A, B = fit.B;
    for (int i = 0;; ++i) {
        const double x = axisMin + i * step;
        if (!(x < axisMax))
            break;
        std::optional<double> y;
        if (type == Line)
            y = A * x + B;
        else if (type == Proportional)
            y = A * x;
        else if (type == Parabola)
            y = A * x * x + B * x;
        else if (type == Constant)
            y = B;
        else if (type == Root)
            y = x >= 0 ? std::optional<double>(A * std::sqrt(x)) : std::nullopt;
        else if (type == Square)
            y = A * x * x;
        else if ((type == ParabolaOffset || type == CosineSquare) && keys.Func.isEmpty())
            y = A * x * x + B * x;
        else if (!keys.Func.isEmpty())
            y = FormulaValue(keys.Func, JoinVariables(fit.coefficientVariables,
                                                      QStringLiteral("X=") + FullPrecisionText(x)));
        // Values that are not finite or whose formula does not check are left out, so the curve
        // can have gaps.
        if (y && std::isfinite(*y))
            curve.append(QPointF(x, *y));
    }
    return curve;
}
