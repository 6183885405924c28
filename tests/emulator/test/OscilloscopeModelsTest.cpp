// The emulated oscilloscopes: reply kinds of their commands, settings answered back, and
// sweeps streamed as channel blocks of known waveforms.
#include "emulator/sensors/scopes/OscilloscopeModels.h"

#include <gtest/gtest.h>

using emu::SensorEmulator;

namespace
{

QByteArray Connect(SensorEmulator &engine, const QByteArray &command)
{
    // "MODE=?" becomes "CONNECT 1 6 MODE=?\0".
    return engine.Feed("CONNECT 1 " + QByteArray::number(command.size()) + ' ' + command + '\0');
}
// The padded acknowledgement that comes before every answer.
const QByteArray Ok = SensorEmulator::Pad39("CONNECT: Ok.");

TEST(OscilloscopeModels, RepliesOfEachKindAndSettingsAnsweredBack)
{
    SensorEmulator engine;
    emu::InstallScope(engine, 1, "F347", {});
    struct Case {
        QByteArray command;
        QByteArray answer; // after the acknowledgement
    };
    // The cases run in order on one engine, so settings change later queries: MODE=W then MODE=?
    // gives W, and FREQ=500 comes back padded to 39 bytes.
    const Case cases[] = {
        {"SAMPLE=?", SensorEmulator::ConnectAnswer("100", 39)},
        {"MODE=?", SensorEmulator::ConnectAnswer("N", 1)},
        {"MODE=W", {}},
        {"MODE=?", SensorEmulator::ConnectAnswer("W", 1)},
        {"MINMAX 3", SensorEmulator::ConnectAnswer("-2.5,2.5", 39)},
        {"MINMAX 7", SensorEmulator::ConnectAnswer("None.", 39)},
        {"FREQ=500", {}},
        {"FREQ=?", SensorEmulator::ConnectAnswer(QByteArray("500").leftJustified(39, ' '), 39)},
        {"ADC_REF", SensorEmulator::ConnectAnswer("3.3", 39)},
        {"LIMIT_2=?", SensorEmulator::ConnectAnswer("6.250", 39)},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Connect(engine, c.command), Ok + c.answer) << c.command.toStdString();
    // The log holds one record per command. The replyLength of 1, 0 and 39 shows a digit answer, a
    // setting and a text answer.
    const QList<emu::ConnectRecord> log = engine.ConnectLog();
    ASSERT_EQ(log.size(), qsizetype(std::size(cases)));
    EXPECT_EQ(log[1].replyLength, 1);
    EXPECT_EQ(log[2].replyLength, 0);
    EXPECT_EQ(log[4].replyLength, 39);

    // LEVEL=? as a digit or as a byte.
    SensorEmulator fast;
    emu::ScopeOptions byte;
    byte.levelAsByte = true;
    byte.integrating = true;
    emu::InstallScope(fast, 1, "S947", byte);
    // With levelAsByte, LEVEL=? answers the raw byte 1 rather than a digit, and byte 0 after
    // LEVEL=0.
    EXPECT_EQ(Connect(fast, "LEVEL=?"), Ok + SensorEmulator::ConnectAnswer(QByteArray(1, '\1'), 1));
    Connect(fast, "LEVEL=0");
    EXPECT_EQ(Connect(fast, "LEVEL=?"), Ok + SensorEmulator::ConnectAnswer(QByteArray(1, '\0'), 1));
}

TEST(OscilloscopeModels, SweepsAreChannelBlocksCarryingTheirNumber)
{
    for (bool lag : {false, true}) {
        SCOPED_TRACE(lag);
        emu::ScopeOptions options;
        options.lagChannel1 = lag;
        auto scope = std::make_shared<emu::ScopeModel>("S941", options);
        // Sets the block size to 11 samples.
        scope->Answer("PACKET_SIZE=11");
        QByteArray bytes;
        QList<QPair<int, double>> samples;
        for (qint64 i = 0; i < 33; ++i)
            scope->Generate(i, bytes, samples);
        // Three sweeps of channel 0; channel 1 one sweep behind when lagging.
        QList<double> first0, first1;
        // Walks the blocks 11 samples at a time, filing each block's first value under its channel
        // and checking that all 11 share that channel.
        for (qsizetype at = 0; at < samples.size(); at += 11) {
            (samples[at].first == 0 ? first0 : first1).append(samples[at].second);
            for (int j = 0; j < 11; ++j)
                EXPECT_EQ(samples[at + j].first, samples[at].first);
        }
        EXPECT_EQ(first0, (QList<double>{0, 1, 2}));
        // When lagging, channel 1 has one block fewer within the same 33 calls.
        EXPECT_EQ(first1, (lag ? QList<double>{0, 1} : QList<double>{0, 1, 2}));
        EXPECT_EQ(samples[1].second, emu::ScopeSample("S941", 0, 0, 1, 11));
        // The first byte is channel 0's channel byte 0xD0.
        EXPECT_EQ(quint8(bytes[0]), 0xD0);
    }
}

} // namespace
