#pragma once
// The arithmetic of the 3D surface graph: axis limits with fixed values and inversion,
// tick steps and labels, the colour of a vertex and the clamping of the data's index
// ranges. Plain functions, so they are tested without a window.
#include <QColor>
#include <QString>
#include <vector>

// The limits of one axis. Fixed limits replace the computed ones; an unfixed limit is
// stored back as the new fixed value, as the graph keeps it.
struct tGraphAxisLimits {
    double Min = 0;
    double Max = 1;
};

// Limits of the values: the computed minimum and maximum, each replaced by its fixed value
// when `fixMin` / `fixMax` are set; a range narrower than |max| * 1e-5 + 1e-7 is widened
// to that width above the minimum; `invert` swaps them.
tGraphAxisLimits GraphAxisLimits(double computedMin, double computedMax, bool fixMin, double fixedMin,
                                 bool fixMax, double fixedMax, bool invert);

// The tick step of a range: range / 8 brought to 1, 2 or 5 times a power of ten, rounded up.
double GraphTickStep(double min, double max);
// The ticks from the smallest multiple of the step not below the minimum, at most 100.
std::vector<double> GraphTicks(double min, double max);
// A tick label: "0" below 1e-4 of the step; "%#.3g" below 0.01 or above 100000; from 10000
// "%.2f", from 1000 "%.3f", from 100 "%.4f", from 10 "%.5f", else "%.6f"; trailing zeros and
// point removed unless there is an exponent.
QString GraphTickLabel(double value, double step);

// The colour of a vertex at fraction `r` (0..1) along the colour axis: the fraction is
// folded `repeats` times between the two colours.
QColor GraphVertexColor(double r, int repeats, const QColor &first, const QColor &second);

// One direction's index range of SetData: negative indexes become 0, the first and last
// index at most size - 1, steps below 1 become 1.
struct tGraphIndexRange {
    int First = 0;
    int Last = 0;
    int Step = 1;
};
tGraphIndexRange ClampGraphIndexRange(int first, int last, int step, int size);
