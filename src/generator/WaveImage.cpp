/*
 * Turns signal settings into a looping 16-bit PCM WAV image: WaveCycle derives the cycle's
 * lengths, frame counts and peak, WaveHeader writes the RIFF header for that many frames, and
 * BuildWave fills each frame from WaveSample. Continuous signals hold whole periods so the loop
 * joins without a phase jump; bursts take their duration and pause from the settings.
 */
#include "generator/WaveImage.h"

#include "core/Functions.h"

#include <QtEndian>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <numbers>

namespace
{

constexpr double kSecondsPerSample = 0.000022675736961451248; // 1 / 44100
// Lengths that are whole numbers of samples in exact arithmetic (ten periods of 7 Hz)
// come out a hair below in doubles; without this margin the loop would lose a frame and
// jump in phase at every repetition.
constexpr double kFrameMargin = 1e-6;

void putU32(QByteArray &image, int at, quint32 value)
{
    qToLittleEndian<quint32>(value, image.data() + at);
}

} // namespace

ECycleTooLong::ECycleTooLong()
    : std::runtime_error(QStringLiteral("Цикл сигнала (длительность, смещение и пауза) не может быть длиннее "
                                        "%1 с. Уменьшите длительность или паузу.")
                             .arg(kMaxCycleSeconds)
                             .toStdString())
{
}

// Silent before the offset; n counts from its end, so each wave starts at phase zero. g is the
// time since the period began: at 1000 Hz and d = 0.0015 s, trunc(1.5) = 1 and g = 0.0005 s.
double WaveSample(qint64 j, int waveform, qint64 offsetSamples, int frequency, std::mt19937 &random)
{
    if (j < offsetSamples)
        return 0.0;
    const double n = double(j - offsetSamples);
    const double f = frequency;
    const double d = n / kSampleRate;
    const double phase = 2.0 * n * std::numbers::pi * f / kSampleRate;
    const double g = d - std::trunc(f * d) / f; // time within the current period
    switch (static_cast<Waveform>(waveform)) {
    case Waveform::Sine:
        return std::sin(phase);
    // Rises 0 to 1 over the first quarter period, falls 1 to -1 until three quarters, then rises
    // -1 to 0; at g = 0.0005 s and 1000 Hz the middle branch gives 0.
    case Waveform::Triangle:
        if (g >= 0 && g < 0.25 / f)
            return 4.0 * f * g;
        if (g >= 0.25 / f && g < 0.75 / f)
            return 2.0 - 4.0 * f * g;
        return 4.0 * f * g - 4.0;
    case Waveform::Silence:
        return 0.0;
    case Waveform::SquareBipolar:
        return std::sin(phase) >= 0 ? 1.0 : -1.0;
    case Waveform::SquarePositive:
        return std::sin(phase) >= 0 ? 1.0 : 0.0;
    case Waveform::Sawtooth:
        // g * f runs from 0 to just below 1, so the sawtooth is never negative.
        return g * f;
    case Waveform::WhiteNoise:
        // Noise ignores the position and draws a fresh value in [-1, 1) on each call.
        return std::uniform_real_distribution<double>(0.0, 1.0)(random) * 2.0 - 1.0;
    }
    return 0.0;
}

// A non-number gives 0. Above 360 maps into 1..360: 725 gives 724 % 360 + 1 = 5, 720 gives 360;
// negatives map into 0..359: -30 gives 330.
int OffsetDegrees(const QString &offsetText)
{
    int degrees = 0;
    if (!TryWholeNumber(offsetText, &degrees))
        return 0;
    // The remainder, not a loop of subtractions: a number near the int limits would take
    // millions of steps. 360 itself stays 360 (a whole period of silence).
    if (degrees > 360)
        degrees = (degrees - 1) % 360 + 1;
    else if (degrees < 0)
        degrees = (degrees % 360 + 360) % 360;
    return degrees;
}

