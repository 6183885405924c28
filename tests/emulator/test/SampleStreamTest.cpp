// The emulator's sample streams: the encodings of known values, and hub frames that carry
// each port's samples at its period.
#include "emulator/SampleStream.h"
#include "common/Bytes.h"
#include "emulator/SensorEmulator.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

using emu::PortStream;
using emu::SensorEmulator;

TEST(SampleStream, PackedDecimalEncodingsAsATable)
{
    // Each case gives the value, its decimals, which nibble the encoding ends in, the expected
    // bytes, and the value the encoder reports back as decoded.
    struct Case {
        double value;
        int decimals;
        bool endInLowNibble;
        QByteArray bytes;
        double decoded;
    };
    const std::vector<Case> cases = {
        {12.5, 1, true, Bytes({0x01, 0x2B, 0x5C}), 12.5},
        {12.5, 1, false, Bytes({0x12, 0xB5, 0xC0}), 12.5},
        {-3, 0, true, Bytes({0x0A, 0x3C}), -3},
        {-3, 0, false, Bytes({0xA3, 0xC0}), -3},
        {7, 0, true, Bytes({0x7C}), 7},
        {-0.05, 2, true, Bytes({0xA0, 0xB0, 0x5C}), -0.05},
        {0.04, 1, true, Bytes({0x0B, 0x0C}), 0.0}, // rounded to the decimals, no sign
        {1.005, 3, true, Bytes({0x1B, 0x00, 0x5C}), 1.005},
        {-1234.5, 1, true, Bytes({0xA1, 0x23, 0x4B, 0x5C}), -1234.5},
    };
    for (const Case &c : cases) {
        // Starts at -99, a value that no case expects, so an encoder that never writes the decoded
        // value fails the check below.
        double decoded = -99;
        // The bytes are compared as spaced hex so that a mismatch prints both sequences in
        // readable form.
        EXPECT_EQ(emu::EncodePackedDecimal(c.value, c.decimals, c.endInLowNibble, &decoded).toHex(' '),
                  c.bytes.toHex(' '))
            << c.value;
        EXPECT_DOUBLE_EQ(decoded, c.decoded) << c.value;
    }
}

TEST(SampleStream, BinaryEncodingsAsATable)
{
    EXPECT_EQ(emu::EncodeBinaryStates(0b0000, 4), Bytes({0x0C, 0x4C}));
    EXPECT_EQ(emu::EncodeBinaryStates(0b0001, 4), Bytes({0x1C, 0x4C}));
    EXPECT_EQ(emu::EncodeBinaryStates(0b0110, 4), Bytes({0x2C, 0x5C}));
    EXPECT_EQ(emu::EncodeBinaryStates(0b1111, 4), Bytes({0x3C, 0x7C}));
    // With a count of 2 the encoding is a single byte, while every count-4 case gives two.
    EXPECT_EQ(emu::EncodeBinaryStates(0b1110, 2), Bytes({0x2C}));
}

TEST(SampleStream, SourceQueuesSamplesAsTheyCompleteAndRecordsWhatWasTaken)
{
    // Two table values with one decimal and a period of 1000; with two channels, the samples take
    // turns between channel 0 and channel 1.
    PortStream config = PortStream::Table({1.5, -2}, 1, 1000);
    config.channels = 2;
    emu::SampleSource source(config);
    // 999 is short of the first full period, so nothing is queued yet: a sample is queued only
    // once its whole period has passed.
    source.AdvanceTo(999);
    EXPECT_EQ(source.Pending(), 0);
    source.AdvanceTo(3000); // samples 0, 1, 2 on channels 0, 1, 0
    // SamplesQueued counts samples and not bytes.
    EXPECT_EQ(source.SamplesQueued(), 3);
    const QByteArray all = Bytes({0xD0, 0x1B, 0x5C, 0xD1, 0x0A, 0x2B, 0x0C});
    EXPECT_EQ(source.Take(5), all.left(5)); // cuts sample 1 after its channel byte
    EXPECT_EQ(source.Sent(0), QList<double>({1.5}));
    // Channel 1's sample went out only in part, so it is not yet recorded as sent.
    EXPECT_TRUE(source.Sent(1).isEmpty());
    source.Take(100);
    // Taking the rest completes sample 1 and sample 2, so each channel's list now shows every
    // sample that went out in full.
    EXPECT_EQ(source.Sent(0), QList<double>({1.5, 1.5}));
    EXPECT_EQ(source.Sent(1), QList<double>({-2}));
}

