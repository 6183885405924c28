// The emulator's measurement stream: what a start request begins, the frames and values it
// sends, and the stop.
#include "common/Bytes.h"
#include "emulator/FrameStream.h"
#include "emulator/SensorEmulator.h"

#include <gtest/gtest.h>

using emu::FrameStream;
using emu::ProtocolForm;
using emu::SensorEmulator;
using emu::StreamConfig;

TEST(FrameStream, ValuesEncodeAndDecodeWithoutMarkers)
{
    // Every encoded byte stays below 0xF0, the range the hub frames use for markers.
    EXPECT_EQ(emu::EncodeValue(0), Bytes({0x0C}));
    EXPECT_EQ(emu::EncodeValue(16), Bytes({0x11, 0x1C})); // 1 * 15 + 1
    EXPECT_EQ(emu::EncodeValue(1, 3), Bytes({0x01, 0x01, 0x1C}));
    QByteArray stream;
    for (quint32 n : {0u, 14u, 15u, 224u, 225u, 759374u})
        stream += emu::EncodeValue(n);
    for (char byte : stream)
        EXPECT_LT(uint8_t(byte), 0xF0);
    QList<quint32> values;
    QByteArray rest;
    // The trailing 0x21 is left in rest rather than failing the decode.
    ASSERT_TRUE(emu::DecodeValues(stream + Bytes({0x21}), values, &rest));
    EXPECT_EQ(values, (QList<quint32>{0, 14, 15, 224, 225, 759374}));
    EXPECT_EQ(rest, Bytes({0x21}));
    // A marker byte makes the decode fail.
    EXPECT_FALSE(emu::DecodeValues(Bytes({0xF0}), values));
}

TEST(FrameStream, HubFrameHasMarkersValuesAndFiller)
{
    const QByteArray frame = FrameStream::HubFrame(300, 0x05, 20);
    const QByteArray value = emu::EncodeValue(300, 5);
    // The frame is 0xFE, the low byte of 300, 0xF0, the value, 0xF2, the value again, filler 0xF7
    // and a closing 0xFF. That is 3 + 5 + 1 + 5 + 5 + 1 = 20 bytes.
    const QByteArray expected = Bytes({0xFE, 300 & 0xFF, 0xF0}) + value + Bytes({0xF2}) + value +
                                Bytes({0xF7, 0xF7, 0xF7, 0xF7, 0xF7, 0xFF});
    EXPECT_EQ(frame, expected);
    // A size shorter than the content truncates the frame but keeps the closing 0xFF.
    EXPECT_EQ(FrameStream::HubFrame(0, 1, 8).size(), 8); // cut to its size, still closed
    EXPECT_EQ(uint8_t(FrameStream::HubFrame(0, 1, 8).back()), 0xFF);
}

TEST(FrameStream, HubStartAnnouncesTheSizeAndStreamsUntilTheStopByte)
{
    SensorEmulator hub(ProtocolForm::Hub);
    StreamConfig config;
    config.packetSize = 32;
    hub.SetStream(config);
    EXPECT_TRUE(hub.Idle().isEmpty());
    // The announcement is padded with Pad39 and streaming begins in the same call.
    EXPECT_EQ(hub.Feed("START 5\r\n"), SensorEmulator::Pad39("PACKET_SIZE=32"));
    EXPECT_TRUE(hub.IsStreaming());
    QByteArray streamed;
    while (streamed.size() < 32 * 100)
        streamed += hub.Idle();
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(streamed.mid(i * 32, 32), FrameStream::HubFrame(i, 5, 32)) << i;
    // The single stop byte ends streaming and is counted once.
    hub.Feed(Bytes({0xFF}));
    EXPECT_FALSE(hub.IsStreaming());
    EXPECT_TRUE(hub.Idle().isEmpty());
    EXPECT_EQ(hub.StopCount(), 1);
}

