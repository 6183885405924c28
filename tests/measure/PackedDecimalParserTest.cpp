// The packed-decimal stream: numbers, signs, channels, control bytes, and numbers that the
// data pump cuts between two blocks.
#include "measure/PackedDecimalParser.h"
#include "common/Bytes.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace
{

using Channels = std::map<int, std::vector<double>>;

// Every block of a case goes to one parser, so state carries from block to block. When a row's
// initializer leaves out unplugged and channelAfter, they stay 0.
struct Case {
    const char *name;
    std::vector<QByteArray> blocks; // fed in turn to one parser
    Channels values;                // every non-empty channel after all blocks
    QStringList log;
    int unplugged = 0;
    int channelAfter = 0;
};

// Only channels that received values are copied into a map keyed by channel number. That way a
// case lists just the channels it expects.
Channels NonEmpty(const PackedDecimalParser::Output &output)
{
    Channels channels;
    for (int c = 0; c < PackedDecimalParser::Output::ChannelCount; ++c)
        if (!output.channels[size_t(c)].empty())
            channels[c] = output.channels[size_t(c)];
    return channels;
}

// The parser adds the fraction to the integer part, which may round a last bit differently
// from the literal: values are equal when within a few units in the last place.
::testing::AssertionResult SameValues(const Channels &actual, const Channels &expected)
{
    // The failure text looks like " [c] v v …". std::to_string prints six decimals, so two values
    // that differ further down can print alike.
    auto print = [](const Channels &channels) {
        std::string text;
        for (const auto &[channel, values] : channels) {
            text.append(" [").append(std::to_string(channel)).append("]");
            for (double v : values)
                text.append(" ").append(std::to_string(v));
        }
        return text;
    };
    // When the sizes differ, the loop never starts. The maps are sorted by key, so `a` and `e`
    // walk the channels in the same order.
    bool same = actual.size() == expected.size();
    for (auto a = actual.begin(), e = expected.begin(); same && a != actual.end(); ++a, ++e) {
        same = a->first == e->first && a->second.size() == e->second.size();
        // The tolerance is relative to the expected value, 4e-16 times its size. For 12.5 that is
        // about 5e-15. An expected 0 allows no difference at all.
        for (size_t i = 0; same && i < a->second.size(); ++i)
            same = std::abs(a->second[i] - e->second[i]) <= 4e-16 * std::abs(e->second[i]);
    }
    if (same)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got" << print(actual) << ", expected" << print(expected);
}

// The digits are inserted as given, so the text names one nibble such as "D" or a whole byte such
// as "F5".
QString Unknown(const char *digits)
{
    return QStringLiteral("Data parser error: Unknown data symbol (0x%1).").arg(QLatin1String(digits));
}

// These texts are compared exactly with logLines, the same way as Unknown's.
const QString NoDigits = QStringLiteral("Data parser error: Number without digits, dropped.");
const QString TooLong = QStringLiteral("Data parser error: Number too long, dropped.");

} // namespace

