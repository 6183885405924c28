// The oscilloscope windows against emulated sensors through the program itself: the search
// finds the sensor, the factory makes its window, Init goes through the real command relay,
// and a measurement streams known sweeps through the link, the measurement thread and the
// data pump. Every sweep the window draws must be the one the sensor sent, sample by sample.
#include "ShellFixture.h"

#include "emulator/PtyEmulator.h"
#include "emulator/sensors/scopes/OscilloscopeModels.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYLine.h"
#include "sensors/common/ModalDialog.h"
#include "sensors/scopes/R541FM.h"
#include "sensors/scopes/S941FM.h"
#include "shell/MainFM.h"
#include "shell/WindowFactory.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <cmath>
#include <memory>

namespace
{

struct Bench {
    emu::PtyEmulator hub;
    std::shared_ptr<emu::ScopeModel> scope;
    std::unique_ptr<TestProgramFolder> folder;
    std::unique_ptr<TfmMain> main;

    Bench(const QByteArray &model, const emu::ScopeOptions &options = {})
    {
        emu::SensorEmulator &engine = hub.Engine();
        emu::InfoFields info;
        info.name = "HX47";
        engine.SetInfo(info);
        engine.SetPorts({emu::PortConfig::Empty(), emu::PortConfig::Empty(), emu::PortConfig::Empty(),
                         emu::PortConfig::Empty()});
        scope = emu::InstallScope(engine, 0, model, options);
        emu::StreamConfig stream;
        stream.packetSize = 512;
        stream.frameIntervalUs = 10000;
        engine.SetStream(stream);
        EXPECT_TRUE(hub.Start());
        folder = std::make_unique<TestProgramFolder>(SerialOnlySettings(hub.Path()));
        main = std::make_unique<TfmMain>();
        main->SetSensorWindows(std::make_unique<WindowFactory>());
        main->acMeasureConnectExecute();
    }
    // Commands that reached the sensor, with the reply kind its answer had.
    QList<QPair<QByteArray, int>> Commands()
    {
        QList<QPair<QByteArray, int>> list;
        for (const emu::ConnectRecord &record : hub.Engine().ConnectLog()) {
            EXPECT_FALSE(record.refused) << record.command.toStdString();
            list.append({record.command, record.replyLength});
        }
        return list;
    }
};

// The code a drawn point stands for on the two-channel oscilloscope's screen.
int CodeOf(double y, double zero)
{
    return int(std::lround((y - zero + 0.5) * 4095));
}

TEST(ScopeEndToEnd, S941InitGoesOverTheRelayWithEveryReplyKind)
{
    BoxRecorder boxes;
    Bench bench("S941");
    auto *window = dynamic_cast<TfmS941 *>(bench.main->FindMeasureWindow(0));
    ASSERT_NE(window, nullptr);
    const QList<QPair<QByteArray, int>> sent = bench.Commands();
    const QList<QPair<QByteArray, int>> tail = {
        {"CHANNELS=?", 1},      {"CHANNELS=3", 0},    {"PACKET_SIZE=101", 0}, {"START_CHANNEL=N", 0},
        {"HISTORY_SIZE=0", 0},  {"CHANNELS=3", 0},    {"FREQ=10", 0},         {"PACKET_SIZE=101", 0},
        {"START_CHANNEL=N", 0}, {"HISTORY_SIZE=0", 0}};
    ASSERT_GE(sent.size(), tail.size());
    EXPECT_EQ(sent.mid(sent.size() - tail.size()), tail);
    EXPECT_EQ(sent.front(), (QPair<QByteArray, int>{"PACKET_SIZE=?", 39}));
    EXPECT_TRUE(sent.contains({"START_CHANNEL=?", 1}));
    EXPECT_TRUE(sent.contains({"MIN_VALUE0=?", 39}));
    EXPECT_EQ(window->PacketSize, 101);
    EXPECT_EQ(bench.scope->PacketSize(), 101);
    EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.boxes().front().text.toStdString();
}

// Streams sweeps of `sweepItem` and checks every drawn sweep against the emulated one.
void ExpectExactSweeps(const emu::ScopeOptions &options)
{
    BoxRecorder boxes;
    Bench bench("S941", options);
    auto *window = dynamic_cast<TfmS941 *>(bench.main->FindMeasureWindow(0));
    ASSERT_NE(window, nullptr);
    // "10" ms/div with both channels: 201 samples of 500 us, a sweep every 100 ms.
    window->Params->cbFreq->setCurrentIndex(6);
    window->SetupDevice();
    ASSERT_EQ(window->PacketSize, 201);
    ASSERT_EQ(bench.scope->PacketSize(), 201);

    std::vector<int> drawn;
    QObject::connect(window->Line1, &XYDataSeries::DataChanged, [&] {
        if (window->Line1->Count() != 201 || window->Line0->Count() != 201)
            return;
        const int k = CodeOf(window->Line0->Y(0), window->ZeroLine0->Position());
        for (int j = 0; j < 201; ++j) {
            for (int channel = 0; channel < 2; ++channel) {
                const XYLine *line = channel == 0 ? window->Line0 : window->Line1;
                const double zero =
                    channel == 0 ? window->ZeroLine0->Position() : window->ZeroLine1->Position();
                ASSERT_EQ(CodeOf(line->Y(j), zero), int(emu::ScopeSample("S941", k, channel, j, 201)))
                    << "sweep " << k << " channel " << channel << " sample " << j;
                ASSERT_DOUBLE_EQ(line->X(j), j * 0.5);
            }
        }
        drawn.push_back(k);
    });
    bench.main->Action("acMeasureStart")->trigger();
    ASSERT_TRUE(WaitUntil([&] { return drawn.size() >= 12; }, 20000)) << drawn.size();
    bench.main->Action("acMeasureStop")->trigger();
    for (size_t i = 1; i < drawn.size(); ++i)
        EXPECT_GT(drawn[i], drawn[i - 1]);
    // Every sweep completed in the window was drawn or passed over for a newer one in the
    // same tick (how many depends on the machine's load); the newest is on screen.
    EXPECT_EQ(drawn.back(), window->Sweeps.SweepsCompleted() - 1);
    for (const ShownBox &box : BoxRecorder::boxes())
        ADD_FAILURE() << box.text.toStdString();
}

TEST(ScopeEndToEnd, S941SweepsArriveExactlyOverASerialLink)
{
    ExpectExactSweeps({});
}

TEST(ScopeEndToEnd, S941SweepsStayPairedWhenChannel1Lags)
{
    emu::ScopeOptions options;
    options.lagChannel1 = true;
    ExpectExactSweeps(options);
}

TEST(ScopeEndToEnd, R541InitForEachModelOverTheRelay)
{
    for (const char *model : {"R541", "F547"}) {
        SCOPED_TRACE(model);
        BoxRecorder boxes;
        Bench bench(model);
        auto *window = dynamic_cast<TfmR541 *>(bench.main->FindMeasureWindow(0));
        ASSERT_NE(window, nullptr);
        const QList<QPair<QByteArray, int>> sent = bench.Commands();
        EXPECT_EQ(sent.mid(0, 3),
                  (QList<QPair<QByteArray, int>>{{"GAIN0=?", 1}, {"GAIN1=?", 1}, {"PACKET_SIZE=?", 39}}));
        EXPECT_TRUE(sent.contains({"CHANNEL0=?", 1}));
        EXPECT_EQ(bench.scope->Setting("CHANNELS"), QByteArray(QByteArray(model) == "F547" ? "1" : "3"));
        EXPECT_EQ(bench.scope->Setting("GAIN0"), "2");
        // The raw dialog holds what the sensor reported.
        EXPECT_EQ(window->RawParams->cbGain0->currentIndex(), 2);
        EXPECT_EQ(window->RawParams->lbePacketSize->text(), "101");
        EXPECT_TRUE(boxes.boxes().isEmpty()) << boxes.boxes().front().text.toStdString();
    }
}

} // namespace
