// The two-state stream: sample bytes whatever their high bits, the channel pairs, and the
// control and unknown bytes.
#include "measure/BinaryStateParser.h"
#include "common/Bytes.h"

#include <gtest/gtest.h>

namespace
{

using Samples = std::array<std::vector<double>, 4>;

// One table row: the input block, the expected samples of the four channels, the expected log
// lines and the expected unplugged count.
struct Case {
    const char *name;
    QByteArray block;
    Samples samples;
    QStringList log;
    int unplugged = 0;
};

// The caller passes the two hex digits, so each case states the exact digits it expects in the
// message.
QString Unknown(const char *digits)
{
    return QStringLiteral("Binary parser error: Unknown data symbol (0x%1).").arg(QLatin1String(digits));
}

} // namespace

TEST(BinaryStateParser, DecodesBlocksAsATableOfCases)
{
    const std::vector<Case> cases = {
        {"first sample of pair 0/1", Bytes({0x1C}), {{{1}, {0}, {}, {}}}, {}},
        {"second sample of pair 2/3", Bytes({0x6C}), {{{}, {}, {0}, {1}}}, {}},
        {"both samples set", Bytes({0x3C}), {{{1}, {1}, {}, {}}}, {}},
        {"bits 0, 1 and 7 do not matter", Bytes({0x0F, 0xAD}), {{{0, 0}, {0, 1}, {}, {}}}, {}},
        {"bytes from 0xFC are samples too",
         Bytes({0xFC, 0xFD, 0xFE, 0xFF}),
         {{{}, {}, {1, 1, 1, 1}, {1, 1, 1, 1}}},
         {}},
        {"samples keep their order per channel",
         Bytes({0x1C, 0x4C, 0x2C, 0x7C, 0x0C}),
         {{{1, 0, 0}, {0, 1, 0}, {0, 1}, {0, 1}}},
         {}},
        {"unknown bytes are logged with two digits",
         Bytes({0x00, 0x1C, 0x05, 0xF5}),
         {{{1}, {0}, {}, {}}},
         {Unknown("00"), Unknown("05"), Unknown("F5")}},
        {"port markers are unknown here", Bytes({0xF0, 0xF3}), {}, {Unknown("F0"), Unknown("F3")}},
        {"filler only", Bytes({0xF4, 0xF4, 0xF4}), {}, {}},
        {"unplugged is counted and parsing goes on", Bytes({0xF6, 0x1C, 0xF6}), {{{1}, {0}, {}, {}}}, {}, 2},
        {"bytes after the end of block are not read",
         Bytes({0x3C, 0xF7, 0x3C, 0x00}),
         {{{1}, {1}, {}, {}}},
         {}},
    };
    // A single const parser serves every case, so no case can depend on state left by an earlier
    // block.
    const BinaryStateParser parser;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Output per case keeps the samples, logs and counts from piling up across cases.
        BinaryStateParser::Output output;
        parser.Parse(c.block, output);
        // The whole array of four channels is compared, so a channel the block never touches must
        // stay empty.
        EXPECT_EQ(output.channels, c.samples);
        EXPECT_EQ(output.logLines, c.log);
        EXPECT_EQ(output.unplugged, c.unplugged);
    }
}
