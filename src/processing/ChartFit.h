#pragma once
// Least-squares fits of a chart's points by the curve types the processing template
// offers: the points are transformed so that the curve becomes a straight line, fitted by
// LeastSquaresFit, and the coefficients turned into the texts of the coefficient list and
// the legend. Plain functions over x/y vectors; the chart window draws what they return.
#include "core/Exceptions.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The curve types, as the type list of a chart names them.
namespace ChartCurve
{
inline const QString Line = QStringLiteral("Y=A\u00B7X+B");
inline const QString Proportional = QStringLiteral("Y=A\u00B7X");
inline const QString Parabola = QStringLiteral("Y=A\u00B7X^2+B\u00B7X");
inline const QString Constant = QStringLiteral("Y=B");
inline const QString Root = QStringLiteral("Y=A\u00B7X^0.5");
inline const QString Square = QStringLiteral("Y=A\u00B7X^2");
inline const QString ParabolaOffset = QStringLiteral("Y=A\u00B7X^2+B\u00B7X+Yo");
inline const QString CosineSquare = QStringLiteral("Y=A\u00B7cos^2(W-Wo)");
inline const QString Harmonic =
    QStringLiteral("Y=A\u00B7cos(2\u043F/T\u00B7t+B)"); // no transform: never fits
} // namespace ChartCurve

// The template keys of one curve type of a chart; empty when not given.
struct tChartFitKeys {
    QString LineType, InvX, InvY, Func, FormatA, FormatB, InvA, InvB;
};

// The x range a fit or an area works on: the begin and end markers where shown,
// otherwise the smallest and largest x of the points; swapped when reversed.
struct tChartInterval {
    double lower = 0.0, upper = 0.0;
    bool Contains(double x) const { return lower <= x && x <= upper; }
};
tChartInterval ChartFitInterval(std::span<const double> x, std::optional<double> beginMarker,
                                std::optional<double> endMarker);

// The pairs handed to the straight-line fit and its mode.
struct tChartFitPoints {
    std::vector<double> X, Y;
    std::int8_t mode = 1;
};

// "Неизвестный тип кривой." for a type of the template's own that lacks one of InvX,
// InvY and Func.
class EUnknownCurve : public Exception
{
public:
    EUnknownCurve();
};

// The fit mode of a transformed type: 1 when LineType is empty, its integer otherwise,
// -1 (accepted by no mode) for a text that is no integer.
std::int8_t ChartFitLineType(const QString &lineType);

// Transformed points of the type inside the interval. `variables` is the base list; the
// InvX/InvY formulas see it followed by X and Y at full precision. EUnknownCurve as above.
tChartFitPoints ChartFitPoints(const QString &type, const tChartFitKeys &keys, std::span<const double> x,
                               std::span<const double> y, const tChartInterval &interval,
                               const QString &variables);

// A line "name=value" of a chart's coefficient list.
struct tChartCoefficient {
    QString name, value;
};

struct tChartFit {
    bool made = false; // false: "Невозможно вычислить коэффициенты кривой..." and no curve
    double A = 0, B = 0, dA = 0, dB = 0;
    QString AText, BText, dAText, dBText; // as stored in the coefficient list
    QString delta;                        // the errors label, " dA=... dB=..."
    QString legend;                       // the curve type with its coefficients filled in
    QString coefficientVariables;         // the base list followed by the chart's coefficients
};

// The whole fit of chart `chart`: transformed points, the fit, the texts. The
// coefficient list gets (or updates) its "A", "dA", "B" and "dB" lines when the fit was
// made and is left alone otherwise.
tChartFit ChartCalcCoeff(int chart, const QString &type, const tChartFitKeys &keys, std::span<const double> x,
                         std::span<const double> y, const tChartInterval &interval, const QString &variables,
                         QList<tChartCoefficient> &coefficients);

// The drawn curve: x from the axis minimum in hundredths of the axis range while below the
// maximum. Built-in types use the full-precision A and B; Func formulas read the
// coefficients as the list shows them. Points whose value cannot be computed are left out.
QList<QPointF> ChartFitCurve(const QString &type, const tChartFitKeys &keys, const tChartFit &fit,
                             double axisMin, double axisMax);

// The message of a fit that could not be made.
QString ChartFitFailedMessage();
