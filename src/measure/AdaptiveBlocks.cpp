/*
 * Collects samples in a fixed buffer until the block closes, then appends either every buffered
 * sample or a single mean, depending on how many blocks have closed since the last jump. Start
 * resets the counters for each measurement, and the caller keeps the output line and passes in its
 * last x.
 */
#include "measure/AdaptiveBlocks.h"

#include <cmath>

void tAdaptiveBlocks::Start(const Settings &settings)
{
    m_settings = settings;
    m_count = 0;
    m_sum = 0;
    // Starting at PacketCount means blocks are averaged from the beginning until a jump is seen.
    m_sinceJump = settings.PacketCount;
    m_first = true;
}

bool tAdaptiveBlocks::Add(double y, double s, std::optional<double> lastX, Points &points)
{
    m_buffer[size_t(m_count)] = y;
    ++m_count;
    m_sum += y;
    if (!m_first && std::fabs(m_buffer[0] - y) >= m_settings.Deflection)
        m_sinceJump = 0;
    m_first = false;

    // With s = 0.005 and Timeout = 0.02, a count of 4 gives 5 * 0.005 = 0.025 > 0.02, so the block
    // closes after four samples; a slow rate can never push a block past Capacity.
    const bool complete = (m_count + 1) * s > m_settings.Timeout || m_count == Capacity;
    if (!complete)
        return false;
    // k is read before the increment, so a jump inside this block (m_sinceJump reset to 0) makes
    // this very block drawn sample by sample.
    const int k = m_sinceJump;
    if (m_sinceJump < m_settings.PacketCount) // counting on past PacketCount changes nothing
        ++m_sinceJump;
    if (k < m_settings.PacketCount) {
        // When the line is empty, x0 = -s puts the first sample at x = 0.
        const double x0 = lastX.value_or(-s);
        for (int j = 1; j <= m_count; ++j)
            points.emplace_back(x0 + j * s, m_buffer[size_t(j - 1)]);
    } else {
        // The mean is placed at the x of the block's last sample; when the line is empty, that is
        // x = 0.
        const double x0 = lastX.value_or(-m_count * s);
        points.emplace_back(x0 + m_count * s, m_sum / m_count);
    }
    m_count = 0;
    m_sum = 0;
    return true;
}
