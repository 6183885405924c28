// The signal image: its header, the waveforms' values and the lengths the settings give.
#include "generator/WaveImage.h"

#include <QtEndian>
#include <cmath>
#include <gtest/gtest.h>

namespace
{

qint16 leftSample(const QByteArray &image, qint64 frame)
{
    // Data starts after kWaveHeaderSize bytes. Each frame holds the left sample first and the
    // right sample 2 bytes later, both little-endian 16-bit.
    return qFromLittleEndian<qint16>(image.constData() + kWaveHeaderSize + frame * kBytesPerFrame);
}

qint16 rightSample(const QByteArray &image, qint64 frame)
{
    return qFromLittleEndian<qint16>(image.constData() + kWaveHeaderSize + frame * kBytesPerFrame + 2);
}

quint32 u32At(const QByteArray &image, int at)
{
    return qFromLittleEndian<quint32>(image.constData() + at);
}

// All other fields keep tWaveSettings' own defaults.
tWaveSettings continuous(int waveform, int frequency, int amplitude = 100)
{
    tWaveSettings s;
    s.Waveform = waveform;
    s.Frequency = frequency;
    s.Amplitude = amplitude;
    return s;
}

tWaveSettings burst(const QString &signal, const QString &pause, int waveform = 0)
{
    // A 1000 Hz wave of the given form, cut into signal and pause times given as text, like the
    // window's edits.
    tWaveSettings s = continuous(waveform, 1000);
    s.Continuous = false;
    s.SignalTime = signal;
    s.Timeout = pause;
    return s;
}

} // namespace

TEST(WaveImage, HeaderDescribesStereoSixteenBitPcmAt44100)
{
    // The bytes written out by hand: RIFF size 36 + 4 * 1000, data size 4000.
    const unsigned char expected[44] = {'R',  'I',  'F',  'F',  0xC4, 0x0F, 0x00, 0x00, 'W',  'A',  'V',
                                        'E',  'f',  'm',  't',  ' ',  0x10, 0x00, 0x00, 0x00, 0x01, 0x00,
                                        0x02, 0x00, 0x44, 0xAC, 0x00, 0x00, 0x10, 0xB1, 0x02, 0x00, 0x04,
                                        0x00, 0x10, 0x00, 'd',  'a',  't',  'a',  0xA0, 0x0F, 0x00, 0x00};
    // WaveHeader takes a frame count, and all 44 bytes are compared at once.
    EXPECT_EQ(WaveHeader(1000), QByteArray(reinterpret_cast<const char *>(expected), 44));
}

TEST(WaveImage, WaveformValuesOverOnePeriod)
{
    // 441 Hz: one period is exactly 100 samples.
    struct Case {
        Waveform waveform;
        qint64 j;
        double value;
    };
    // At 441 Hz, index j is j/100 of a period. The triangle climbs 0.04 per sample to 1 at 25,
    // then falls through 0 at 50 to −1 at 75. Both square forms switch at 50. The sawtooth is
    // j/100, reaching 0.99 at 99.
    const Case cases[] = {
        {Waveform::Sine, 0, 0.0},           {Waveform::Sine, 25, 1.0},
        {Waveform::Sine, 75, -1.0},         {Waveform::Triangle, 0, 0.0},
        {Waveform::Triangle, 10, 0.4},      {Waveform::Triangle, 25, 1.0},
        {Waveform::Triangle, 50, 0.0},      {Waveform::Triangle, 75, -1.0},
        {Waveform::Triangle, 90, -0.4},     {Waveform::Silence, 25, 0.0},
        {Waveform::SquareBipolar, 10, 1.0}, {Waveform::SquareBipolar, 60, -1.0},
        {Waveform::SquarePositive, 10, 1},  {Waveform::SquarePositive, 60, 0.0},
        {Waveform::Sawtooth, 0, 0.0},       {Waveform::Sawtooth, 50, 0.5},
        {Waveform::Sawtooth, 99, 0.99},
    };
    // Seeded so that any draw the call makes repeats from run to run.
    std::mt19937 random(1);
    for (const Case &c : cases)
        EXPECT_NEAR(WaveSample(c.j, int(c.waveform), 0, 441, random), c.value, 1e-9)
            << "waveform " << int(c.waveform) << " sample " << c.j;
    // Before the offset, and for an index outside the list, there is silence.
    EXPECT_EQ(WaveSample(43, int(Waveform::SquareBipolar), 44, 441, random), 0.0);
    // With offset 44, frame 54 equals frame 10 of waveform index 5 with no offset, so the wave
    // begins at phase zero at the offset. The comparison uses the raw index 5.
    EXPECT_EQ(WaveSample(44 + 10, int(Waveform::Sawtooth), 44, 441, random),
              WaveSample(10, 5, 0, 441, random));
    // Indices 7 and −1 lie outside the seven waveforms and give 0.
    EXPECT_EQ(WaveSample(25, 7, 0, 441, random), 0.0);
    EXPECT_EQ(WaveSample(25, -1, 0, 441, random), 0.0);
}

