// Samples that an emulated device streams arrive, after the link, the measurement thread,
// the frame splitter and the stream parsers, complete, in order and with the values sent.
#include "core/EmulatedDevice.h"
#include "core/FrameSplitter.h"
#include "core/FtdiStandInDevice.h"
#include "core/PacketChecks.h"
#include "measure/BinaryStateParser.h"
#include "measure/PackedDecimalParser.h"

#include <gtest/gtest.h>

using emu::PortStream;
using emu::ProtocolForm;

namespace
{

// The parsers of the four ports of one hub, fed as the data pump feeds the windows.
struct HubWindows {
    PackedDecimalParser decimal[3];
    PackedDecimalParser::Output decimalValues[3];
    BinaryStateParser binary;
    BinaryStateParser::Output binaryValues;

    void Parse(const FrameSplitter &splitter)
    {
        for (const auto &[index, block] : splitter.Blocks()) {
            if (index == 2)
                binary.Parse(block, binaryValues);
            else
                decimal[index == 3 ? 2 : index].Parse(block, decimalValues[index == 3 ? 2 : index]);
        }
    }
};

QList<double> ToList(const std::vector<double> &values)
{
    return QList<double>(values.begin(), values.end());
}

// Four ports of one hub: a ramp, a table on two channels, two-state samples and a ramp with
// the end symbol in the high nibble whose period the hub's own request sets.
void ConfigureHub(emu::SensorEmulator &engine)
{
    emu::StreamConfig stream;
    stream.packetSize = 96;
    stream.frameIntervalUs = 10000;
    stream.frameLimit = 150;
    engine.SetStream(stream);
    engine.SetPortStream(0, PortStream::Ramp(20, 0.1, 1, 5000));
    PortStream table = PortStream::Table({-0.25, 3, 1234.75, -40, 0.5}, 2, 4000);
    table.channels = 2;
    engine.SetPortStream(1, table);
    engine.SetPortStream(2, PortStream::Binary({}, 2000));
    PortStream fine = PortStream::Ramp(-1.5, 0.007, 3, 100000);
    fine.endInLowNibble = false;
    engine.SetPortStream(3, fine);
}

// Streams 1.5 s from the opened hub and checks every sample of every port.
void ExpectEverySampleArrives(tDevice &device, const emu::SensorEmulator &engine)
{
    ASSERT_TRUE(device.SetFreq(3, 2500)); // the hub's own period request for port 3
    PostedMessages messages;
    ASSERT_TRUE(device.Start(0x0F));
    std::vector<QByteArray> packets = TakePackets(device, messages, 150, 20000);
    device.Stop();
    ASSERT_EQ(packets.size(), 150u);

    // Ticks of 1, 2, 3 ... frames, so that blocks are cut at ever other places.
    HubWindows windows;
    for (size_t next = 0, tick = 1; next < packets.size(); next += tick, ++tick) {
        FrameSplitter splitter;
        for (size_t i = next; i < std::min(packets.size(), next + tick); ++i)
            ASSERT_EQ(splitter.AddFrame(packets[i], 0), FrameSplitter::FrameStatus::Split);
        windows.Parse(splitter);
    }

    EXPECT_EQ(ToList(windows.decimalValues[0].channels[0]), engine.SentSamples(0, 0));
    EXPECT_EQ(ToList(windows.decimalValues[1].channels[0]), engine.SentSamples(1, 0));
    EXPECT_EQ(ToList(windows.decimalValues[1].channels[1]), engine.SentSamples(1, 1));
    for (int channel = 0; channel < 4; ++channel)
        EXPECT_EQ(ToList(windows.binaryValues.channels[size_t(channel)]), engine.SentSamples(2, channel));
    EXPECT_EQ(ToList(windows.decimalValues[2].channels[0]), engine.SentSamples(3, 0));
    for (const auto &output : windows.decimalValues)
        EXPECT_TRUE(output.logLines.isEmpty()) << output.logLines.join('\n').toStdString();
    EXPECT_TRUE(windows.binaryValues.logLines.isEmpty());

    // 1.5 s of samples at each period, the values known beforehand.
    const std::vector<double> &ramp = windows.decimalValues[0].channels[0];
    ASSERT_EQ(ramp.size(), 300u);
    for (size_t i = 0; i < ramp.size(); ++i)
        ASSERT_NEAR(ramp[i], 20 + 0.1 * double(i), 1e-9) << i;
    EXPECT_EQ(windows.decimalValues[1].channels[0].size(), 188u);
    EXPECT_EQ(windows.decimalValues[1].channels[1].front(), 3);
    EXPECT_EQ(windows.decimalValues[1].channels[1][1], -40);
    EXPECT_EQ(windows.binaryValues.channels[3].size(), 750u);
    const std::vector<double> &fineRamp = windows.decimalValues[2].channels[0];
    ASSERT_EQ(fineRamp.size(), 600u);
    EXPECT_NEAR(fineRamp[599], -1.5 + 0.007 * 599, 1e-9);
}

} // namespace

TEST(StreamedSamples, HubSamplesOfEveryPortArriveAsSentOverASerialPort)
{
    EmulatedDevice hub;
    ConfigureHub(hub.engine());
    ASSERT_TRUE(hub.Open());
    tDeviceInfo identity;
    ASSERT_TRUE(hub.device->Info(identity, false));
    ExpectEverySampleArrives(*hub.device, hub.engine());
}

TEST(StreamedSamples, HubSamplesOfEveryPortArriveAsSentOverAnFtdiAdapter)
{
    FtdiDevice hub;
    ASSERT_NE(hub.engine, nullptr);
    ConfigureHub(*hub.engine);
    ASSERT_TRUE(hub.Open());
    ExpectEverySampleArrives(*hub.device, *hub.engine);
}

// The older single-sensor form: the measurement thread frames the raw stream itself.
TEST(StreamedSamples, OlderFormSamplesArriveInOrder)
{
    EmulatedDevice sensor(ProtocolForm::Older);
    emu::InfoFields info = sensor.engine().Info();
    info.ports = "1";
    info.speed = "57600";
    sensor.engine().SetInfo(info);
    sensor.engine().SetPortStream(0, PortStream::Ramp(-5, 0.25, 2, 1000));
    ASSERT_TRUE(sensor.Open());
    tDeviceInfo identity;
    ASSERT_TRUE(sensor.device->Info(identity, false));

    PostedMessages messages;
    ASSERT_TRUE(sensor.device->Start(1));
    std::vector<QByteArray> packets = TakePackets(*sensor.device, messages, 12, 10000);
    sensor.device->Stop();
    TakeRest(*sensor.device, packets);
    ASSERT_GE(packets.size(), 12u);

    PackedDecimalParser parser;
    PackedDecimalParser::Output output;
    for (const QByteArray &packet : packets) {
        FrameSplitter splitter;
        ASSERT_EQ(splitter.AddFrame(packet, 0), FrameSplitter::FrameStatus::Split);
        parser.Parse(splitter.Block(0), output);
    }
    // The line changes its speed after the start request, so the stream may be taken up
    // inside a value: the values from the second on are the sent ones, without a gap.
    const QList<double> sent = sensor.engine().SentSamples(0, 0);
    const QList<double> received = ToList(output.channels[0]).mid(1);
    ASSERT_GT(received.size(), 500);
    const qsizetype start = sent.indexOf(received.front());
    ASSERT_GE(start, 0);
    EXPECT_EQ(received, sent.mid(start, received.size()));
}
