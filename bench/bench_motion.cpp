// The six-axis motion window at its fastest: six lines at a 10 ms period (600 values per
// second) after an hour of measurement (360000 points per line). Each pump tick (50 ms)
// hands the window the packed-decimal bytes of five values per channel; the figure is the
// time one tick takes, parsing, appending, the status text and the redraw included.
#include "measure/MeasureHost.h"
#include "platform/plot/XYPlot.h"
#include "sensors/motion/N383FM.h"

#include <QApplication>
#include <QByteArray>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

// The packed-decimal bytes of a value with two decimals: channel byte, digits, end symbol.
QByteArray Encode(int channel, double value)
{
    QByteArray text = QByteArray::number(value, 'f', 2);
    QList<int> symbols;
    for (char c : text)
        symbols.append(c == '-' ? 0xA : c == '.' ? 0xB : c - '0');
    symbols.append(0xC);
    if (symbols.size() % 2)
        symbols.prepend(0);
    QByteArray bytes(1, char(0xD0 | channel));
    for (qsizetype i = 0; i < symbols.size(); i += 2)
        bytes.append(char(symbols[i] << 4 | symbols[i + 1]));
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    constexpr int PeriodUs = 10000;
    constexpr int HourPoints = int(3600LL * 1000000 / PeriodUs);
    constexpr int PerTick = 5; // 50 ms of values per channel
    constexpr int Ticks = 200;

    TfmN383 window;
    window.Period = PeriodUs;
    window.AccMin = -20;
    window.AccMax = 20;
    window.GyroMin = -3;
    window.GyroMax = 3;
    window.SetXRange(0, 20);
    window.resize(1000, 700);
    window.show();
    window.StartMeasure();
    // An hour of points, appended as the window appends them.
    for (int channel = 0; channel < 6; ++channel) {
        std::vector<double> values(HourPoints);
        for (int n = 0; n < HourPoints; ++n)
            values[size_t(n)] = std::sin(n * 0.001 + channel) * (channel < 3 ? 15 : 2);
        window.AddData(values, quint8(channel));
    }
    window.Plot0->ReplotNow();

    std::vector<double> times;
    int sample = HourPoints;
    for (int tick = 0; tick < Ticks; ++tick) {
        QByteArray bytes;
        for (int k = 0; k < PerTick; ++k, ++sample)
            for (int channel = 0; channel < 6; ++channel)
                bytes += Encode(channel, std::sin(sample * 0.001 + channel) * (channel < 3 ? 15 : 2));
        const auto start = Clock::now();
        window.ParseData(bytes);
        window.Plot0->ReplotNow();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    window.StopMeasure();
    std::sort(times.begin(), times.end());
    std::printf("six lines, 10 ms period, %d points per line: %.3f ms per pump tick (median of %d), "
                "%.3f ms at the 90th percentile; %d points per line at the end\n",
                HourPoints, times[times.size() / 2], Ticks, times[times.size() * 9 / 10],
                window.Lines[0]->Count());
    return 0;
}