TEST(WaveImage, WhiteNoiseSpreadsOverTheWholeRange)
{
    std::mt19937 random(7);
    double low = 1, high = -1, sum = 0;
    // The 10000 noise samples stay within [−1, 1), come within 0.01 of both ends and average near
    // 0.
    for (int j = 0; j < 10000; ++j) {
        const double v = WaveSample(j, int(Waveform::WhiteNoise), 0, 1000, random);
        ASSERT_GE(v, -1.0);
        ASSERT_LT(v, 1.0);
        low = std::min(low, v);
        high = std::max(high, v);
        sum += v;
    }
    EXPECT_LT(low, -0.99);
    EXPECT_GT(high, 0.99);
    EXPECT_NEAR(sum / 10000, 0.0, 0.05);
}

TEST(WaveImage, CycleLengthsAndOffsets)
{
    struct Case {
        const char *what;
        tWaveSettings settings;
        qint64 frames;
        qint64 offsetSamples;
    };
    auto withOffset = [](tWaveSettings s, const char *offset) {
        s.Offset = QString::fromLatin1(offset);
        return s;
    };
    // Worked frames at 44100 Hz: 9999 Hz gives 10000/9999 s, 44104.4 frames, kept as 44104; 440 Hz
    // gives 1000/440 × 44100 = 100227.3, kept as 100227. At 250 Hz one period is 176.4 samples
    // over a 176400-frame cycle. An offset of 90 degrees adds a quarter period, 44.1, kept as 44;
    // −90 becomes 270 degrees, 132.3 → 132; 360 adds a whole 176. A 100 + 900 ms burst is one
    // second, and 59000 + 1000 ms is exactly 60 s, 2646000 frames.
    const Case cases[] = {
        {"1000 Hz: one second", continuous(0, 1000), 44100, 0},
        {"9999 Hz: 1.0001 s", continuous(0, 9999), 44104, 0},
        {"3 Hz: 3.333 s", continuous(0, 3), 147000, 0},
        {"440 Hz: 2.2727 s", continuous(0, 440), 100227, 0},
        {"7 Hz: ten periods, no frame lost to rounding", continuous(0, 7), 63000, 0},
        {"1 Hz: one second", continuous(0, 1), 44100, 0},
        {"90 degrees at 250 Hz: 1 ms of silence", withOffset(continuous(0, 250), "90"), 176444, 44},
        {"450 degrees is 90", withOffset(continuous(0, 250), "450"), 176444, 44},
        {"-90 degrees is 270", withOffset(continuous(0, 250), "-90"), 176532, 132},
        {"360 degrees stays a whole period", withOffset(continuous(0, 250), "360"), 176576, 176},
        {"an offset that is no number is 0", withOffset(continuous(0, 250), "9x"), 176400, 0},
        {"burst 100 ms, pause 900 ms", burst("100", "900"), 44100, 0},
        {"texts that are no numbers: 100 and 900", burst("abc", " "), 44100, 0},
        {"burst 0 ms: one frame and the pause", burst("0", "900"), 39690, 0},
        {"a negative cycle has no frames", burst("-1000", "900"), 0, 0},
        {"a cycle of exactly the longest length", burst("59000", "1000"), 2646000, 0},
    };
    for (const Case &c : cases) {
        const tWaveCycle cycle = WaveCycle(c.settings);
        EXPECT_EQ(cycle.Frames, c.frames) << c.what;
        EXPECT_EQ(cycle.OffsetSamples, c.offsetSamples) << c.what;
        const QByteArray image = BuildWave(c.settings);
        ASSERT_EQ(image.size(), kWaveHeaderSize + c.frames * kBytesPerFrame) << c.what;
        // Byte 40 holds the data size, 4 bytes per frame, and byte 4 holds the RIFF size, 36 bytes
        // more.
        EXPECT_EQ(u32At(image, 40), quint32(4 * c.frames)) << c.what;
        EXPECT_EQ(u32At(image, 4), quint32(36 + 4 * c.frames)) << c.what;
    }
    // Signal is the cycle length in seconds before it becomes frames.
    EXPECT_DOUBLE_EQ(WaveCycle(continuous(0, 9999)).Signal, 10000.0 / 9999.0);
}

