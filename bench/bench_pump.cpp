// The data pump's work per 50 ms tick at the fastest link (a hub at 921600 baud, every byte
// a value): take the tick's frames from the device queue, split them into the four ports'
// blocks, parse each block, append the values to the port's series, which already holds a
// million points, and redraw each port's plot once. Printed in milliseconds per tick.
#include "PackedDecimalValue.h"

#include "core/FrameSplitter.h"
#include "measure/PackedDecimalParser.h"
#include "platform/plot/XYPlot.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

namespace
{

using Clock = std::chrono::steady_clock;

constexpr int kFrameSize = 64;
constexpr int kLinkBytesPerSecond = 921600 / 10; // 8 data bits, start and stop bit
constexpr int kTickMs = 50;
constexpr int kFramesPerTick = kLinkBytesPerSecond * kTickMs / 1000 / kFrameSize;

// Frames as the hub sends them: each port's values in turn, the frame filled to its size.
class FrameSource
{
public:
    explicit FrameSource(int ports) : m_ports(ports) {}
    QByteArray Next()
    {
        QByteArray frame;
        frame.append(char(0xFE));
        frame.append(char(m_counter++));
        for (int port = 0; port < m_ports; ++port) {
            frame.append(char(0xF0 + port));
            // The ports share the frame's room for values of three bytes.
            const int room = (kFrameSize - 3) / m_ports - 1;
            for (int i = 0; i < room / 3 && frame.size() + 4 < kFrameSize; ++i)
                appendPackedValue(frame, 200 + int(m_value++ % 400));
        }
        while (frame.size() < kFrameSize - 1)
            frame.append(char(0xF7));
        frame.append(char(0xFF));
        return frame;
    }

private:
    int m_ports;
    int m_counter = 0;
    long m_value = 0;
};

// The device's packet queue: one lock per count and per pop, as the measurement thread's.
class PacketQueue
{
public:
    void Push(const QByteArray &frame)
    {
        tPacket packet;
        packet.Size = int32_t(frame.size());
        packet.Data = new uint8_t[size_t(packet.Size)];
        std::copy(frame.begin(), frame.end(), packet.Data);
        std::lock_guard lock(m_mutex);
        m_packets.push_back(packet);
    }
    int Count() const
    {
        std::lock_guard lock(m_mutex);
        return int(m_packets.size());
    }
    tPacket Pop()
    {
        std::lock_guard lock(m_mutex);
        tPacket packet = m_packets.front();
        m_packets.pop_front();
        return packet;
    }

private:
    mutable std::mutex m_mutex;
    std::deque<tPacket> m_packets;
};

struct PortWindow {
    std::unique_ptr<XYPlot> plot;
    XYLine *line = nullptr;
    PackedDecimalParser parser;
    double period = 0;
};

// Runs the pump's ticks with `ports` sensors sharing the link, each series starting with
// `existing` points, and prints the figures.
void runCase(int ports, int existing)
{
    constexpr int Ticks = 200;
    const int kPorts = ports;

    // Values per port and second at this rate, for the time axis.
    FrameSource probe(ports);
    int valuesPerFrame = 0;
    {
        FrameSplitter splitter;
        splitter.AddFrame(probe.Next(), 0);
        PackedDecimalParser parser;
        PackedDecimalParser::Output out;
        parser.Parse(splitter.Block(0), out);
        valuesPerFrame = int(out.channels[0].size());
    }
    const double valuesPerSecond = double(valuesPerFrame) * kLinkBytesPerSecond / kFrameSize;

    std::vector<PortWindow> windows(kPorts);
    for (int port = 0; port < kPorts; ++port) {
        PortWindow &w = windows[size_t(port)];
        w.plot = std::make_unique<XYPlot>();
        w.plot->resize(1000, 300);
        w.plot->LeftAxis()->SetMinMax(0, 70);
        w.line = new XYLine(w.plot.get());
        w.period = 1.0 / valuesPerSecond;
        std::vector<double> x(static_cast<size_t>(existing)), y(static_cast<size_t>(existing));
        for (int i = 0; i < existing; ++i) {
            x[size_t(i)] = i * w.period;
            y[size_t(i)] = 20 + (i % 400) / 10.0;
        }
        w.line->AddBlock(x, y);
        w.plot->show();
    }
    QApplication::processEvents();

    const auto runTicks = [&](bool wholeSeriesInView) {
        FrameSource source(ports);
        PacketQueue queue;
        std::vector<double> times;
        double redrawMs = 0, totalMs = 0;
        for (int tick = 0; tick < Ticks; ++tick) {
            for (int f = 0; f < kFramesPerTick; ++f)
                queue.Push(source.Next());
            const auto start = Clock::now();
            // Drain and split.
            FrameSplitter splitter;
            while (queue.Count() > 0) {
                tPacket packet = queue.Pop();
                splitter.AddFrame(packet, 0);
                delete[] packet.Data;
            }
            // Per window: parse its block, append, keep the newest point in view, redraw once.
            for (const auto &[index, block] : splitter.Blocks()) {
                PortWindow &w = windows[size_t(index)];
                PackedDecimalParser::Output out;
                w.parser.Parse(block, out);
                const std::vector<double> &values = out.channels[0];
                std::vector<double> x(values.size());
                const int count = w.line->Count();
                for (size_t i = 0; i < values.size(); ++i)
                    x[i] = (count + int(i)) * w.period;
                w.line->AddBlock(x, values);
                const double last = x.empty() ? 0 : x.back();
                if (wholeSeriesInView)
                    w.plot->BottomAxis()->SetMinMax(0, last);
                else
                    w.plot->BottomAxis()->SetMinMax(last - 20, last);
                const auto redrawStart = Clock::now();
                w.plot->ReplotNow();
                redrawMs += std::chrono::duration<double, std::milli>(Clock::now() - redrawStart).count();
            }
            times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
            totalMs += times.back();
        }
        std::sort(times.begin(), times.end());
        return std::tuple{times[times.size() / 2], times[times.size() * 95 / 100], redrawMs / Ticks,
                          (totalMs - redrawMs) / Ticks};
    };

    const auto [recentMedian, recent95, recentRedraw, recentRest] = runTicks(false);
    const auto [wholeMedian, whole95, wholeRedraw, wholeRest] = runTicks(true);
    std::printf(
        "link 921600 baud: %d frames of %d bytes per %d ms tick, %d ports, %.0f values per port per second\n",
        kFramesPerTick, kFrameSize, kTickMs, kPorts, valuesPerSecond);
    std::printf("series start with %d points each; %d ticks per run\n", existing, Ticks);
    std::printf("drain, split, parse and append: %.3f ms per tick on average\n",
                (recentRest + wholeRest) / 2);
    std::printf("pump tick, last 20 s in view: %.2f ms median, %.2f ms 95th percentile (redraws %.2f ms of "
                "it on average)\n",
                recentMedian, recent95, recentRedraw);
    std::printf("pump tick, whole series in view: %.2f ms median, %.2f ms 95th percentile (redraws %.2f ms "
                "of it on average)\n",
                wholeMedian, whole95, wholeRedraw);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int existing = qEnvironmentVariableIntValue("PUMP_BENCH_POINTS") > 0
                             ? qEnvironmentVariableIntValue("PUMP_BENCH_POINTS")
                             : 1000000;
    // The whole link for one sensor, then shared by the four ports of a hub.
    runCase(1, existing);
    runCase(4, existing);
    return 0;
}
