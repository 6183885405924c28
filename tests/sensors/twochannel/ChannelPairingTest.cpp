// Pairing of the two channel streams: blocks paired in order of arrival, never split, never
// slipped; the time of a point; the backlog cap when one channel stalls.
#include "sensors/twochannel/ChannelPairing.h"

#include <gtest/gtest.h>

namespace
{

// One Add call's input: a channel number and its samples.
struct Block {
    int channel;
    std::vector<double> samples;
};

// Every case starts with a period of 0.5 s and a cap of 1000; in the first, N = 3 gives means
// (1+2+3)/3 = 2 and (4+5+6)/3 = 5 on channel 0 and 20 and 50 on channel 1, at t = 0 and 3·0.5 =
// 1.5, while each seventh sample waits.
TEST(ChannelPairing, PairsBlocksInOrderOfArrival)
{
    const struct {
        const char *name;
        int count;
        double firstAt;
        std::vector<Block> blocks;
        std::vector<PairedPoint> points; // t with a period of 0.5 s
        std::size_t waiting0, waiting1;
    } cases[] = {
        {"N = 3 with 7 samples on each channel",
         3,
         0,
         {{0, {1, 2, 3, 4, 5, 6, 7}}, {1, {10, 20, 30, 40, 50, 60, 70}}},
         {{0, 2, 20}, {1.5, 5, 50}},
         1,
         1},
        {"channel 0 alone adds nothing, the pairs form when channel 1 comes",
         1,
         0,
         {{0, {1, 2}}, {0, {3}}, {1, {10}}, {1, {20, 30, 40}}},
         {{0, 1, 10}, {0.5, 2, 20}, {1.0, 3, 30}},
         0,
         1},
        {"channel 1 lags by three blocks: the i-th block pairs with the i-th",
         2,
         0,
         {{0, {1, 1}},
          {0, {2, 2}},
          {0, {3, 3}},
          {0, {4, 4}},
          {1, {10, 10}},
          {1, {20, 20}},
          {1, {30, 30}},
          {1, {40, 40}}},
         {{0, 1, 10}, {1, 2, 20}, {2, 3, 30}, {3, 4, 40}},
         0,
         0},
        {"a block is never split across points",
         4,
         0,
         {{0, {1, 1, 1}}, {1, {5, 5, 5, 5, 6}}, {0, {1, 2, 2, 2, 2}}, {1, {6, 6, 6}}},
         {{0, 1, 5}, {2, 2, 6}},
         0,
         0},
        {"with half a block of offset the first point stands at N·T/2",
         2,
         0.5,
         {{0, {1, 3, 5, 7}}, {1, {2, 4, 6, 8}}},
         {{0.5, 2, 3}, {1.5, 6, 7}},
         0,
         0},
        {"other channels add nothing", 1, 0, {{2, {9}}, {0, {1}}, {-1, {9}}, {1, {2}}}, {{0, 1, 2}}, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ChannelPairing pairing;
        // Start takes the count N, the period, the backlog cap in samples and the time of the
        // first point.
        ASSERT_TRUE(pairing.Start(c.count, 0.5, 1000, c.firstAt));
        std::vector<PairedPoint> points;
        for (const Block &b : c.blocks)
            for (const PairedPoint &p : pairing.Add(b.channel, b.samples))
                points.push_back(p);
        ASSERT_EQ(points.size(), c.points.size());
        for (std::size_t i = 0; i < points.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_DOUBLE_EQ(points[i].t, c.points[i].t);
            EXPECT_DOUBLE_EQ(points[i].f, c.points[i].f);
            EXPECT_DOUBLE_EQ(points[i].x, c.points[i].x);
        }
        // Waiting counts the samples of each channel not yet in a point.
        EXPECT_EQ(pairing.Waiting(0), c.waiting0);
        EXPECT_EQ(pairing.Waiting(1), c.waiting1);
    }
}

TEST(ChannelPairing, RefusesACountBelowOneAndKeepsTheLastRun)
{
    ChannelPairing pairing;
    // A refused Start leaves the running pairing as it was: N stays 2 and the one waiting sample
    // stays.
    ASSERT_TRUE(pairing.Start(2, 1, 100));
    pairing.Add(0, {1});
    EXPECT_FALSE(pairing.Start(0, 1, 100));
    EXPECT_FALSE(pairing.Start(-3, 1, 100));
    EXPECT_EQ(pairing.Count(), 2);
    EXPECT_EQ(pairing.Waiting(0), 1u);
}

TEST(ChannelPairing, CapsTheBacklogOfAStalledChannelByWholeBlocksAndNoticesOncePerRun)
{
    ChannelPairing pairing;
    // Cap of six samples per channel.
    ASSERT_TRUE(pairing.Start(2, 1, 6));
    for (int i = 0; i < 5; ++i)
        pairing.Add(0, {double(i), double(i)});
    // Ten samples came, six may wait: the two oldest blocks went.
    EXPECT_EQ(pairing.Waiting(0), 6u);
    EXPECT_EQ(pairing.Dropped(), 4u);
    EXPECT_TRUE(pairing.TakeDropNotice());
    // The {9,9} block pushes out the 2,2 block, leaving 3,3,4,4,9,9; the notice is not raised
    // again in this run.
    pairing.Add(0, {9, 9});
    EXPECT_FALSE(pairing.TakeDropNotice());
    // The blocks that stayed pair in order when channel 1 resumes.
    const auto points = pairing.Add(1, {0, 0, 0, 0});
    ASSERT_EQ(points.size(), 2u);
    EXPECT_DOUBLE_EQ(points[0].f, 3);
    EXPECT_DOUBLE_EQ(points[1].f, 4);

    // Restarting resets the drop count and re-arms the notice, which a stall on channel 1 then
    // raises.
    ASSERT_TRUE(pairing.Start(2, 1, 6));
    EXPECT_EQ(pairing.Dropped(), 0u);
    for (int i = 0; i < 4; ++i)
        pairing.Add(1, {1, 1});
    EXPECT_TRUE(pairing.TakeDropNotice());
    // A minute at 0.02 s per sample is 60 / 0.02 = 3000 samples.
    EXPECT_EQ(ChannelPairing::MinuteOfSamples(0.02), 3000u);
}

} // namespace
