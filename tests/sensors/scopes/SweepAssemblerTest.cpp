// Sweeps assembled from channel blocks as the stream parser hands them over.
#include "sensors/scopes/SweepAssembler.h"

#include <gtest/gtest.h>
#include <numeric>
#include <vector>

namespace
{

// Sweep k of channel c: its first sample is k, the rest a ramp from 100 c.
std::vector<double> Sweep(int k, int channel, int n)
{
    std::vector<double> s(static_cast<size_t>(n));
    std::iota(s.begin(), s.end(), 100.0 * channel);
    s[0] = k;
    return s;
}

std::vector<double> Part(const std::vector<double> &s, size_t from, size_t count)
{
    return {s.begin() + qsizetype(from), s.begin() + qsizetype(std::min(s.size(), from + count))};
}

TEST(SweepAssembler, PiecesOfSixtyMakeASweepOfOneHundredAndOne)
{
    SweepAssembler a;
    a.Start(101, true, false, false);
    std::vector<double> stream;
    for (int k = 0; k < 3; ++k) {
        const auto s = Sweep(k, 0, 101);
        stream.insert(stream.end(), s.begin(), s.end());
    }
    std::vector<double> t0, t1;
    std::vector<int> drawn;
    for (size_t at = 0; at < stream.size(); at += 60) {
        a.Add(0, Part(stream, at, 60));
        if (a.TakeNewest(t0, t1)) {
            ASSERT_EQ(t0.size(), 101u);
            EXPECT_TRUE(t1.empty());
            EXPECT_EQ(t0, Sweep(int(t0[0]), 0, 101));
            drawn.push_back(int(t0[0]));
        }
        if (at == 60) {
            EXPECT_EQ(a.Pending(0), 19u); // the first sweep drawn with the second piece
        }
    }
    EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2}));
}

TEST(SweepAssembler, ALaggingChannelIsWaitedForAndPairsStay)
{
    SweepAssembler a;
    a.Start(11, true, true, false);
    std::vector<double> t0, t1;
    // Channel 0 runs three sweeps ahead; nothing is drawn until channel 1 completes one.
    for (int k = 0; k < 3; ++k)
        a.Add(0, Sweep(k, 0, 11));
    a.Add(1, Part(Sweep(0, 1, 11), 0, 10));
    EXPECT_FALSE(a.TakeNewest(t0, t1));
    a.Add(1, Part(Sweep(0, 1, 11), 10, 1));
    ASSERT_TRUE(a.TakeNewest(t0, t1));
    EXPECT_EQ(t0, Sweep(0, 0, 11));
    EXPECT_EQ(t1, Sweep(0, 1, 11));
    a.Add(1, Sweep(1, 1, 11));
    a.Add(1, Sweep(2, 1, 11));
    ASSERT_TRUE(a.TakeNewest(t0, t1));
    // Two pairs were complete: the newest is drawn, both channels of the same sweep.
    EXPECT_EQ(t0[0], 2);
    EXPECT_EQ(t1[0], 2);
    EXPECT_EQ(a.SweepsCompleted(), 3);
    // Other channels are ignored.
    a.Add(2, Sweep(9, 0, 11));
    EXPECT_EQ(a.Pending(0) + a.Pending(1), 0u);
}

TEST(SweepAssembler, BuffersStayBounded)
{
    SweepAssembler a;
    a.Start(11, true, true, false);
    // Channel 1 silent: channel 0 keeps at most MaxLead sweeps.
    for (int k = 0; k < 50; ++k)
        a.Add(0, Sweep(k, 0, 11));
    EXPECT_EQ(a.Pending(0), size_t(SweepAssembler::MaxLead) * 11);
    // Channel 1 catches up; the sweeps dropped from channel 0 are dropped from it too, so
    // the next pair is sweep 46 of both.
    for (int k = 0; k < 47; ++k)
        a.Add(1, Sweep(k, 1, 11));
    std::vector<double> t0, t1;
    ASSERT_TRUE(a.TakeNewest(t0, t1));
    EXPECT_EQ(t0[0], 46);
    EXPECT_EQ(t1[0], 46);
    EXPECT_EQ(a.Pending(0), 3u * 11);
    // A trace that is not shown keeps nothing.
    a.Start(11, true, false, false);
    a.Add(1, Sweep(0, 1, 11));
    EXPECT_EQ(a.Pending(1), 0u);
}

TEST(SweepAssembler, SingleShotKeepsTheFirstSweep)
{
    SweepAssembler a;
    a.Start(11, true, true, true);
    std::vector<double> t0, t1;
    for (int k = 0; k < 2; ++k) {
        a.Add(0, Sweep(k, 0, 11));
        a.Add(1, Sweep(k, 1, 11));
    }
    ASSERT_TRUE(a.TakeNewest(t0, t1));
    EXPECT_EQ(t0[0], 0);
    a.Add(0, Sweep(2, 0, 11));
    a.Add(1, Sweep(2, 1, 11));
    EXPECT_FALSE(a.TakeNewest(t0, t1));
    EXPECT_EQ(a.Pending(0), 0u);
    // Until the next start.
    a.Start(11, true, true, true);
    a.Add(0, Sweep(3, 0, 11));
    a.Add(1, Sweep(3, 1, 11));
    ASSERT_TRUE(a.TakeNewest(t0, t1));
    EXPECT_EQ(t0[0], 3);
}

} // namespace