TEST(FrameStream, LimitsCutsAndRefusedStarts)
{
    SensorEmulator hub(ProtocolForm::Hub);
    StreamConfig config;
    config.packetSize = 16;
    config.frameLimit = 3;
    hub.SetStream(config);
    hub.Feed("START 1\r\n");
    QByteArray streamed = hub.Idle();
    // frameLimit 3 gives exactly three 16-byte frames, then nothing more.
    EXPECT_EQ(streamed.size(), 3 * 16);
    EXPECT_TRUE(hub.Idle().isEmpty());

    // -1 lifts the limit. Frame 1 is cut to its first five bytes, and the stream ends there.
    config.frameLimit = -1;
    config.cutFrame = 1;
    config.cutTo = 5;
    SensorEmulator cut(ProtocolForm::Hub);
    cut.SetStream(config);
    cut.Feed("START 1\r\n");
    streamed = cut.Idle();
    EXPECT_EQ(streamed, FrameStream::HubFrame(0, 1, 16) + FrameStream::HubFrame(1, 1, 16).left(5));
    EXPECT_FALSE(cut.IsStreaming());

    // announce replaces the text sent after START.
    config.announce = "PACKET_SIZE=0";
    SensorEmulator refusing(ProtocolForm::Hub);
    refusing.SetStream(config);
    // While START is silenced, nothing is answered and nothing streams. After ClearFaults the same
    // command announces.
    refusing.SetFault("START", emu::Fault::Silence());
    EXPECT_TRUE(refusing.Feed("START 1\r\n").isEmpty());
    EXPECT_FALSE(refusing.IsStreaming());
    refusing.ClearFaults();
    EXPECT_EQ(refusing.Feed("START 1\r\n"), SensorEmulator::Pad39("PACKET_SIZE=0"));
}

TEST(FrameStream, OlderFormStreamsValuesAfterSAndStopsAtT)
{
    SensorEmulator sensor(ProtocolForm::Older);
    // The older form acknowledges with one zero byte, then streams values counting up from 0.
    EXPECT_EQ(sensor.Feed(QByteArray("S\0", 2)), Bytes({0}));
    QByteArray streamed;
    while (streamed.size() < 5000)
        streamed += sensor.Idle();
    QList<quint32> values;
    ASSERT_TRUE(emu::DecodeValues(streamed, values));
    for (int i = 0; i < values.size(); ++i)
        ASSERT_EQ(values[i], quint32(i));
    EXPECT_EQ(sensor.ValuesStreamed(), values.size());
    sensor.Feed(QByteArray("T\0", 2));
    EXPECT_TRUE(sensor.Idle().isEmpty());
}

TEST(FrameStream, SingleShotsInBothForms)
{
    SensorEmulator hub(ProtocolForm::Hub);
    StreamConfig config;
    config.packetSize = 24;
    hub.SetStream(config);
    // A single shot returns the announcement and frame 0 in one reply and leaves the hub idle.
    EXPECT_EQ(hub.Feed("O 2\r\n"), SensorEmulator::Pad39("PACKET_SIZE=24") + FrameStream::HubFrame(0, 2, 24));
    EXPECT_FALSE(hub.IsStreaming());

    SensorEmulator sensor(ProtocolForm::Older);
    emu::InfoFields info = sensor.Info();
    info.speed = "38400";
    sensor.SetInfo(info);
    EXPECT_EQ(sensor.Feed(QByteArray("O\0", 2)), Bytes({0}));
    QByteArray burst;
    for (QByteArray more = sensor.Idle(); !more.isEmpty(); more = sensor.Idle())
        burst += more;
    // Two frames' worth at 38400 baud (403 bytes each), in whole values.
    EXPECT_GE(burst.size(), 806);
    // The upper bound leaves room for the last whole value. The empty rest shows no value was cut.
    EXPECT_LT(burst.size(), 806 + 6);
    QList<quint32> values;
    QByteArray rest;
    ASSERT_TRUE(emu::DecodeValues(burst, values, &rest));
    EXPECT_TRUE(rest.isEmpty());
}

TEST(FrameStream, PaceLimitsTheBytesPerSecond)
{
    SensorEmulator sensor(ProtocolForm::Older);
    StreamConfig config;
    // Pacing throttles what Idle returns. The test polls for 200 ms of wall time, so its bounds
    // are wide.
    config.bytesPerSecond = 10000;
    sensor.SetStream(config);
    sensor.Feed(QByteArray("S\0", 2));
    QByteArray streamed;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(200))
        streamed += sensor.Idle();
    // 200 ms at 10000 bytes per second, give or take a burst.
    EXPECT_GT(streamed.size(), 1000);
    EXPECT_LT(streamed.size(), 4000);
}