tWaveCycle WaveCycle(const tWaveSettings &settings)
{
    tWaveCycle cycle;
    const double f = std::max(settings.Frequency, 1);
    // One period scaled by tens until it reaches a second keeps a whole number of periods: 7 Hz
    // gives 1.43 s (ten periods), 1 Hz gives 1 s.
    if (settings.Continuous) {
        cycle.Signal = 1.0 / f;
        while (cycle.Signal < 1.0)
            cycle.Signal *= 10.0;
    } else {
        int burst = 0;
        int pause = 0;
        cycle.Signal = (TryWholeNumber(settings.SignalTime, &burst) ? burst : 100) * 0.001;
        cycle.Pause = (TryWholeNumber(settings.Timeout, &pause) ? pause : 900) * 0.001;
    }
    // The offset is a fraction of one period: 90 degrees at 1000 Hz is 0.00025 s.
    cycle.OffsetTime = OffsetDegrees(settings.Offset) / f * (1.0 / 360.0);
    const double seconds = cycle.Seconds();
    // A zero-length or too long cycle keeps tWaveCycle's default frame counts; BuildWave throws
    // for the too long case.
    if (seconds > 0 && seconds <= kMaxCycleSeconds) {
        cycle.Frames = qint64(std::trunc(seconds * kSampleRate + kFrameMargin));
        cycle.OffsetSamples = qint64(std::trunc(cycle.OffsetTime * kSampleRate + kFrameMargin));
    }
    // Percent to a 16-bit peak: 25 gives RoundInt(8191.75) = 8192.
    cycle.Amplitude = RoundInt(settings.Amplitude * 32767 * 0.01);
    return cycle;
}

QByteArray WaveHeader(qint64 frames)
{
    QByteArray header(kWaveHeaderSize, '\0');
    const quint32 dataSize = quint32(frames * kBytesPerFrame);
    std::memcpy(header.data(), "RIFF", 4);
    putU32(header, 4, 36 + dataSize);
    std::memcpy(header.data() + 8, "WAVEfmt ", 8);
    putU32(header, 16, 16);
    qToLittleEndian<quint16>(1, header.data() + 20); // PCM
    qToLittleEndian<quint16>(kChannels, header.data() + 22);
    putU32(header, 24, kSampleRate);
    putU32(header, 28, kSampleRate * kBytesPerFrame);
    qToLittleEndian<quint16>(kBytesPerFrame, header.data() + 32);
    qToLittleEndian<quint16>(16, header.data() + 34);
    std::memcpy(header.data() + 36, "data", 4);
    putU32(header, 40, dataSize);
    return header;
}

QByteArray BuildWave(const tWaveSettings &settings, std::mt19937 &random)
{
    const tWaveCycle cycle = WaveCycle(settings);
    // Thrown before any memory is taken for the frames.
    if (cycle.Seconds() > kMaxCycleSeconds)
        throw ECycleTooLong();
    QByteArray image = WaveHeader(cycle.Frames);
    image.resize(kWaveHeaderSize + cycle.Frames * kBytesPerFrame);
    char *frame = image.data() + kWaveHeaderSize;
    const double signalEnd = cycle.Signal + cycle.OffsetTime;
    for (qint64 i = 0; i < cycle.Frames; ++i, frame += kBytesPerFrame) {
        const double t = double(i) * kSecondsPerSample;
        qint16 left = 0;
        // Frames past the signal's end, the pause, stay 0; each frame's second 16-bit value is
        // always 0.
        if (t <= signalEnd) {
            const double value = WaveSample(RoundInt(t * kSampleRate), settings.Waveform, cycle.OffsetSamples,
                                            settings.Frequency, random);
            left = qint16(RoundInt(value * cycle.Amplitude));
        }
        qToLittleEndian<qint16>(left, frame);
        qToLittleEndian<qint16>(0, frame + 2);
    }
    return image;
}

QByteArray BuildWave(const tWaveSettings &settings)
{
    // Seeded from the clock, so noise differs on each build; the other overload takes a caller's
    // generator for repeatable output.
    std::mt19937 random(unsigned(std::chrono::steady_clock::now().time_since_epoch().count()));
    return BuildWave(settings, random);
}
