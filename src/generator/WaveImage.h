#pragma once
// The signal as a complete WAV file in memory: a 44-byte header (PCM, 2 channels,
// 44100 Hz, 16 bits) and one cycle of frames, the left sample carrying the signal and
// the right one silent. Played in a loop, the cycle repeats without a gap.
#include "generator/WaveSettings.h"

#include <QByteArray>
#include <random>

constexpr int kSampleRate = 44100;
constexpr int kChannels = 2;
constexpr int kBytesPerFrame = 4;
constexpr int kWaveHeaderSize = 44;
// The longest cycle (signal, offset and pause) the image may hold. A continuous signal
// stays below 11 s; a longer burst cycle is refused rather than built, since its image
// would take hundreds of megabytes.
constexpr double kMaxCycleSeconds = 60.0;

// The value of a waveform, -1..1, at sample j of the cycle, for an offset of L samples
// of silence and the frequency f. White noise draws from `random`.
double WaveSample(qint64 j, int waveform, qint64 offsetSamples, int frequency, std::mt19937 &random);

// The lengths the settings give, in seconds and frames.
struct tWaveCycle {
    double Signal = 0;        // S: continuous: whole periods of at least 1 s; else the burst
    double OffsetTime = 0;    // t0
    double Pause = 0;         // P
    qint64 Frames = 0;        // N: frames of the whole cycle, 0 when it is not positive
    qint64 OffsetSamples = 0; // L
    int Amplitude = 0;        // A: the peak sample value
    double Seconds() const { return Signal + OffsetTime + Pause; }
};
tWaveCycle WaveCycle(const tWaveSettings &settings);

// The offset text as degrees brought into 0..360 (360 stays 360); 0 when not a number.
int OffsetDegrees(const QString &offsetText);

// The header of an image with the given number of frames.
QByteArray WaveHeader(qint64 frames);

// Thrown when the settings ask for a cycle longer than kMaxCycleSeconds.
class ECycleTooLong : public std::runtime_error
{
public:
    ECycleTooLong();
};

// Builds the image from the settings, seeding the noise from the clock. Throws
// ECycleTooLong, building nothing, when the cycle is too long.
QByteArray BuildWave(const tWaveSettings &settings);
// The same with a given noise generator (tests).
QByteArray BuildWave(const tWaveSettings &settings, std::mt19937 &random);
