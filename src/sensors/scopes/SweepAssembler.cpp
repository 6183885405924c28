/*
 * Keeps one flat sample buffer per channel in which each run of packetSize samples is a sweep.
 * Start sets the size, the shown traces and the mode. Add appends the stream's blocks and trims a
 * channel that runs too far ahead, recording in m_skip how many sweeps the partner still owes.
 * TakeNewest pairs the channels' complete sweeps, returns one and discards the rest.
 */
#include "sensors/scopes/SweepAssembler.h"

#include <algorithm>

void SweepAssembler::Start(int packetSize, bool trace0, bool trace1, bool singleShot)
{
    // The size is at least 1, so Complete never divides by zero.
    m_packetSize = std::max(packetSize, 1);
    m_shown = {trace0, trace1};
    m_singleShot = singleShot;
    m_completed = 0;
    m_taken = 0;
    Clear();
}

void SweepAssembler::Clear()
{
    for (auto &samples : m_samples)
        samples.clear();
    m_skip = {0, 0};
    m_done = false;
}

int SweepAssembler::Complete(int channel) const
{
    // Integer division ignores a partial tail. For example, 250 samples with a packet size of 101
    // make 2 complete sweeps.
    return int(m_samples[size_t(channel)].size() / size_t(m_packetSize));
}

void SweepAssembler::DropFront(int channel, int sweeps)
{
    auto &samples = m_samples[size_t(channel)];
    samples.erase(samples.begin(), samples.begin() + qsizetype(sweeps) * m_packetSize);
}

void SweepAssembler::Add(int channel, std::span<const double> values)
{
    // Blocks for a bad channel, a hidden trace, or a single shot that already has its sweep are
    // discarded.
    if (channel < 0 || channel > 1 || !m_shown[size_t(channel)] || m_done)
        return;
    auto &samples = m_samples[size_t(channel)];
    samples.insert(samples.end(), values.begin(), values.end());
    // Sweeps whose partner was dropped go as they complete.
    const int other = 1 - channel;
    while (m_skip[size_t(channel)] > 0 && Complete(channel) > 0) {
        DropFront(channel, 1);
        --m_skip[size_t(channel)];
    }
    if (m_shown[size_t(other)]) {
        // For example, channel 0 with 7 complete sweeps and channel 1 with 2 gives a lead of 5.
        // One sweep is dropped from channel 0, channel 1 will drop its next arriving sweep, and
        // the dropped sweep counts as completed.
        const int lead = Complete(channel) - Complete(other);
        if (lead > MaxLead) {
            DropFront(channel, lead - MaxLead);
            m_skip[size_t(other)] += lead - MaxLead;
            m_completed += lead - MaxLead;
        }
    }
}

bool SweepAssembler::TakeNewest(std::vector<double> &trace0, std::vector<double> &trace1)
{
    trace0.clear();
    trace1.clear();
    if (m_done)
        return false;
    int complete = 0;
    if (m_shown[0] && m_shown[1])
        complete = std::min(Complete(0), Complete(1));
    else if (m_shown[0] || m_shown[1])
        complete = Complete(m_shown[0] ? 0 : 1);
    if (complete == 0)
        return false;
    // The single shot keeps the first sweep; otherwise the newest.
    const int pick = m_singleShot ? 0 : complete - 1;
    std::array<std::vector<double> *, 2> out{&trace0, &trace1};
    for (int channel = 0; channel < 2; ++channel) {
        if (!m_shown[size_t(channel)])
            continue;
        const auto &samples = m_samples[size_t(channel)];
        const auto first = samples.begin() + qsizetype(pick) * m_packetSize;
        out[size_t(channel)]->assign(first, first + m_packetSize);
        // Every complete sweep goes, including the one copied; a partial tail stays for the next
        // block.
        DropFront(channel, complete);
    }
    m_completed += complete;
    ++m_taken;
    // After the single shot both buffers are emptied and Add refuses input until Start.
    if (m_singleShot) {
        m_done = true;
        for (auto &samples : m_samples)
            samples.clear();
    }
    return true;
}
