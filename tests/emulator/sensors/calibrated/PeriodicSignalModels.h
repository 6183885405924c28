#pragma once
// Emulated sensors of periodic body signals: the breathing sensor (a temperature difference
// that rises and falls with each breath), the pulse sensor (a pulse wave: a steep rise and
// a slower fall once per beat) and the blood-pressure sensor (raw converter counts of a
// pressure with a pulse on it). The signals are tables of whole periods, so the stream
// repeats them without a seam.
#include "emulator/SampleStream.h"
#include "emulator/sensors/models/SingleValueModels.h"

#include <vector>

namespace emu
{

// base + amplitude * sin(2 pi hz t), one value per periodUs, over `periods` whole periods.
std::vector<double> SineSignal(double hz, qint64 periodUs, int periods, double base, double amplitude);
// A pulse wave of beats per second `hz` between 0.1 and 0.9: a linear rise over the first
// tenth of each beat, then an exponential fall; over `beats` whole beats.
std::vector<double> PulseSignal(double hz, qint64 periodUs, int beats);
// The stream of such a table (repeated), with `decimals` digits after the point.
PortStream PeriodicStream(const std::vector<double> &table, qint64 periodUs, int decimals = 3);

// The breathing, pulse and flow sensors answer the calibrated window's questions as a sensor
// with its own table does (MakeCalibratedSensor), with these value limits.
std::shared_ptr<StatefulSensor> MakeBodySignalSensor(const QByteArray &mode = "L",
                                                     const QByteArray &min = "0",
                                                     const QByteArray &max = "100");

} // namespace emu
