// Splitting a tick's frames into the blocks of the sensor-list indexes, and the port masks
// of the ticked indexes.
#include "core/FrameSplitter.h"
#include "common/Bytes.h"
#include "core/SensorListLayout.h"

#include <gtest/gtest.h>

namespace
{

using Blocks = std::map<int, QByteArray>;
using Status = FrameSplitter::FrameStatus;

// One packet handed to AddFrame, plus the sensor-list index that the frame's port 0 maps to; later
// ports count up from it, so marker 0xF1 with first 4 lands on index 5.
struct Frame {
    QByteArray bytes;
    int first;
};

// One scenario, run on a fresh splitter: statuses holds the expected AddFrame result for each
// frame in order, and blocks is the whole map after the last frame, with no key for an index that
// got no data.
struct Case {
    const char *name;
    std::vector<Frame> frames;
    std::vector<Status> statuses;
    Blocks blocks;
};

} // namespace

TEST(FrameSplitter, SplitsFramesAsATableOfCases)
{
    // Traced on the first case: 0xFE opens, the byte after it (0x07) is not data, 0xF1 switches to
    // port 1 so 0x10 0x11 go to index 5, 0xF0 sends 0x12 to index 4, 0xF7 ends the data so 0x13 is
    // dropped, and 0xFF closes the frame.
    const std::vector<Case> cases = {
        {"second device after one of four ports; bytes after the end marker are ignored",
         {{Bytes({0xFE, 0x07, 0xF1, 0x10, 0x11, 0xF0, 0x12, 0xF7, 0x13, 0xFF}), 4}},
         {Status::Split},
         {{4, Bytes({0x12})}, {5, Bytes({0x10, 0x11})}}},
        {"data before any marker belong to port 0",
         {{Bytes({0xFE, 0x00, 0x21, 0x22, 0xFF}), 2}},
         {Status::Split},
         {{2, Bytes({0x21, 0x22})}}},
        {"each frame starts again at port 0",
         {{Bytes({0xFE, 0x00, 0xF3, 0x31, 0xFF}), 0}, {Bytes({0xFE, 0x01, 0x41, 0xF3, 0x32, 0xFF}), 0}},
         {Status::Split, Status::Split},
         {{0, Bytes({0x41})}, {3, Bytes({0x31, 0x32})}}},
        {"a tick's frames of one port are joined in order",
         {{Bytes({0xFE, 0x00, 0xF2, 0x01, 0x02, 0xF7, 0xF7, 0xFF}), 0},
          {Bytes({0xFE, 0x01, 0xF2, 0x03, 0xF7, 0xFF}), 0}},
         {Status::Split, Status::Split},
         {{2, Bytes({0x01, 0x02, 0x03})}}},
        {"other control bytes are data of the stream (the parser judges them)",
         {{Bytes({0xFE, 0x00, 0xF4, 0xF6, 0xFE, 0xFF, 0xF5, 0xFF}), 0}},
         {Status::Split},
         {{0, Bytes({0xF4, 0xF6, 0xFE, 0xFF, 0xF5})}}},
        {"frames with no data",
         {{Bytes({0xFE, 0xFF}), 0}, {Bytes({0xFE, 0x09, 0xF7, 0x12, 0xFF}), 0}},
         {Status::Split, Status::Split},
         {}},
        {"an empty packet", {{QByteArray(), 0}}, {Status::Empty}, {}},
        {"not closed by 0xFF: nothing of it is taken",
         {{Bytes({0xFE, 0x00, 0x11, 0xFF}), 0}, {Bytes({0xFE, 0x01, 0x12, 0xF7}), 0}},
         {Status::Split, Status::Malformed},
         {{0, Bytes({0x11})}}},
        {"not opened by 0xFE", {{Bytes({0xFD, 0x00, 0x11, 0xFF}), 0}}, {Status::Malformed}, {}},
        {"a single byte",
         {{Bytes({0xFE}), 0}, {Bytes({0xFF}), 0}},
         {Status::Malformed, Status::Malformed},
         {}},
    };
    // A new splitter per case stops blocks from leaking between cases, while frames within one
    // case accumulate, which the joined-frames case relies on.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        FrameSplitter splitter;
        std::vector<Status> statuses;
        for (const Frame &frame : c.frames)
            statuses.push_back(splitter.AddFrame(frame.bytes, frame.first));
        EXPECT_EQ(statuses, c.statuses);
        // Blocks() is compared as a whole map, so an index that received no bytes must not appear
        // even as an empty entry.
        EXPECT_EQ(splitter.Blocks(), c.blocks);
    }
}

// The log of a bad frame is two lines: its size, then each byte written as 0x and two upper-case
// hex digits followed by a space, trailing space included.
TEST(FrameSplitter, MalformedFrameIsLoggedBySizeAndBytes)
{
    const QByteArray frame = Bytes({0xFE, 0x0A, 0x3C, 0x00});
    EXPECT_EQ(FrameSplitter::MalformedFrameLog(reinterpret_cast<const uint8_t *>(frame.constData()), 4),
              (QStringList{"size = 4", "0xFE 0x0A 0x3C 0x00 "}));
}

// With port counts 4, 1 and 4 the indexes run 0–3 on device 0, 4 on device 1 and 5–8 on device 2,
// and FirstIndex past the last device gives -1.
TEST(SensorListLayout, NumbersThePortsOfTheDevicesInOrder)
{
    const SensorListLayout layout({4, 1, 4});
    EXPECT_EQ(layout.FirstIndex(0), 0);
    EXPECT_EQ(layout.FirstIndex(1), 4);
    EXPECT_EQ(layout.FirstIndex(2), 5);
    EXPECT_EQ(layout.FirstIndex(3), -1);
    struct Place {
        int index, device, port;
    };
    // Locate inverts the numbering: index 8 lies 3 past device 2's first index 5, so it is port 3.
    for (const Place &p : {Place{0, 0, 0}, Place{3, 0, 3}, Place{4, 1, 0}, Place{5, 2, 0}, Place{8, 2, 3}}) {
        int device = -1, port = -1;
        ASSERT_TRUE(layout.Locate(p.index, device, port)) << p.index;
        EXPECT_EQ(device, p.device) << p.index;
        EXPECT_EQ(port, p.port) << p.index;
    }
    int device = 0, port = 0;
    // 9 is one past the last index and -1 lies below the first, so both report false.
    EXPECT_FALSE(layout.Locate(9, device, port));
    EXPECT_FALSE(layout.Locate(-1, device, port));
}

TEST(SensorListLayout, PortMasksAsATableOfCases)
{
    struct Case {
        std::vector<int> portCounts;
        std::vector<int> ticked;
        std::vector<uint8_t> masks;
    };
    // Each ticked index sets bit `port` in its device's mask byte. In the fourth case index 1 is
    // device 1 port 0 (0x01), and indexes 2 and 5 are device 2 ports 0 and 3 (0x01 | 0x08 = 0x09).
    const std::vector<Case> cases = {
        {{4, 4}, {1, 6}, {0x02, 0x04}},
        {{4, 4}, {}, {0x00, 0x00}},
        {{4, 4}, {0, 1, 2, 3, 7}, {0x0F, 0x08}},
        {{1, 1, 4}, {1, 2, 5}, {0x00, 0x01, 0x09}},
        {{4}, {4, 9, -1}, {0x00}}, // indexes no device has
        {{10}, {7, 8}, {0x80}},    // port 8 does not fit a mask
    };
    for (const Case &c : cases)
        EXPECT_EQ(SensorListLayout(c.portCounts).PortMasks(c.ticked), c.masks);
}
