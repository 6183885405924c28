// Bytes in -> framed packets queued, as the measurement thread does it, on one core:
// the read lands in the frame, the frame is finished (carry of the unfinished value), queued
// under the queue lock with its WM_APP+102 notice, and drained by the consumer on the same
// core as often as the main window's 50 ms timer would at the link's rate. The figure is
// compared with the fastest link, 921600 baud (92,160 bytes per second).
#include "core/FrameBuilder.h"
#include "core/MeasureThread.h"
#include "platform/AppMessage.h"

#include <QCoreApplication>
#include <QObject>
#include <benchmark/benchmark.h>

#include <cstring>
#include <sched.h>
#include <vector>

namespace
{

constexpr double LinkBytesPerSecond = 92160.0;

// A thread object whose own loop ends at once (no link), used for its queue and notices.
class QueueOnly : public tMeasureThread
{
public:
    QueueOnly() : tMeasureThread(1, nullptr, 0, 0xEE, 1, false) { WaitFor(); }
    using tMeasureThread::QueuePacket;
};

class Receiver : public QObject
{
protected:
    bool event(QEvent *) override { return true; }
};

// A sensor stream of three-byte values (the last byte of each ends the value).
std::vector<uint8_t> SensorStream(size_t size)
{
    std::vector<uint8_t> stream(size);
    for (size_t i = 0; i < size; ++i)
        stream[i] = i % 3 == 2 ? uint8_t(0x1C + ((i / 3) % 14) * 0x10) : uint8_t(0x21 + (i % 7) * 0x10);
    return stream;
}

void Drain(QueueOnly &queue)
{
    for (tPacket packet = queue.GetPacket(); packet.Data; packet = queue.GetPacket())
        delete[] packet.Data;
    QCoreApplication::processEvents();
}

void SetCounters(benchmark::State &state, int64_t bytes)
{
    state.SetBytesProcessed(bytes);
    state.counters["MB/s"] = benchmark::Counter(double(bytes) / 1e6, benchmark::Counter::kIsRate);
    state.counters["x_link"] =
        benchmark::Counter(double(bytes) / LinkBytesPerSecond, benchmark::Counter::kIsRate);
}

// Older form at 921600 baud: frames of 921600 * 1.05 / 25 bytes, each read bringing
// state.range(0) bytes (2304: what 25 ms of the link carries); the 50 ms timer finds two.
void BM_OlderFormFraming(benchmark::State &state)
{
    const uint32_t chunk = uint32_t(state.range(0));
    const std::vector<uint8_t> stream = SensorStream(1 << 20);
    QueueOnly queue;
    FrameBuilder builder(tMeasureThread::OlderPacketSize(921600, 25));
    size_t position = 0;
    int64_t bytes = 0;
    int queued = 0;
    for (auto _ : state) {
        uint32_t room = 0;
        uint8_t *target = builder.Begin(room);
        const uint32_t count = std::min(room, chunk);
        if (position + count > stream.size())
            position = 0;
        std::memcpy(target, stream.data() + position, count);
        position += count;
        queue.QueuePacket(builder.Finish(count));
        bytes += count;
        if (++queued == 2) {
            Drain(queue);
            queued = 0;
        }
    }
    Drain(queue);
    SetCounters(state, bytes);
}
BENCHMARK(BM_OlderFormFraming)->Arg(2304)->Arg(256);

// Hub form: each read is one whole frame of the announced size, queued as read; the 50 ms
// timer finds the frames that 50 ms of the link carries.
void BM_HubFrames(benchmark::State &state)
{
    const int size = int(state.range(0));
    const int perDrain = std::max(1, int(LinkBytesPerSecond * 0.05) / size);
    const std::vector<uint8_t> stream = SensorStream(1 << 20);
    QueueOnly queue;
    size_t position = 0;
    int64_t bytes = 0;
    int queued = 0;
    for (auto _ : state) {
        auto *block = new uint8_t[size_t(size)]();
        if (position + size_t(size) > stream.size())
            position = 0;
        std::memcpy(block, stream.data() + position, size_t(size));
        position += size_t(size);
        queue.QueuePacket({block, size});
        bytes += size;
        if (++queued == perDrain) {
            Drain(queue);
            queued = 0;
        }
    }
    Drain(queue);
    SetCounters(state, bytes);
}
BENCHMARK(BM_HubFrames)->Arg(64)->Arg(1024);

} // namespace

int main(int argc, char **argv)
{
    // One core: the producer, the queue's consumer and the notices all share it.
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(0, &set);
    sched_setaffinity(0, sizeof set, &set);

    QCoreApplication app(argc, argv);
    Receiver receiver;
    SetAppMessageReceiver(&receiver);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    SetAppMessageReceiver(nullptr);
    return 0;
}
