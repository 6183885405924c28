#pragma once
// Block averaging of the decimal-stream windows: every count samples make one point, their
// mean. A block of the stream need not fill an averaging block; what is left over waits for
// the next stream block, so no sample is lost between blocks.
#include <vector>

class BlockAverager
{
public:
    // Starts a run with `count` samples per point (at least 1).
    void Start(int count);
    // The means completed by these samples, in order.
    std::vector<double> Add(const std::vector<double> &samples);

    int Count() const { return m_count; }
    double Sum() const { return m_sum; }
    int Missing() const { return m_missing; }

private:
    int m_count = 1;
    int m_missing = 1;
    double m_sum = 0;
};