// A hub with streams on two ports sends frames of its packet size, each port's data behind
// its marker, at the sampling periods; the period of the hub's FREQ request wins.
TEST(SampleStream, HubFramesCarryEachPortsSamples)
{
    SensorEmulator hub;
    emu::StreamConfig config;
    // With 40-byte frames every 2000 µs and a limit of 20 frames, the stream lasts 40 ms and
    // carries 800 bytes.
    config.packetSize = 40;
    config.frameIntervalUs = 2000;
    config.frameLimit = 20;
    hub.SetStream(config);
    hub.SetPortStream(0, PortStream::Ramp(0, 1, 0, 1000));
    hub.SetPortStream(2, PortStream::Binary({1, 2}, 1000, 2));
    hub.SetPortStream(3, PortStream::Ramp(0, 1, 0, 1000)); // not asked for
    // Sent with no terminator; the NUL on the next line completes it as a single request.
    hub.Feed("FREQ 2 500");
    hub.Feed(QByteArray(1, '\0'));
    hub.Feed("START 5\r\n");
    QByteArray streamed;
    QElapsedTimer timer;
    timer.start();
    // Idle is polled every 200 µs, well within each 2 ms frame interval, until the frame limit
    // ends the stream or five seconds pass.
    while (hub.IsStreaming() && timer.elapsed() < 5000) {
        streamed += hub.Idle();
        QThread::usleep(200);
    }
    // Exactly 20 × 40 bytes shows that the stream stopped at frameLimit.
    ASSERT_EQ(streamed.size(), 20 * 40);
    QByteArray port0, port2;
    for (int f = 0; f < 20; ++f) {
        const QByteArray frame = streamed.mid(f * 40, 40);
        // Each frame starts with 0xFE, carries its own index in byte 1 and ends with 0xFF in byte
        // 39.
        ASSERT_EQ(uint8_t(frame[0]), 0xFE);
        ASSERT_EQ(uint8_t(frame[1]), f);
        ASSERT_EQ(uint8_t(frame[39]), 0xFF);
        // 0xF0 and 0xF2 mark the data of ports 0 and 2; 0xF7, when present, ends the data, and
        // otherwise port 2's data runs up to byte 39.
        const int at0 = frame.indexOf(char(0xF0)), at2 = frame.indexOf(char(0xF2)),
                  end = frame.indexOf(char(0xF7));
        ASSERT_EQ(at0, 2) << f;
        ASSERT_GT(at2, at0) << f;
        EXPECT_EQ(frame.indexOf(char(0xF3)), -1);
        port0 += frame.mid(at0 + 1, at2 - at0 - 1);
        port2 += frame.mid(at2 + 1, (end < 0 ? 39 : end) - at2 - 1);
    }
    // 40 ms: 40 samples at 1 ms on port 0, 80 at 0.5 ms on port 2.
    QByteArray expected0;
    for (int i = 0; i < 40; ++i)
        expected0 += emu::EncodePackedDecimal(i, 0, true);
    EXPECT_EQ(port0, expected0);
    QByteArray expected2;
    for (int i = 0; i < 80; ++i)
        expected2 += emu::EncodeBinaryStates(i % 2 ? 2 : 1, 2);
    EXPECT_EQ(port2, expected2);
    // The sent-sample records match the 40 and 80 samples found in the frames.
    EXPECT_EQ(hub.SentSamples(0, 0).size(), 40);
    EXPECT_EQ(hub.SentSamples(2, 0).size(), 80);
    // The first value sent on port 2's second channel is 0.
    EXPECT_EQ(hub.SentSamples(2, 1).first(), 0.0);
    EXPECT_TRUE(hub.SentSamples(3, 0).isEmpty());
}
