// Processor time of a fast measurement: two decimal sensors on one hub, each sampling every
// millisecond, after ten minutes of points. The windows are the program's own (made by
// class name, Init answered by a small host), shown, and fed as the data pump feeds them:
// each 50 ms tick the tick's hub frames are split into the sensors' blocks, each window
// parses its block, appends and redraws once. Ten minutes of points go in first, in blocks
// of one second; then the ticks of 20 s of measurement run without waiting, and the
// processor time they take is printed as a share of one core during measurement.
#include "PackedDecimalValue.h"

#include "core/FrameSplitter.h"
#include "measure/MeasureHost.h"
#include "measure/MeasureMDIFM.h"
#include "platform/plot/XYLine.h"
#include "sensors/SensorWindowClasses.h"
#include "sensors/models/ModelWindow.h"

#include <QApplication>
#include <QMap>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

namespace
{

constexpr int kSensors = 2;
constexpr int kPeriodUs = 1000;
constexpr int kSamplesPerSecond = 1000000 / kPeriodUs;
constexpr int kTickMs = 50;
constexpr int kSamplesPerTick = kSamplesPerSecond * kTickMs / 1000;
constexpr int kMeasuredSeconds = 20;
constexpr int kFrameSize = 64;

// Answers the window's queries at Init as a sensor that samples every millisecond.
class BenchHost : public MeasureHost
{
public:
    BenchHost() { MeasureHost::Set(this); }
    ~BenchHost() override { MeasureHost::Set(nullptr); }
    bool RelayCommand(TfmMeasureMDI &sender, const QString &command, int replySize) override
    {
        const QString reply =
            m_replies.value(command, replySize == 0 ? QStringLiteral("CONNECT: Ok.") : QString());
        sender.OnReply(command, reply, true);
        return true;
    }
    QString SensorModelCode(int) const override { return QStringLiteral("R041"); }

private:
    const QMap<QString, QString> m_replies = {
        {"MIN_FREQ=?", QString::number(kPeriodUs)},
        {"MAX_FREQ=?", "1000000"},
        {"FREQ=?", QString::number(kPeriodUs)},
        {"MIN_VALUE=?", "-10"},
        {"MAX_VALUE=?", "50"},
        {"CAPTION=?", "T"},
        {"UNITS=?", "C"},
    };
};

double cpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The sensors' bytes for samples [first, first + count): a slow wave around 25.
QByteArray sensorBytes(int sensor, qint64 first, int count)
{
    QByteArray bytes;
    for (qint64 k = first; k < first + count; ++k)
        appendPackedValue(bytes, 250 + int(std::lround(50 * std::sin(double(k) * 0.002 + sensor))));
    return bytes;
}

// The hub frames that carry the sensors' bytes: each frame shares its room between the
// ports, a value may go on in the next frame.
std::vector<QByteArray> hubFrames(std::vector<QByteArray> bytes, int &counter)
{
    std::vector<QByteArray> frames;
    std::vector<qsizetype> sent(bytes.size(), 0);
    const auto pending = [&] {
        for (size_t i = 0; i < bytes.size(); ++i)
            if (sent[i] < bytes[i].size())
                return true;
        return false;
    };
    while (pending()) {
        QByteArray frame;
        frame.append(char(0xFE));
        frame.append(char(uint8_t(counter++)));
        const int share = (kFrameSize - 3) / int(bytes.size());
        for (size_t port = 0; port < bytes.size(); ++port) {
            const qsizetype take = std::min<qsizetype>(share - 1, bytes[port].size() - sent[port]);
            if (take <= 0)
                continue;
            frame.append(char(0xF0 + int(port)));
            frame.append(bytes[port].mid(sent[port], take));
            sent[port] += take;
        }
        while (frame.size() < kFrameSize - 1)
            frame.append(char(0xF7));
        frame.append(char(0xFF));
        frames.push_back(frame);
    }
    return frames;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchHost host;
    // BENCH_STORED_SECONDS: another length of the stored series, for comparison.
    const int kStoredSeconds = qEnvironmentVariableIsSet("BENCH_STORED_SECONDS")
                                   ? qEnvironmentVariableIntValue("BENCH_STORED_SECONDS")
                                   : 600;

    std::vector<std::unique_ptr<TfmMeasureMDI>> windows;
    for (int i = 0; i < kSensors; ++i) {
        std::unique_ptr<TfmMeasureMDI> window = CreateSensorWindow(QStringLiteral("TfmDatSensor"));
        window->Tag = i;
        window->setWindowTitle(QStringLiteral("%1 : R041").arg(i + 1));
        window->Init();
        window->resize(800, 500);
        window->show();
        windows.push_back(std::move(window));
    }
    QApplication::processEvents();
    for (auto &window : windows)
        window->StartMeasure();

    // Ten minutes of points, a second per block.
    const double fillStart = cpuSeconds();
    for (int second = 0; second < kStoredSeconds; ++second)
        for (int i = 0; i < kSensors; ++i)
            windows[size_t(i)]->ParseData(
                sensorBytes(i, qint64(second) * kSamplesPerSecond, kSamplesPerSecond));
    QApplication::processEvents();
    const double fillSeconds = cpuSeconds() - fillStart;

    // The ticks' frames, made before the clock runs.
    const int ticks = kMeasuredSeconds * 1000 / kTickMs;
    std::vector<std::vector<QByteArray>> tickFrames;
    int counter = 0;
    for (int tick = 0; tick < ticks; ++tick) {
        std::vector<QByteArray> bytes;
        const qint64 first = qint64(kStoredSeconds) * kSamplesPerSecond + qint64(tick) * kSamplesPerTick;
        for (int i = 0; i < kSensors; ++i)
            bytes.push_back(sensorBytes(i, first, kSamplesPerTick));
        tickFrames.push_back(hubFrames(bytes, counter));
    }

    const double start = cpuSeconds();
    for (const std::vector<QByteArray> &frames : tickFrames) {
        FrameSplitter splitter;
        for (const QByteArray &frame : frames)
            splitter.AddFrame(frame, 0);
        for (const auto &[index, block] : splitter.Blocks())
            windows[size_t(index)]->ParseData(block);
        // The redraws the blocks asked for.
        QApplication::processEvents();
    }
    const double used = cpuSeconds() - start;

    int points = 0;
    if (auto *model = dynamic_cast<TfmModelWindow *>(windows[0].get())) {
        points = model->Line0->Count();
        const AxisRange x = model->Line0->XAxis()->Range();
        std::printf("time axis at the end: %g .. %g s\n", x.Min, x.Max);
    }
    std::printf("%d sensors at %d us, %d frames of %d bytes per %d ms tick\n", kSensors, kPeriodUs,
                int(tickFrames[0].size()), kFrameSize, kTickMs);
    std::printf("filling %d s of points took %.2f s of processor time; %d points per series at the end\n",
                kStoredSeconds, fillSeconds, points);
    std::printf("processor time per second of measurement after %d s of points: %.1f %% of one core\n",
                kStoredSeconds, 100.0 * used / kMeasuredSeconds);
    for (auto &window : windows)
        window->StopMeasure();
    return 0;
}
