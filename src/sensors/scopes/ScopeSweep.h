#pragma once
// The sweeps of the oscilloscope sensors: for a time per division, the number of traces
// shown and the mode, the sampling period and the samples per division the sensor is told.
// The screen holds ten divisions, so a sweep has 10 x (samples per division) + 1 samples per
// channel.
#include <QString>
#include <span>

struct SweepCell {
    int period;      // microseconds
    int perDivision; // samples per division
};

struct SweepRow {
    const char *text;   // milliseconds per division, as the sweep list shows it
    SweepCell both;     // two traces, automatic or waiting
    SweepCell bothOnce; // two traces, single shot
    SweepCell one;      // one trace or none, automatic or waiting
    SweepCell oneOnce;  // one trace or none, single shot
};

// Every row of the sweep lists; the two-channel oscilloscope lists the first ten.
std::span<const SweepRow> SweepRows();
constexpr int TwoChannelSweepCount = 10;
constexpr int SingleShotMode = 2; // item of the mode lists

struct SweepChoice {
    int period = 20;
    int perDivision = 0;
    int PacketSize() const { return 10 * perDivision + 1; }
};

// The row's cell; an item outside the rows gives 20 us and the text read as milliseconds
// per division (throws with the user's message when the text is no number).
SweepChoice ChooseSweep(int item, const QString &text, bool bothTraces, int mode);
