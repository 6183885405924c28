// The gate and pulse windows against emulated sensors through the real relay: a hub on a
// pseudo-terminal, found by the program's search, the windows made by the factory, their
// commands on the wire, and every edge of a scripted signal at its time in the window.
#include "ShellFixture.h"

#include "core/Device.h"
#include "emulator/PtyEmulator.h"
#include "emulator/sensors/gates/GateModels.h"
#include "platform/plot/XYPlot.h"
#include "sensors/gates/G147FM.h"
#include "sensors/gates/G187FM.h"
#include "sensors/gates/G347FM.h"
#include "sensors/gates/G348FM.h"
#include "shell/MainFM.h"
#include "shell/WindowFactory.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <memory>

using emu::GateEdge;
using emu::GateModel;
using emu::GateScript;
using emu::GateSensor;

namespace
{

struct Edge {
    double x;
    double state;
};

// The changes of a step line: where a new state begins, and the state.
std::vector<Edge> EdgesOf(const XYLine *line)
{
    std::vector<Edge> edges;
    for (int i = 1; i < line->Count(); ++i)
        if (line->Y(i) != line->Y(i - 1))
            edges.push_back({line->X(i), line->Y(i)});
    return edges;
}

// Where a window shows the edges of a script input: the step form puts a change that
// arrives with sample k at the end of the previous segment, (k - 1) periods.
std::vector<Edge> ExpectedEdges(const GateScript &script, int input, qint64 periodUs)
{
    std::vector<Edge> edges;
    int state = (script.initial >> input) & 1;
    for (const GateEdge &edge : script.edges) {
        if (edge.input != input || edge.state == state)
            continue;
        state = edge.state;
        const qint64 k = (edge.timeUs + periodUs - 1) / periodUs;
        edges.push_back({double(k - 1) * double(periodUs) * 1e-6, double(state)});
    }
    return edges;
}

void ExpectSameEdges(const std::vector<Edge> &got, const std::vector<Edge> &expected)
{
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_NEAR(got[i].x, expected[i].x, 1e-6) << i;
        EXPECT_EQ(got[i].state, expected[i].state) << i;
    }
}

emu::SensorSettings Periods(int min, int period)
{
    emu::SensorSettings sensor;
    sensor.minPeriod = min;
    sensor.maxPeriod = 100000;
    sensor.period = period;
    sensor.caption = "Состояние";
    sensor.units = "";
    return sensor;
}

std::unique_ptr<TfmMain> StartProgram(const emu::PtyEmulator &hub, TestProgramFolder &)
{
    auto main = std::make_unique<TfmMain>();
    main->SetSensorWindows(std::make_unique<WindowFactory>());
    main->acMeasureConnectExecute();
    (void)hub;
    return main;
}

QList<QByteArray> CommandsTo(const emu::SensorEmulator &engine, int port)
{
    QList<QByteArray> commands;
    for (const emu::ConnectRecord &record : engine.ConnectLog())
        if (record.port == port)
            commands.append(record.command);
    return commands;
}

} // namespace

