/*
 * Stateless arithmetic. For standard addition, AdditionDeltaC gives the concentration step and
 * AdditionRatioZ turns the three potentials into z. SolveAdditionRatio then finds r, the step over
 * Cx.
 */
#include "sensors/ion/IonConversions.h"

#include <cmath>

namespace
{
constexpr double RatioLow = 0.01; // keeps the search away from the trivial root r = 0
constexpr double RatioHigh = 28;
constexpr double Tolerance = 1e-6;
constexpr int MaxIterations = 1001;
} // namespace

double IonMolarMass(const QString &modelCode)
{
    if (modelCode == QLatin1String("R881"))
        return 35.5;
    if (modelCode == QLatin1String("R861"))
        return 62;
    return 1;
}

double ConvertIonValue(int quantity, double v, const QString &modelCode)
{
    switch (quantity) {
    case IonQuantity::Potential:
    case IonQuantity::Exponent:
        return v;
    case IonQuantity::Activity:
        return std::pow(10.0, -v);
    case IonQuantity::Concentration:
        // For example, v = 3 on an R881 gives 10^-3 * 1000 * 35.5 = 35.5.
        return std::pow(10.0, -v) * 1000 * IonMolarMass(modelCode);
    default:
        return 0;
    }
}

std::optional<double> AdditionDeltaC(double co, double vo, double vx)
{
    if (vx + vo == 0)
        return std::nullopt;
    return co * vo / (vx + vo);
}

std::optional<double> AdditionRatioZ(double ex, double e1, double e2)
{
    if (e1 == ex)
        return std::nullopt;
    return (e2 - ex) / (e1 - ex);
}

double AdditionResidual(double r, double z)
{
    // At r = 0 this is 0 for every z, which is why the search starts at 0.01.
    return std::pow(1 + r, z) - (1 + 2 * r);
}

std::optional<double> SolveAdditionRatio(double z)
{
    if (!std::isfinite(z))
        return std::nullopt;
    double lo = RatioLow, hi = RatioHigh;
    const double atLow = AdditionResidual(lo, z);
    const double atHigh = AdditionResidual(hi, z);
    if (atLow == 0)
        return lo;
    if (atHigh == 0)
        return hi;
    // For example, z = 2 gives the residual r^2, positive at both ends, so nothing is returned.
    if (atLow * atHigh > 0)
        return std::nullopt;
    double mid = lo;
    for (int i = 0; i < MaxIterations; ++i) {
        mid = lo + (hi - lo) / 2;
        const double atMid = AdditionResidual(mid, z);
        if (std::fabs(atMid) <= Tolerance)
            break;
        // The half whose ends differ in sign is kept; the residual at lo is recomputed on each
        // pass.
        if (AdditionResidual(lo, z) * atMid > 0)
            lo = mid;
        else
            hi = mid;
    }
    // If all the halvings pass without reaching the tolerance, the last midpoint is still
    // returned.
    return mid;
}
