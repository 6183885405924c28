/*
 * Pairs the sample streams of two channels block by block: Add queues a block, emits one point per
 * complete averaging block present on both channels, and trims the queue it grew with Cap; Start
 * resets all state for a new run.
 */
#include "sensors/twochannel/ChannelPairing.h"

#include <algorithm>
#include <cmath>

bool ChannelPairing::Start(int count, double period, std::size_t backlog, double firstAt)
{
    if (count < 1)
        return false;
    m_count = count;
    m_period = period;
    m_firstAt = firstAt;
    // The backlog is at least one block, so a full block can always wait; e.g. count 100 with
    // backlog 50 gives 100.
    m_backlog = std::max<std::size_t>(backlog, static_cast<std::size_t>(count));
    m_samples[0].clear();
    m_samples[1].clear();
    m_points = 0;
    m_dropped = 0;
    m_noticePending = false;
    m_noticeGiven = false;
    return true;
}

std::vector<PairedPoint> ChannelPairing::Add(int channel, const std::vector<double> &samples)
{
    std::vector<PairedPoint> points;
    if (channel != 0 && channel != 1)
        return points;
    m_samples[channel].insert(m_samples[channel].end(), samples.begin(), samples.end());
    const auto n = static_cast<std::size_t>(m_count);
    while (m_samples[0].size() >= n && m_samples[1].size() >= n) {
        double sums[2] = {0, 0};
        for (int c = 0; c < 2; ++c) {
            for (std::size_t i = 0; i < n; ++i)
                sums[c] += m_samples[c][i];
            m_samples[c].erase(m_samples[c].begin(), m_samples[c].begin() + static_cast<long>(n));
        }
        PairedPoint p;
        // With count 10, period 0.001 s and firstAt 0.5, points stand at 0.005 s, 0.015 s, and so
        // on.
        p.t = (m_points + m_firstAt) * m_count * m_period;
        p.f = sums[0] / m_count;
        p.x = sums[1] / m_count;
        points.push_back(p);
        ++m_points;
    }
    // Only the channel just fed can have grown, so only its queue is capped.
    Cap(m_samples[channel]);
    return points;
}

void ChannelPairing::Cap(std::deque<double> &samples)
{
    if (samples.size() <= m_backlog)
        return;
    // Whole averaging blocks go, so the blocks that stay keep their bounds.
    const std::size_t n = static_cast<std::size_t>(m_count);
    const std::size_t over = samples.size() - m_backlog;
    // Rounds the excess up to whole blocks: count 4, backlog 10 and 13 waiting drop 4, leaving 9.
    const std::size_t drop = std::min(samples.size(), (over + n - 1) / n * n);
    samples.erase(samples.begin(), samples.begin() + static_cast<long>(drop));
    m_dropped += drop;
    if (!m_noticeGiven)
        m_noticePending = true;
}

std::size_t ChannelPairing::Waiting(int channel) const
{
    return channel == 0 || channel == 1 ? m_samples[channel].size() : 0;
}

bool ChannelPairing::TakeDropNotice()
{
    if (!m_noticePending)
        return false;
    m_noticePending = false;
    m_noticeGiven = true;
    return true;
}

std::size_t ChannelPairing::MinuteOfSamples(double period)
{
    // A zero, negative or NaN period falls back to 60000 samples; 0.001 s gives 60000 as well.
    if (!(period > 0))
        return 60000;
    return static_cast<std::size_t>(std::ceil(60.0 / period));
}
