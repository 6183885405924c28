#pragma once
// Pairing of the two channel streams of a two-channel sensor. The blocks of channel 0 and
// channel 1 are paired in order of arrival: the i-th averaging block of one channel makes a
// point with the i-th averaging block of the other, never by time stamp. Samples of the faster
// channel wait for the slower one; an averaging block is never split.
//
// When one channel stalls the waiting samples of the other are capped: the oldest whole
// averaging blocks are dropped so that no more than the cap wait, and the first drop of a run
// is reported once.
#include <cstddef>
#include <deque>
#include <vector>

struct PairedPoint {
    double t = 0; // time of the point, seconds from the start of the run
    double f = 0; // mean of the channel-0 block
    double x = 0; // mean of the channel-1 block
};

class ChannelPairing
{
public:
    // Starts a run: `count` samples per point, `period` seconds between samples, at most
    // `backlog` samples waiting per channel (raised to one averaging block when smaller).
    // `firstAt` places the first point at firstAt·count·period (0 or 0.5); point k stands at
    // (k + firstAt)·count·period. Answers false and changes nothing for a count below 1.
    bool Start(int count, double period, std::size_t backlog, double firstAt = 0);

    // Takes one decoded block of `channel`; other channels than 0 and 1 add nothing.
    // Answers the points completed by it, in order.
    std::vector<PairedPoint> Add(int channel, const std::vector<double> &samples);

    std::size_t Waiting(int channel) const;
    int Count() const { return m_count; }
    int Points() const { return m_points; }
    // Samples dropped in this run because the other channel stalled.
    std::size_t Dropped() const { return m_dropped; }
    // True exactly once per run, at the first drop.
    bool TakeDropNotice();

    // A minute of samples at `period` seconds, the usual backlog cap.
    static std::size_t MinuteOfSamples(double period);

private:
    void Cap(std::deque<double> &samples);

    std::deque<double> m_samples[2];
    int m_count = 1;
    double m_period = 0;
    double m_firstAt = 0;
    std::size_t m_backlog = 0;
    int m_points = 0;
    std::size_t m_dropped = 0;
    bool m_noticePending = false;
    bool m_noticeGiven = false;
};