TEST(PackedDecimalParser, DecodesTheStreamAsATableOfCases)
{
    const std::vector<Case> cases = {
        {"point; an end in the high nibble ends the byte", {Bytes({0x12, 0xB5, 0xC9})}, {{0, {12.5}}}, {}},
        {"minus, end with padding", {Bytes({0xA3, 0xC0})}, {{0, {-3}}}, {}},
        {"end in the low nibble", {Bytes({0x4C})}, {{0, {4}}}, {}},
        {"channel byte", {Bytes({0xD2, 0x7C})}, {{2, {7}}}, {}, 0, 2},
        {"the last sign wins", {Bytes({0xA1, 0xE2, 0xC0})}, {{0, {12}}}, {}},
        {"minus after the digits", {Bytes({0x1A, 0xC0})}, {{0, {-1}}}, {}},
        {"a second point changes nothing", {Bytes({0x1B, 0x2B, 0x3C})}, {{0, {1.23}}}, {}},
        {"fraction with leading zeros", {Bytes({0x0B, 0x00, 0x5C})}, {{0, {0.005}}}, {}},
        {"unknown nibble D is logged and skipped", {Bytes({0x1D, 0xC0})}, {{0, {1}}}, {Unknown("D")}},
        {"unknown nibble F in the low half", {Bytes({0x2F, 0x3C})}, {{0, {23}}}, {Unknown("F")}},
        {"unknown control byte", {Bytes({0xF5, 0x1C})}, {{0, {1}}}, {Unknown("F5")}},
        {"port markers are unknown control bytes here", {Bytes({0xF1, 0x1C})}, {{0, {1}}}, {Unknown("F1")}},
        {"filler is skipped silently", {Bytes({0xF4, 0xF4, 0x2C})}, {{0, {2}}}, {}},
        {"unplugged is counted and parsing goes on", {Bytes({0xF6, 0x5C, 0xF6})}, {{0, {5}}}, {}, 2},
        {"bytes after the end of block are not read", {Bytes({0x1C, 0xF7, 0x2C, 0xD3})}, {{0, {1}}}, {}},
        {"values of several channels",
         {Bytes({0xD5, 0x1C, 0xD2, 0x2C, 0x3C, 0xD5, 0x4C})},
         {{2, {2, 3}}, {5, {1, 4}}},
         {},
         0,
         5},
        {"a channel byte drops the unfinished number", {Bytes({0x12, 0xD1, 0x3C})}, {{1, {3}}}, {}, 0, 1},
        {"the channel stays selected in the next block",
         {Bytes({0xD3, 0x4C}), Bytes({0x5C})},
         {{3, {4, 5}}},
         {},
         0,
         3},
        {"a number cut between blocks", {Bytes({0xA1, 0x2B}), Bytes({0x5C, 0x7C})}, {{0, {-12.5, 7}}}, {}},
        {"a cut after the point symbol in the high nibble",
         {Bytes({0x3B}), Bytes({}), Bytes({0x25, 0xC0})},
         {{0, {3.25}}},
         {}},
        {"the end of block keeps the unfinished number",
         {Bytes({0x12, 0xF7, 0x99}), Bytes({0x3C})},
         {{0, {123}}},
         {}},
        {"an end without digits is no reading",
         {Bytes({0xC0, 0xAC, 0xBC, 0x1C})},
         {{0, {1}}},
         {NoDigits, NoDigits, NoDigits}},
        {"eighteen digits fit",
         {Bytes({0x12, 0x34, 0x56, 0x78, 0x91, 0x23, 0x45, 0x67, 0x89, 0xC0})},
         {{0, {123456789123456789.0}}},
         {}},
        {"a number too long for 64 bits is dropped and the next one is read",
         {Bytes({0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0x99, 0xC0, 0x7C})},
         {{0, {7}}},
         {TooLong}},
        {"leading zeros do not count as length",
         {Bytes({0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x42, 0xC0})},
         {{0, {42}}},
         {}},
    };
    // Each case starts with a fresh parser and a fresh output, so no state leaks between rows.
    // SCOPED_TRACE names the row that fails.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        PackedDecimalParser parser;
        PackedDecimalParser::Output output;
        for (const QByteArray &block : c.blocks)
            parser.Parse(block, output);
        EXPECT_TRUE(SameValues(NonEmpty(output), c.values));
        EXPECT_EQ(output.logLines, c.log);
        EXPECT_EQ(output.unplugged, c.unplugged);
        // The channel is read after the last block, which shows that a channel byte stays in
        // effect across blocks.
        EXPECT_EQ(parser.CurrentChannel(), c.channelAfter);
    }
}

TEST(PackedDecimalParser, ResetStartsAtChannelZeroWithNoNumberBegun)
{
    PackedDecimalParser parser;
    PackedDecimalParser::Output output;
    // Before the reset, channel 3 holds 4 and a number has been begun without being ended.
    parser.Parse(Bytes({0xD3, 0x4C, 0x12}), output);
    EXPECT_EQ(parser.CurrentChannel(), 3);
    EXPECT_TRUE(parser.HasPartialNumber());
    parser.Reset();
    EXPECT_FALSE(parser.HasPartialNumber());
    // The output is not cleared by Reset, so it still holds channel 3's 4. The new 5 lands in
    // channel 0 alone, without the begun digits.
    parser.Parse(Bytes({0x5C}), output);
    EXPECT_TRUE(SameValues(NonEmpty(output), {{0, {5}}, {3, {4}}}));
}

// However the pump cuts a stream into blocks, the same values come out.
TEST(PackedDecimalParser, EveryCutOfAStreamGivesTheSameValues)
{
    // The stream has 17 bytes. It mixes channels, a sign, points, a filler and a sign after an
    // end.
    const QByteArray stream = Bytes({0xD1, 0xA1, 0x2B, 0x50, 0xC0, 0xD0, 0x98, 0x7B, 0x65, 0x4C, 0xF4, 0xD1,
                                     0x0B, 0x01, 0xC0, 0xE7, 0xC0});
    const Channels expected = {{0, {987.654}}, {1, {-12.5, 0.01, 7}}};
    // Two cut points, with first ≤ second, each from 0 to 17, give three blocks, and any of them
    // may be empty. That is 18+17+…+1 = 171 splits.
    for (int first = 0; first <= stream.size(); ++first) {
        for (int second = first; second <= stream.size(); ++second) {
            PackedDecimalParser parser;
            PackedDecimalParser::Output output;
            parser.Parse(stream.left(first), output);
            parser.Parse(stream.mid(first, second - first), output);
            parser.Parse(stream.mid(second), output);
            // ASSERT stops at the first bad split, and the message names its two cut points.
            ASSERT_TRUE(SameValues(NonEmpty(output), expected)) << "cut at " << first << " and " << second;
            // No split may produce a log line, so a cut must never look like a malformed number.
            ASSERT_TRUE(output.logLines.isEmpty());
        }
    }
}