TEST(GatePump, GateEdgesArriveAtTheirTimesAndTheWindowsTalkToTheirSensors)
{
    GateScript four;
    four.edges = {{1000000, 0, 1}, {1000000, 2, 1}, {1500000, 1, 1}, {2000000, 0, 0},
                  {2000500, 3, 1}, {2600000, 2, 0}, {3100000, 1, 0}, {3100000, 3, 0}};
    four.extras[100] = QByteArray("\xF4\x01", 2); // filler and an unknown byte
    GateScript single;
    single.initial = 1;
    single.edges = {{250000, 0, 0}, {250100, 0, 1}, {400000, 0, 0}, {900300, 0, 1}};

    emu::PtyEmulator hub;
    emu::InfoFields info;
    info.name = "HX47";
    hub.Engine().SetInfo(info);
    hub.Engine().SetPorts({emu::PortConfig::Sensor("G348", "00000301"),
                           emu::PortConfig::Sensor("G347", "00000302"), emu::PortConfig::Empty(),
                           emu::PortConfig::Empty()});
    hub.Engine().SetSensor(0, Periods(500, 500));
    hub.Engine().SetSensor(1, Periods(100, 100));
    emu::StreamConfig stream;
    // Frames big enough for what the paces below produce, and no bigger: the link is busy
    // with them until the stop.
    stream.packetSize = 700;
    stream.frameIntervalUs = 10000;
    stream.frameLimit = 80;
    hub.Engine().SetStream(stream);
    GateSensor g348(GateModel::G348, four);
    g348.Attach(hub.Engine(), 0, 50); // 200 samples per frame: 1 s of signal per 100 ms
    GateSensor g347(GateModel::G347, single);
    g347.Attach(hub.Engine(), 1, 50); // 3 samples a unit: 0.6 s of signal per 100 ms
    ASSERT_TRUE(hub.Start());
    TestProgramFolder folder(SerialOnlySettings(hub.Path()));
    BoxRecorder boxes;
    CapturedLog log;
    std::unique_ptr<TfmMain> main = StartProgram(hub, folder);
    auto *gates = dynamic_cast<TfmG348 *>(main->FindMeasureWindow(0));
    auto *gate = dynamic_cast<TfmG347 *>(main->FindMeasureWindow(1));
    ASSERT_NE(gates, nullptr);
    ASSERT_NE(gate, nullptr);

    // Init on the wire; the periods went to the hub as its own frequency requests.
    const QList<QByteArray> init = CommandsTo(hub.Engine(), 0);
    for (const char *query : {"SENSORS=?", "POWER=?", "COOPERATIVE=?", "VIEW=?", "SENSOR_TYPE=?"})
        EXPECT_TRUE(init.contains(query)) << query;
    EXPECT_FALSE(init.contains("FREQ=500"));
    EXPECT_TRUE(CommandsTo(hub.Engine(), 1).contains("VIEW=?"));
    ASSERT_TRUE(WaitUntil([&] { return hub.Engine().Frequencies().size() == 2; }, 5000));
    EXPECT_EQ(hub.Engine().Frequencies().value(0).trimmed(), QByteArray("500"));
    EXPECT_EQ(hub.Engine().Frequencies().value(1).trimmed(), QByteArray("100"));

    // The user's commands change the sensor.
    gates->acPower->trigger();
    gates->sbSignal->click();
    gates->cbSensorType->setCurrentIndex(1);
    Q_EMIT gates->cbSensorType->activated(1);
    EXPECT_EQ(g348.State().power, '1');
    EXPECT_EQ(g348.State().view, 'P');
    EXPECT_EQ(g348.State().sensorType, '1');
    EXPECT_EQ(gates->sbSignal->text(), QStringLiteral("P"));
    gates->cbAutoPower->setCurrentIndex(2);

    hub.Engine().ClearConnectLog();
    main->Action("acMeasureStart")->trigger();
    ASSERT_TRUE(WaitUntil(
        [&] {
            return gates->Line[3]->Count() > 0 && gates->Line[3]->X(gates->Line[3]->Count() - 1) > 3.5 &&
                   gate->Line0->Count() > 0 && gate->Line0->X(gate->Line0->Count() - 1) > 1.0;
        },
        20000));
    main->Action("acMeasureStop")->trigger();
    EXPECT_EQ(g348.State().autoPower, 'I');
    const QList<QByteArray> run = CommandsTo(hub.Engine(), 0);
    EXPECT_EQ(run.first(), QByteArray("AUTO_POWER=I"));
    EXPECT_EQ(run.last(), QByteArray("POWER=?"));

    for (int input = 0; input < 4; ++input) {
        SCOPED_TRACE(input);
        ExpectSameEdges(EdgesOf(gates->Line[input]), ExpectedEdges(four, input, 500));
    }
    ExpectSameEdges(EdgesOf(gate->Line0), ExpectedEdges(single, 0, 100));
    EXPECT_EQ(log.Texts().count(QStringLiteral("Binary parser error: Unknown data symbol (0x01).")), 1);
    for (const ShownBox &box : BoxRecorder::boxes())
        ADD_FAILURE() << box.text.toStdString();
}

TEST(GatePump, PulseCounterStopsTheRunAndTheDoseRateCountsTheFirstInterval)
{
    GateScript pulses;
    for (qint64 t = 50000; t < 80000000; t += 500000) // a pulse of 10 ms every 0.5 s
        pulses.edges += {{t, 0, 1}, {t + 10000, 0, 0}};

    emu::PtyEmulator hub;
    emu::InfoFields info;
    info.name = "HX47";
    hub.Engine().SetInfo(info);
    hub.Engine().SetPorts({emu::PortConfig::Sensor("G187", "00000401"),
                           emu::PortConfig::Sensor("G147", "00000402"), emu::PortConfig::Empty(),
                           emu::PortConfig::Empty()});
    hub.Engine().SetSensor(0, Periods(100, 10000));
    hub.Engine().SetSensor(1, Periods(100, 10000));
    emu::StreamConfig stream;
    stream.packetSize = 1100;
    stream.frameIntervalUs = 10000;
    stream.frameLimit = 400;
    hub.Engine().SetStream(stream);
    GateSensor g187(GateModel::G187, pulses);
    g187.Attach(hub.Engine(), 0, 20); // 500 samples (5 s of signal) per frame
    GateSensor g147(GateModel::G147, pulses);
    g147.Attach(hub.Engine(), 1, 20);
    ASSERT_TRUE(hub.Start());
    TestProgramFolder folder(SerialOnlySettings(hub.Path()));
    BoxRecorder boxes;
    std::unique_ptr<TfmMain> main = StartProgram(hub, folder);
    auto *counter = dynamic_cast<TfmG187 *>(main->FindMeasureWindow(0));
    auto *dose = dynamic_cast<TfmG147 *>(main->FindMeasureWindow(1));
    ASSERT_NE(counter, nullptr);
    ASSERT_NE(dose, nullptr);
    counter->lbeCount->setText(QStringLiteral("5"));

    main->Action("acMeasureStart")->trigger();
    // The pulse counter ends the run of every device by itself after five periods.
    ASSERT_TRUE(WaitUntil([&] { return !main->Action("acMeasureStop")->isEnabled(); }, 20000));
    EXPECT_EQ(counter->Line1->XValues(), (std::vector<double>{10, 20, 30, 40, 50}));
    EXPECT_EQ(counter->Line1->YValues(), (std::vector<double>{20, 20, 20, 20, 20}));
    EXPECT_NEAR(counter->Plot0->BottomAxis()->Max() - counter->Plot0->BottomAxis()->Min(), 10, 1e-9);
    // 80 pulses in the first 40 s, each 10 ms (adding nothing at its fall).
    ASSERT_GE(dose->Line1->Count(), 1);
    EXPECT_EQ(dose->Line1->X(0), 20);
    EXPECT_EQ(dose->Line1->Y(0), 80);
    for (const auto &device : main->Devices())
        EXPECT_FALSE(device->IsMeasuring());
}
