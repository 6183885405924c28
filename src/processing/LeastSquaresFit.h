#pragma once
// Straight-line least-squares fit with the errors of its coefficients.
#include <cstdint>
#include <span>

enum : std::int8_t {
    kFitLine = 1,         // y = A·x + B
    kFitProportional = 2, // y = A·x
    kFitConstant = 3,     // y = B
};

// Fits the points (x[i], y[i]) with the form chosen by `mode`. Returns true when the fit
// was made; A, B, dA and dB are meaningful only then. A and B are 0.0 on every refusal.
//   mode 1: needs 2 points and x values that are not all equal;
//           dA = sqrt(|(n·Σy² − (Σy)²) / (n·Σx² − (Σx)²) − A²| / n), dB = dA·sqrt(Σx²/n);
//   mode 2: needs 1 point and an x other than 0; dA = sqrt(|Σy²/Σx² − A²| / n), dB = 0;
//   mode 3: needs 1 x and 1 y; B is the mean of all y, dA = dB = 0.
// In modes 1 and 2 the count of x is the count of points; fewer y than x is refused.
bool LeastSquaresFit(std::span<const double> x, std::span<const double> y, std::int8_t mode, double &A,
                     double &B, double &dA, double &dB);
