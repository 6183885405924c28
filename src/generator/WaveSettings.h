#pragma once
// What the signal is made of: the record the window fills from its controls and the
// image builder reads. Texts of the burst, pause and offset edits are kept as typed; the
// builder decides what a text that is not a whole number stands for.
#include <QString>

// The waveforms in the order of the window's list.
enum class Waveform {
    Sine = 0,
    Triangle = 1,
    Silence = 2,
    SquareBipolar = 3,
    SquarePositive = 4,
    Sawtooth = 5,
    WhiteNoise = 6,
};
constexpr int kWaveformCount = 7;

struct tWaveSettings {
    int Waveform = 0;     // index in the waveform list; any other index is silence
    int Frequency = 1000; // Hz, 1..10000
    int Amplitude = 25;   // percent, 0..100
    bool Continuous = true;
    QString SignalTime = QStringLiteral("100"); // burst length, ms
    QString Timeout = QStringLiteral("900");    // pause between bursts, ms
    QString Offset = QStringLiteral("0");       // start offset, degrees
};

// The text as a whole number (blanks around it allowed, decimal or hexadecimal with "$"
// or "0x"); false when it is none or lies outside the int range.
bool TryWholeNumber(const QString &text, int *value);
