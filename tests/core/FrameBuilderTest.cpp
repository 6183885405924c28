// Framing of the older protocol's stream: one frame per read, unfinished values carried.
#include "core/FrameBuilder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace
{

using Bytes = std::vector<uint8_t>;

// Frames one read of `data` and returns the frame's bytes.
Bytes FrameOf(FrameBuilder &builder, const Bytes &data)
{
    uint32_t room = 0;
    uint8_t *target = builder.Begin(room);
    const uint32_t count = std::min<uint32_t>(room, uint32_t(data.size()));
    if (count > 0)
        std::memcpy(target, data.data(), count);
    tPacket packet = builder.Finish(count);
    std::unique_ptr<uint8_t[]> owned(packet.Data);
    return Bytes(packet.Data, packet.Data + packet.Size);
}

Bytes Framed(uint8_t counter, const Bytes &data, int size)
{
    Bytes frame(size_t(size), 0xF7);
    frame[0] = 0xFE;
    frame[1] = counter;
    frame[2] = 0xF0;
    std::copy(data.begin(), data.end(), frame.begin() + 3);
    frame[size_t(size) - 1] = 0xFF;
    return frame;
}

} // namespace

TEST(FrameBuilder, FramesOneReadAndCarriesTheUnfinishedValue)
{
    struct Case {
        const char *what;
        Bytes read;
        Bytes data;  // what the frame holds
        Bytes carry; // what goes on to the next frame
    };
    const Case cases[] = {
        {"value end, then two unfinished bytes",
         {0x12, 0x34, 0x5C, 0x67, 0x89},
         {0x12, 0x34, 0x5C},
         {0x67, 0x89}},
        {"nothing read", {}, {0xF4}, {}},
        {"all bytes unfinished", {0x12, 0x34}, {}, {0x12, 0x34}},
        {"ends with a value end", {0x11, 0x0C}, {0x11, 0x0C}, {}},
        {"ends with a marker", {0x11, 0xF2}, {0x11, 0xF2}, {}},
        {"marker before the unfinished bytes", {0x11, 0xF1, 0x22}, {0x11, 0xF1}, {0x22}},
    };
    for (const Case &c : cases) {
        FrameBuilder builder(12);
        EXPECT_EQ(FrameOf(builder, c.read), Framed(0, c.data, 12)) << c.what;
        EXPECT_EQ(builder.Carry(), c.carry) << c.what;
    }
}

TEST(FrameBuilder, CarriedBytesBeginTheNextFrame)
{
    FrameBuilder builder(12);
    FrameOf(builder, {0x12, 0x34, 0x5C, 0x67, 0x89});
    // Room for the new bytes shrinks by what was carried: 12 - 4 - 2.
    uint32_t room = 0;
    builder.Begin(room);
    EXPECT_EQ(room, 6u);
    tPacket packet = builder.Finish(0);
    std::unique_ptr<uint8_t[]> owned(packet.Data);
    // Only the carried, still unfinished bytes: they move on again.
    EXPECT_EQ(Bytes(packet.Data, packet.Data + packet.Size), Framed(1, {}, 12));
    EXPECT_EQ(FrameOf(builder, {0x1C}), Framed(2, {0x67, 0x89, 0x1C}, 12));
}

TEST(FrameBuilder, CounterCountsEveryReadAndWraps)
{
    FrameBuilder builder(8);
    for (int i = 0; i < 257; ++i) {
        const Bytes frame = FrameOf(builder, {0x0C});
        ASSERT_EQ(frame[1], uint8_t(i)) << i;
    }
}

TEST(FrameBuilder, RunsTooLongToCarryStayInTheirFrame)
{
    // 300 bytes without a value end: carrying them would overflow the carry.
    FrameBuilder large(400);
    const Bytes run(300, 0x11);
    EXPECT_EQ(FrameOf(large, run), Framed(0, run, 400));
    EXPECT_TRUE(large.Carry().empty());

    // 255 bytes are still carried.
    const Bytes carried(255, 0x11);
    FrameOf(large, carried);
    EXPECT_EQ(large.Carry(), carried);

    // A run that fills the whole frame would leave the next frame no room: kept.
    FrameBuilder small(9);
    const Bytes full(5, 0x21);
    EXPECT_EQ(FrameOf(small, full), Framed(0, full, 9));
    EXPECT_TRUE(small.Carry().empty());
    // Streaming such data goes on delivering it, frame after frame.
    EXPECT_EQ(FrameOf(small, full), Framed(1, full, 9));
}

TEST(FrameBuilder, SaneSizes)
{
    EXPECT_FALSE(FrameBuilder::IsSaneSize(0));
    EXPECT_FALSE(FrameBuilder::IsSaneSize(4));
    EXPECT_TRUE(FrameBuilder::IsSaneSize(5));
    EXPECT_TRUE(FrameBuilder::IsSaneSize(65536));
    EXPECT_FALSE(FrameBuilder::IsSaneSize(65537));
    EXPECT_FALSE(FrameBuilder::IsSaneSize(-1024));
}
