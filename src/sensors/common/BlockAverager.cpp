/*
 * Averages a sample stream in fixed blocks, carrying a partial block over to later calls.
 */
#include "sensors/common/BlockAverager.h"

#include <algorithm>

void BlockAverager::Start(int count)
{
    m_count = std::max(1, count);
    m_missing = m_count;
    m_sum = 0;
}

std::vector<double> BlockAverager::Add(const std::vector<double> &samples)
{
    std::vector<double> means;
    for (double sample : samples) {
        m_sum += sample;
        // Counts down the samples the current block still needs and emits a mean only when it
        // reaches zero.
        if (--m_missing > 0)
            continue;
        means.push_back(m_sum / m_count);
        m_sum = 0;
        m_missing = m_count;
    }
    return means;
}
