#pragma once
// How the motion windows turn received values into points: the time of a point, the value
// of an axis as plotted (relative to the first value, filtered), and the magnitude line
// that follows the three axis lines.
#include "sensors/motion/LowPassFilter.h"

#include <vector>

// n sampling periods (microseconds) after the first point, in seconds.
double MotionPointTime(int n, int periodUs);
// The middle of the n-th period, moved by an offset in milliseconds, in seconds.
double OffsetPointTime(int n, int periodUs, double offsetMs);

// One axis of a three-axis window: the reference (the first value since its line was
// emptied) and the filter state.
struct tAxisReading {
    double Reference = 0;
    tIirState Filter;
    // The value to plot for v: the first value of the line (first) becomes the reference;
    // relative subtracts it; filtered passes the result through the low-pass filter.
    double Take(double v, bool first, bool relative, bool filtered);
};

// The magnitudes sqrt(x² + y² + z²) of every index from `from` up to, and excluding, the
// point count of the shortest of the three lines: the magnitude waits for the slowest axis.
std::vector<double> NewMagnitudes(const std::vector<double> &x, const std::vector<double> &y,
                                  const std::vector<double> &z, std::size_t from);