TEST(WaveImage, OffsetDegreesComeIntoOneTurn)
{
    // Degrees come into 1..360 for positive turns and 0..359 otherwise: 360 and 720 give 360,
    // while 0 and −360 give 0. For the lowest int, −2147483648, the remainder by 360 is −128, and
    // adding 360 gives 232. Non-numbers and the empty text give 0.
    const std::pair<const char *, int> cases[] = {
        {"0", 0},     {"90", 90},  {"360", 360},  {"361", 1}, {"450", 90}, {"720", 360},
        {"-90", 270}, {"-360", 0}, {"-450", 270}, {"abc", 0}, {"", 0},     {"-2147483648", 232}};
    for (const auto &[text, degrees] : cases)
        EXPECT_EQ(OffsetDegrees(QString::fromLatin1(text)), degrees) << text;
}

TEST(WaveImage, SamplesCarryTheAmplitudeOnTheLeftOnly)
{
    // 441 Hz sine: the peaks at samples 25 and 75 of each period.
    const QByteArray full = BuildWave(continuous(0, 441, 100));
    // At 441 Hz the sine peaks land on samples 25 and 75 of each 100-sample period, with full
    // amplitude being ±32767.
    EXPECT_EQ(leftSample(full, 25), 32767);
    EXPECT_EQ(leftSample(full, 75), -32767);
    EXPECT_EQ(leftSample(full, 125), 32767);
    const QByteArray half = BuildWave(continuous(0, 441, 50));
    EXPECT_EQ(leftSample(half, 25), 16384); // RoundInt(16383.5)
    const QByteArray silent = BuildWave(continuous(0, 441, 0));
    // Amplitude 0 keeps the full length of the image; only the sample values go to zero.
    ASSERT_EQ(silent.size(), full.size());
    // Every seventh frame of each image checks that the right channel is 0.
    for (const QByteArray *image : {&full, &half, &silent})
        for (qint64 frame = 0; frame < 44100; frame += 7)
            ASSERT_EQ(rightSample(*image, frame), 0) << frame;
    for (qint64 frame = 0; frame < 44100; ++frame)
        ASSERT_EQ(leftSample(silent, frame), 0) << frame;
}

TEST(WaveImage, OffsetSilenceThenTheWaveFromPhaseZero)
{
    tWaveSettings s = continuous(int(Waveform::SquareBipolar), 250);
    s.Offset = QStringLiteral("90");
    // A 250 Hz square wave with a 90-degree offset gives 44 silent frames, then the wave from its
    // start.
    const QByteArray image = BuildWave(s);
    for (qint64 frame = 0; frame < 44; ++frame)
        ASSERT_EQ(leftSample(image, frame), 0) << frame;
    EXPECT_EQ(leftSample(image, 44), 32767);        // the square wave starts high
    EXPECT_EQ(leftSample(image, 44 + 100), -32767); // second half of the 176.4-sample period
}

TEST(WaveImage, BurstThenSilentPause)
{
    // A 10 ms signal and a 20 ms pause make 30 ms, 1323 frames, and the signal takes the first
    // 441. At 1000 Hz a period is 44.1 samples, and frame 100 is 11.8 samples into its third
    // period, still in the high half.
    const QByteArray image = BuildWave(burst("10", "20", int(Waveform::SquareBipolar)));
    ASSERT_EQ(image.size(), kWaveHeaderSize + 1323 * kBytesPerFrame);
    EXPECT_EQ(leftSample(image, 0), 32767);
    EXPECT_EQ(leftSample(image, 100), 32767);
    for (qint64 frame = 443; frame < 1323; ++frame)
        ASSERT_EQ(leftSample(image, frame), 0) << frame;

    // A signal time of 0 still leaves frame 0 high, and frame 1 begins the pause.
    const QByteArray single = BuildWave(burst("0", "900", int(Waveform::SquareBipolar)));
    EXPECT_EQ(leftSample(single, 0), 32767);
    EXPECT_EQ(leftSample(single, 1), 0);
}

TEST(WaveImage, EmptyImageIsTheHeaderAlone)
{
    // A negative cycle builds no frames: the image is the header alone, with RIFF size 36 and data
    // size 0.
    const QByteArray image = BuildWave(burst("-1000", "900"));
    EXPECT_EQ(image, WaveHeader(0));
    EXPECT_EQ(u32At(image, 4), 36u);
    EXPECT_EQ(u32At(image, 40), 0u);
}

TEST(WaveImage, CycleLongerThanTheLimitIsRefused)
{
    // 60000 + 1 ms passes the 60 s limit by 1 ms, and a pause of the largest int is refused too.
    EXPECT_THROW(BuildWave(burst("60000", "1")), ECycleTooLong);
    EXPECT_THROW(BuildWave(burst("1", "2147483647")), ECycleTooLong);
    // An offset adds to the cycle too.
    tWaveSettings s = burst("59000", "1000");
    s.Frequency = 1;
    s.Offset = QStringLiteral("180");
    EXPECT_THROW(BuildWave(s), ECycleTooLong);
}
