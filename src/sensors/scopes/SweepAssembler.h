#pragma once
// Collects the samples of the oscilloscope's channels 0 and 1 as the stream hands them over
// and gives back whole sweeps: a sweep is `packetSize` samples per shown trace, the traces
// paired in order of arrival. The sensor sends one sweep after another; the window draws
// the newest complete one, once per pump tick.
//
// Bounded: samples of a trace that is not shown are dropped; of several complete sweeps
// only the newest is kept; a channel that runs ahead of the other (its partner lags) keeps
// at most MaxLead sweeps, and each one dropped from its front is dropped from the partner
// too when it arrives, so the two stay paired. In the single shot the first sweep is kept
// and everything after it is dropped until the next start.
#include <QtGlobal>
#include <array>
#include <span>
#include <vector>

class SweepAssembler
{
public:
    static constexpr int MaxLead = 4;

    // A new run: empties the buffers and the counts.
    void Start(int packetSize, bool trace0, bool trace1, bool singleShot);
    // Empties the buffers (the counts of the run stay).
    void Clear();
    // Samples of one block of a channel; channels other than 0 and 1 are ignored.
    void Add(int channel, std::span<const double> values);
    // The newest complete sweep (empty vectors for traces not shown); false when there is
    // none. Older complete sweeps are dropped with it.
    bool TakeNewest(std::vector<double> &trace0, std::vector<double> &trace1);

    int PacketSize() const { return m_packetSize; }
    bool Shown(int channel) const { return m_shown[size_t(channel)]; }
    // Complete sweeps since the start, taken or passed over.
    qint64 SweepsCompleted() const { return m_completed; }
    qint64 SweepsTaken() const { return m_taken; }
    size_t Pending(int channel) const { return m_samples[size_t(channel)].size(); }

private:
    int Complete(int channel) const;
    void DropFront(int channel, int sweeps);

    int m_packetSize = 1024;
    std::array<bool, 2> m_shown{true, true};
    bool m_singleShot = false;
    bool m_done = false; // the single shot has its sweep
    std::array<std::vector<double>, 2> m_samples;
    std::array<qint64, 2> m_skip{0, 0}; // sweeps still to drop on arrival
    qint64 m_completed = 0;
    qint64 m_taken = 0;
};
