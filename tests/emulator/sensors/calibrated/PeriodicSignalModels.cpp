/*
 * Builds tables of periodic signals, streams that replay those tables, and the body-signal
 * sensors' command answers, which are calibrated sensors with their own value limits.
 */
#include "emulator/sensors/calibrated/PeriodicSignalModels.h"

#include "emulator/sensors/calibrated/CalibratedChoiceModels.h"

#include <cmath>

namespace emu
{

std::vector<double> SineSignal(double hz, qint64 periodUs, int periods, double base, double amplitude)
{
    const double dt = periodUs * 1e-6;
    // The table covers whole periods. For example, hz 1, periodUs 10000 and periods 2 give dt 0.01
    // and 200 samples.
    const int count = int(std::lround(periods / hz / dt));
    std::vector<double> values;
    values.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        values.push_back(base + amplitude * std::sin(2 * M_PI * hz * i * dt));
    return values;
}

std::vector<double> PulseSignal(double hz, qint64 periodUs, int beats)
{
    const double dt = periodUs * 1e-6;
    const double beat = 1 / hz;
    // For example, hz 1.25, periodUs 20000 and 3 beats give a 0.8 s beat and 120 samples.
    const int count = int(std::lround(beats * beat / dt));
    std::vector<double> values;
    values.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        const double phase = std::fmod(i * dt, beat) / beat;
        // Both branches give 0.9 at phase 0.1, so the wave has no jump there. Phase 0.05 gives
        // 0.5, and near a beat's end the fall nears 0.1.
        values.push_back(phase < 0.1 ? 0.1 + 8 * phase : 0.1 + 0.8 * std::exp(-(phase - 0.1) * 5));
    }
    return values;
}

PortStream PeriodicStream(const std::vector<double> &table, qint64 periodUs, int decimals)
{
    return PortStream::Table(QList<double>(table.begin(), table.end()), decimals, periodUs);
}

std::shared_ptr<StatefulSensor> MakeBodySignalSensor(const QByteArray &mode, const QByteArray &min,
                                                     const QByteArray &max)
{
    auto sensor = MakeCalibratedSensor(mode);
    sensor->SetText("MIN_VALUE=?", min);
    sensor->SetText("MAX_VALUE=?", max);
    return sensor;
}

} // namespace emu
