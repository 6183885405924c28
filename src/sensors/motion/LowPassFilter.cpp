/*
 * Filters one sample at a time, keeping each axis's past inputs and outputs in five-slot rings
 * inside its tIirState. Every call rewrites that state, so each axis needs a state of its own.
 */
#include "sensors/motion/LowPassFilter.h"

const double LowPassB[6] = {9.066644224621e-05, 0.0004533322112311, 0.0009066644224621,
                            0.0009066644224621, 0.0004533322112311, 9.066644224621e-05};
const double LowPassA[6] = {
    1.0, -3.887515711349, 6.144099933287, -4.920284103301, 1.992587743416, -0.3259865359013};

namespace
{
constexpr quint8 kSlots = 5;

quint8 next(quint8 position)
{
    return quint8((position + 1) % kSlots);
}
} // namespace

double FilterSample(double x, tIirState &state)
{
    double acc = x * LowPassB[0];
    for (int i = 1; i <= 4; ++i) {
        acc += LowPassB[i] * state.InputHistory[state.InputPosition];
        state.InputPosition = next(state.InputPosition);
        acc -= LowPassA[i] * state.OutputHistory[state.OutputPosition];
        state.OutputPosition = next(state.OutputPosition);
    }
    // After four advances the position sits one slot behind where it started (from 0 it ends at
    // 4). That slot holds the oldest value, and it is then overwritten with x.
    acc += LowPassB[5] * state.InputHistory[state.InputPosition];
    state.InputHistory[state.InputPosition] = x;
    acc -= LowPassA[5] * state.OutputHistory[state.OutputPosition];
    const double y = acc / LowPassA[0];
    state.OutputHistory[state.OutputPosition] = y;
    return y;
}
