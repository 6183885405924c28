// A million points into one line of a plot, in blocks as the data pump hands them over (one
// block per event-loop turn, the plot following the newest data), then the time one redraw
// of the whole series takes: the figure the measurement windows care about, since a window
// redraws at most once per pump tick.
#include "platform/plot/XYPlot.h"

#include <QApplication>
#include <QImage>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Median of `runs` timings of `work`, in milliseconds.
template <typename Work> double MedianMs(int runs, Work work)
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        const auto start = Clock::now();
        work();
        times.push_back(MsSince(start));
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const int Total = qEnvironmentVariableIntValue("PLOT_BENCH_POINTS") > 0
                          ? qEnvironmentVariableIntValue("PLOT_BENCH_POINTS")
                          : 1000000;
    constexpr int BlockSize = 1000; // 10 kHz sampling, 100 ms per block
    constexpr double Period = 1e-4; // seconds per sample
    XYPlot plot;
    plot.resize(1000, 700);
    plot.BottomAxis()->SetMinMax(0, 20);
    plot.BottomAxis()->SetTicks(11);
    plot.LeftAxis()->SetMinMax(-1.5, 1.5);
    plot.LeftAxis()->SetTicks(11);
    auto *line = new XYLine(&plot);
    line->SetPenWidth(2);
    plot.show();
    QApplication::processEvents();

    std::vector<double> x(BlockSize), y(BlockSize);
    const int replotsBefore = plot.ReplotCount();
    const auto appendStart = Clock::now();
    for (int done = 0; done < Total; done += BlockSize) {
        for (int i = 0; i < BlockSize; ++i) {
            const int n = done + i;
            x[size_t(i)] = n * Period;
            y[size_t(i)] = std::sin(n * Period * 2 * M_PI * 3) + 0.3 * std::sin(n * 0.77);
        }
        line->AddBlock(x, y);
        // The window keeps the newest point in view, as it does while measuring.
        const double last = x.back();
        if (last > plot.BottomAxis()->Max())
            plot.BottomAxis()->SetMinMax(last - 20, last);
        QApplication::processEvents(); // one pump tick: at most one redraw
    }
    const double appendMs = MsSince(appendStart);
    const int ticks = Total / BlockSize;
    const int replots = plot.ReplotCount() - replotsBefore;

    // The whole series in view, as after the measurement ends or after "fit to data".
    plot.BottomAxis()->SetMinMax(0, Total * Period);
    const double fullMs = MedianMs(9, [&] { plot.ReplotNow(); });
    const double pictureMs = MedianMs(5, [&] { (void)plot.ToImage(); });
    // PLOT_BENCH_PNG=<file> keeps the picture, to look at how the dense series is drawn.
    if (const QString png = qEnvironmentVariable("PLOT_BENCH_PNG"); !png.isEmpty())
        plot.ToImage().save(png);
    // Zoomed into the last two seconds.
    plot.BottomAxis()->SetMinMax(Total * Period - 2, Total * Period);
    const double zoomedMs = MedianMs(9, [&] { plot.ReplotNow(); });

    std::printf("points appended: %d in %d blocks of %d, %d redraws, %.1f ms in all (%.2f ms per tick)\n",
                line->Count(), ticks, BlockSize, replots, appendMs, appendMs / ticks);
    std::printf("redraw of %d points, whole series in view: %.2f ms\n", line->Count(), fullMs);
    std::printf("redraw of %d points, last 2 s in view: %.2f ms\n", line->Count(), zoomedMs);
    std::printf("picture of the plot (1000 x 700) with %d points: %.2f ms\n", line->Count(), pictureMs);
    return 0;
}
