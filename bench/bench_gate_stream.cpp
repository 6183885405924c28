// The gate windows' work per block without drawing: the stream grammar, then the step
// series of the samples and its hand-over to a plot line, as samples per second. A gate
// sensor sends at most 10,000 samples a second (one input at 100 us); the figure shows
// the margin.
#include "platform/plot/XYDataSeries.h"
#include "sensors/gates/GateStream.h"
#include "sensors/gates/StepSeries.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

namespace
{

// One 50 ms block at 100 us with a change every 7 samples: three samples per byte.
QByteArray fastBlock()
{
    QByteArray bytes;
    int sample = 0;
    for (int i = 0; i < 170; ++i) {
        int byte = 0x0C;
        for (int bit = 6; bit >= 4; --bit, ++sample)
            byte |= ((sample / 7) % 2) << bit;
        bytes += char(byte);
    }
    return bytes;
}

void GateBlocks(benchmark::State &state, GateStream::Form form, int period)
{
    const QByteArray block = form == GateStream::Form::OneInput ? fastBlock() : QByteArray(500, char(0x3C));
    const GateStream stream(form, false, period);
    StepSeries series(StepSeries::Start::FirstDoubledAtZero);
    XYDataSeries line(nullptr);
    GateStream::Output out;
    std::int64_t samples = 0;
    for (auto _ : state) {
        out.Clear();
        stream.Parse(block, out);
        for (double v : out.channels[0])
            series.Add(v, period * 1e-6);
        series.SyncTo(line);
        samples += std::int64_t(out.channels[0].size());
        // A run holds a few minutes of signal; start over now and then.
        if (series.Count() > 200000) {
            series.Clear();
            line.Clear();
        }
    }
    state.counters["samples_per_second"] = benchmark::Counter(double(samples), benchmark::Counter::kIsRate);
}

} // namespace

BENCHMARK_CAPTURE(GateBlocks, one_input_100us, GateStream::Form::OneInput, 100);
BENCHMARK_CAPTURE(GateBlocks, four_inputs_500us, GateStream::Form::FourInputs, 500);
BENCHMARK_MAIN();
