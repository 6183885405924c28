// Building the generator's image for the longest continuous signals: the window rebuilds
// it on the user-interface thread at every slider step while a signal plays, so the time
// is what the user waits between moving the slider and hearing the change. 1001 Hz gives
// the longest continuous cycle (9.99 s, 440,559 frames), 101 Hz nearly as long (9.90 s).
#include "generator/WaveImage.h"

#include <benchmark/benchmark.h>

namespace
{

void BuildContinuous(benchmark::State &state)
{
    tWaveSettings settings;
    settings.Waveform = int(state.range(0));
    settings.Frequency = int(state.range(1));
    settings.Amplitude = 100;
    qint64 bytes = 0;
    for (auto _ : state) {
        const QByteArray image = BuildWave(settings);
        bytes = image.size();
        benchmark::DoNotOptimize(image.constData());
    }
    state.counters["frames"] = double((bytes - kWaveHeaderSize) / kBytesPerFrame);
}

} // namespace

BENCHMARK(BuildContinuous)
    ->ArgNames({"waveform", "hz"})
    ->Args({int(Waveform::Sine), 1001})
    ->Args({int(Waveform::Sine), 101})
    ->Args({int(Waveform::Triangle), 1001})
    ->Args({int(Waveform::WhiteNoise), 1001})
    ->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
