// The oscilloscope windows keeping up with their fastest stream: 10 us per sample, one or
// two channels. The data pump hands a window 50 ms of the sensor's bytes per tick (the
// sweeps one after another, each channel's samples in one block); the window parses them,
// assembles the sweeps and draws the newest, and the plot redraws once per tick. The
// figure is the time per sweep against the sweep's own duration; the target is under a
// tenth of it.
#include "platform/plot/XYPlot.h"
#include "sensors/scopes/R541FM.h"
#include "sensors/scopes/S941FM.h"
#include "sensors/scopes/S947V2FM.h"
#include "sensors/scopes/SweepAssembler.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

QByteArray Code(int value)
{
    QByteArray symbols;
    for (char c : QByteArray::number(value))
        symbols.append(char(c - '0'));
    symbols.append(char(0xC));
    if (symbols.size() % 2)
        symbols.prepend(char(0));
    QByteArray bytes;
    for (qsizetype i = 0; i < symbols.size(); i += 2)
        bytes.append(char(symbols[i] << 4 | symbols[i + 1]));
    return bytes;
}

// The bytes of `sweeps` sweeps of n samples on `channels` channels.
QByteArray Stream(int sweeps, int n, int channels)
{
    QByteArray bytes;
    for (int k = 0; k < sweeps; ++k) {
        for (int channel = 0; channel < channels; ++channel) {
            bytes.append(char(0xD0 | channel));
            for (int j = 0; j < n; ++j)
                bytes += Code(2048 + int(1500 * std::sin(2 * M_PI * (j + 7 * k) / n * (channel + 1))));
        }
    }
    return bytes;
}

struct Figure {
    double msPerTick;
    double msPerSweep;
};

// Feeds 50 ms of sweeps per tick for `ticks` ticks, one redraw per tick.
template <class Window> Figure Run(Window &window, XYPlot *plot, int n, int channels, int ticks)
{
    const double sweepMs = n * 0.01;
    const double sweepsPerTick = 50.0 / sweepMs;
    // The stream of one second, cut into ticks wherever 50 ms end (sweeps cut apart too).
    const int sweeps = int(std::ceil(sweepsPerTick * ticks)) + 1;
    const QByteArray stream = Stream(sweeps, n, channels);
    const qsizetype perTick = qsizetype(double(stream.size()) * 50.0 / (sweeps * sweepMs));
    window.StartMeasure();
    const auto start = Clock::now();
    qsizetype at = 0;
    for (int t = 0; t < ticks && at < stream.size(); ++t) {
        window.ParseData(stream.mid(at, perTick));
        at += perTick;
        plot->ReplotNow();
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    window.StopMeasure();
    return {ms / ticks, ms / (ticks * sweepsPerTick)};
}

void Print(const char *what, int n, const Figure &f)
{
    const double periodMs = n * 0.01;
    std::printf(
        "%-34s %5d samples/channel: %.3f ms per tick, %.4f ms per sweep = %.2f%% of the sweep's %.2f ms "
        "(target < 10%%)\n",
        what, n, f.msPerTick, f.msPerSweep, 100 * f.msPerSweep / periodMs, periodMs);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int Ticks = 100; // 5 s of stream

    {
        TfmS941 window;
        window.resize(1000, 700);
        window.show();
        QApplication::processEvents();
        window.SetupDevice(); // "0.1" ms/div, both channels: 101 samples of 10 us
        Print("S941, both channels, 10 us", window.PacketSize,
              Run(window, window.Plot0, window.PacketSize, 2, Ticks));
        // The longest sweep at 10 us.
        window.PacketSize = 1251;
        window.Sweeps.Start(1251, true, true, false);
        Print("S941, both channels, 10 us", 1251, Run(window, window.Plot0, 1251, 2, Ticks));
    }
    {
        TfmR541 window;
        window.resize(1000, 700);
        window.show();
        QApplication::processEvents();
        window.SetupDevice();
        Print("R541, both channels, 10 us", window.PacketSize,
              Run(window, window.Plot0, window.PacketSize, 2, Ticks));
        window.PacketSize = 1251;
        Print("R541, both channels, 10 us", 1251, Run(window, window.Plot0, 1251, 2, Ticks));
        // One channel: the drop-out filter runs on every sweep.
        window.Params->chChannel1->setChecked(false);
        window.SetupDevice();
        window.PacketSize = 1251;
        Print("R541, one channel (filtered), 10 us", 1251, Run(window, window.Plot0, 1251, 1, Ticks));
    }
    {
        TfmS947V2 window;
        window.resize(1000, 700);
        window.show();
        window.Period = 10;
        window.Params->lbePacketSize->setText("100");
        QApplication::processEvents();
        Print("S947, packet mode, 10 us", 101, Run(window, window.Plot0, 101, 1, Ticks));
    }
    return 0;
}
