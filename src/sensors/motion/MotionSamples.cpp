/*
 * Turns sample counts into times and raw values into plotted values. Each tAxisReading carries its
 * own reference and filter state.
 */
#include "sensors/motion/MotionSamples.h"

#include <algorithm>
#include <cmath>

double MotionPointTime(int n, int periodUs)
{
    return n * (periodUs * 0.001 * 0.001);
}

double OffsetPointTime(int n, int periodUs, double offsetMs)
{
    const double dt = periodUs * 0.001 * 0.001;
    // With 20000 µs and an offset of 5 ms, point 0 lies at 0.01 + 0.005 = 0.015 s.
    return n * dt + 0.5 * dt + offsetMs * 0.001;
}

double tAxisReading::Take(double v, bool first, bool relative, bool filtered)
{
    if (first)
        Reference = v;
    const double u = relative ? v - Reference : v;
    return filtered ? FilterSample(u, Filter) : u;
}

std::vector<double> NewMagnitudes(const std::vector<double> &x, const std::vector<double> &y,
                                  const std::vector<double> &z, std::size_t from)
{
    // If x, y and z hold 10, 9 and 8 points and from is 7, only index 7 is produced. A later call
    // from 8 picks up the rest.
    const std::size_t end = std::min({x.size(), y.size(), z.size()});
    std::vector<double> magnitudes;
    for (std::size_t j = from; j < end; ++j)
        magnitudes.push_back(std::sqrt(x[j] * x[j] + y[j] * y[j] + z[j] * z[j]));
    return magnitudes;
}
