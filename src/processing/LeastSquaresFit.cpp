/*
 * Computes least-squares coefficients for a line, a line through the origin or a constant, from
 * sums of x, y, x·y, x² and y² gathered in one pass. Refusals for too few points clear all four
 * outputs through Refuse; a zero x spread or an unknown mode returns false with A and B zeroed but
 * dA and dB left as they were.
 */
#include "processing/LeastSquaresFit.h"

#include <cmath>

namespace
{

bool Refuse(double &A, double &B, double &dA, double &dB)
{
    A = B = dA = dB = 0.0;
    return false;
}

} // namespace

bool LeastSquaresFit(std::span<const double> x, std::span<const double> y, std::int8_t mode, double &A,
                     double &B, double &dA, double &dB)
{
    A = 0.0;
    B = 0.0;
    const std::size_t count = x.size();
    // The constant mode needs only one x too: with x = {1} and y = {2, 4} it gives B = 3.
    const std::size_t needed = mode == kFitLine ? 2 : 1;
    if (count < needed)
        return Refuse(A, B, dA, dB);

    if (mode == kFitConstant) {
        if (y.empty())
            return Refuse(A, B, dA, dB);
        double sumY = 0.0;
        for (double v : y)
            sumY += v;
        B = sumY / double(y.size());
        dA = dB = 0.0;
        return true;
    }
    if (mode != kFitLine && mode != kFitProportional)
        return false;
    if (y.size() < count)
        return Refuse(A, B, dA, dB);

    const double n = double(count);
    double sx = 0.0, sy = 0.0, sxy = 0.0, sx2 = 0.0, sy2 = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        sxy += x[i] * y[i];
        sx2 += x[i] * x[i];
        sy2 += y[i] * y[i];
        sx += x[i];
        sy += y[i];
    }

    if (mode == kFitProportional) {
        if (sx2 == 0.0)
            return false;
        A = sxy / sx2;
        dB = 0.0;
        // fabs keeps the square root real should rounding make Σy²/Σx² come out slightly below A².
        dA = (1.0 / std::pow(n, 0.5)) * std::pow(std::fabs(sy2 / sx2 - A * A), 0.5);
        return true;
    }

    // d is n² times the variance of x: for x = {1, 2, 3}, n = 3, Σx = 6, Σx² = 14, so d = 42 − 36
    // = 6; equal x values give d = 0 and are refused.
    const double d = n * sx2 - sx * sx;
    const double e = n * sy2 - sy * sy;
    if (d == 0.0)
        return false;
    A = (n * sxy - sx * sy) / d;
    B = (sy * sx2 - sxy * sx) / d;
    dA = (1.0 / std::pow(n, 0.5)) * std::pow(std::fabs(e / d - A * A), 0.5);
    // The intercept's error grows with the distance of the points from x = 0.
    dB = dA * std::pow(sx2 / n, 0.5);
    return true;
}
