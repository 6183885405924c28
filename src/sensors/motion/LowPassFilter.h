#pragma once
// The fifth-order low-pass filter of the motion windows: a Butterworth design (bilinear)
// with its -3 dB point at 0.1096 of the Nyquist frequency and unit gain at zero frequency,
// run as a direct-form recursion over two five-slot histories. The filter knows nothing of
// the sampling period, so its corner moves with the sampling rate.
#include <QtGlobal>

// The histories of one axis; all zero when cleared.
struct tIirState {
    double InputHistory[6] = {};  // the first five slots are used
    double OutputHistory[6] = {}; // the first five slots are used
    quint8 InputPosition = 0;     // slot read next
    quint8 OutputPosition = 0;
    void Clear() { *this = tIirState(); }
};

// The stored coefficients: b (input) and a (output), index 0 to 5.
extern const double LowPassB[6];
extern const double LowPassA[6];

// One step of the filter for input x with the axis's state; returns the output. Each
// position moves back by one slot per call, so the slot read first holds the previous value.
double FilterSample(double x, tIirState &state);
