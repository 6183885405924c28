// The command channel of the measurement windows through the main window, against hubs and
// sensors emulated on pseudo-terminals: which device and port a window's list index
// reaches, what a window sees when the request fails, commands to a measuring device, and
// measurement windows talking to their sensors through the real relay and device.
#include "ShellFixture.h"

#include "core/Device.h"
#include "core/PacketChecks.h"
#include "emulator/PtyEmulator.h"
#include "measure/MeasureMDIFM.h"
#include "measure/ReplyDispatcher.h"
#include "platform/TextCodec.h"
#include "shell/MainFM.h"

#include <QComboBox>
#include <QMdiArea>
#include <QTreeWidget>
#include <functional>
#include <memory>
#include <vector>

using emu::ConnectRecord;
using emu::PortConfig;
using emu::ProtocolForm;
using emu::SensorSettings;

namespace
{

const QString NoAnswer = QStringLiteral("CONNECT: Error #14").leftJustified(39);
const QString HubRefusal = QStringLiteral("CONNECT: Error").leftJustified(39);

// Emulated devices on pseudo-terminals, found by the main window's search in this order.
// Every port of a hub carries a sensor whose caption names its hub and port ("H1P2").
class EmulatedDevices
{
public:
    using Setup = std::function<void(int hub, emu::SensorEmulator &engine)>;
    EmulatedDevices(int hubs, ProtocolForm form = ProtocolForm::Hub, const Setup &setup = {})
    {
        ReplyDispatcher::ErrorBoxesEnabled = true;
        QStringList paths;
        for (int h = 0; h < hubs; ++h) {
            auto pty = std::make_unique<emu::PtyEmulator>();
            emu::SensorEmulator &engine = pty->Engine();
            engine.SetForm(form);
            QList<PortConfig> ports;
            for (int p = 0; p < 4; ++p) {
                ports.append(PortConfig::Sensor("M" + QByteArray::number(h * 4 + p)));
                SensorSettings sensor;
                sensor.caption = QStringLiteral("H%1P%2").arg(h).arg(p).toLatin1();
                engine.SetSensor(p, sensor);
            }
            engine.SetPorts(ports);
            if (form == ProtocolForm::Older) {
                emu::InfoFields info = engine.Info();
                info.name = "M0";
                info.ports = "1";
                engine.SetInfo(info);
            }
            if (setup)
                setup(h, engine);
            EXPECT_TRUE(pty->Start());
            paths.append(pty->Path());
            hubsList.push_back(std::move(pty));
        }
        QStringList settings = SerialOnlySettings(paths.join(';'));
        if (form == ProtocolForm::Older)
            settings.append("IgnoreCD=1");
        folder = std::make_unique<TestProgramFolder>(settings);
        main = std::make_unique<TfmMain>();
        main->acMeasureConnectExecute();
        EXPECT_EQ(main->Devices().size(), size_t(hubs));
        for (auto &hub : hubsList)
            hub->Engine().ClearConnectLog();
    }

    ~EmulatedDevices() { ReplyDispatcher::ErrorBoxesEnabled = true; }

    emu::SensorEmulator &Engine(int hub) { return hubsList[size_t(hub)]->Engine(); }
    QList<ConnectRecord> Log(int hub) { return Engine(hub).ConnectLog(); }

    BoxRecorder boxes;
    std::vector<std::unique_ptr<emu::PtyEmulator>> hubsList;
    std::unique_ptr<TestProgramFolder> folder;
    std::unique_ptr<TfmMain> main;
};

// A measurement window of a list index in the main window's MDI area, as the factory makes
// it (Init not yet called); the area owns it.
TfmMeasureMDI *OpenWindow(TfmMain &main, int index, TfmMeasureMDI *window = nullptr)
{
    if (!window)
        window = new TfmMeasureMDI;
    window->setWindowTitle(QString::number(index) + " : " + main.SensorModelCode(index));
    window->SetSerial(QStringLiteral("00000100"));
    window->Tag = index;
    main.MdiArea()->addSubWindow(window);
    return window;
}

const QList<QByteArray> StartQueries = {"MIN_FREQ=?",  "MAX_FREQ=?", "FREQ=?", "MIN_VALUE=?",
                                        "MAX_VALUE=?", "CAPTION=?",  "UNITS=?"};

} // namespace

TEST(CommandRelay, AListIndexReachesItsDevicesOwnPort)
{
    const struct {
        int hubs;
        int index;
        int hub, port; // hub -1: no device
    } cases[] = {
        // Two hubs of four ports: the second hub's ports follow the first's.
        {2, 0, 0, 0},
        {2, 3, 0, 3},
        {2, 4, 1, 0},
        {2, 5, 1, 1},
        {2, 7, 1, 3},
        {2, 8, -1, 0},
        {2, -1, -1, 0},
        // A single device: the port is the list index.
        {1, 0, 0, 0},
        {1, 2, 0, 2},
        {1, 3, 0, 3},
        {1, 4, -1, 0},
    };
    std::unique_ptr<EmulatedDevices> devices;
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 hubs, index %2").arg(c.hubs).arg(c.index).toStdString());
        if (!devices || int(devices->hubsList.size()) != c.hubs) {
            devices.reset();
            devices = std::make_unique<EmulatedDevices>(c.hubs);
        }
        const TfmMain::RelayReply reply = devices->main->ConnectByIndex(c.index, "CAPTION=?", 39);
        for (int h = 0; h < c.hubs; ++h) {
            const QList<ConnectRecord> expected =
                h == c.hub ? QList<ConnectRecord>{{c.port, "CAPTION=?", 39, false}} : QList<ConnectRecord>{};
            EXPECT_EQ(devices->Log(h), expected) << "hub " << h;
            devices->Engine(h).ClearConnectLog();
        }
        EXPECT_EQ(reply.deviceFound, c.hub >= 0);
        EXPECT_EQ(reply.succeeded, c.hub >= 0);
        EXPECT_EQ(reply.text, c.hub >= 0 ? QStringLiteral("H%1P%2").arg(c.hub).arg(c.port) : QString());
    }
    // The model code of a list line, for the windows' start.
    EXPECT_EQ(devices->main->SensorModelCode(2), QStringLiteral("M2"));
    EXPECT_EQ(devices->main->SensorModelCode(4), QString());
    EXPECT_EQ(devices->main->SensorModelCode(-1), QString());
    EXPECT_TRUE(devices->boxes.boxes().isEmpty());
}

TEST(CommandRelay, AFailedRequestGivesTheWindowARefusalAndReportsFailure)
{
    const struct {
        const char *what;
        ProtocolForm form;
        const char *word;
        emu::Fault fault;
        bool refuse;
        QString text;
    } cases[] = {
        {"hub refuses", ProtocolForm::Hub, "", {}, true, HubRefusal},
        {"hub silent", ProtocolForm::Hub, "CONNECT", emu::Fault::Silence(), false, NoAnswer},
        // The acknowledgement came, the answer did not: no handler may read the
        // acknowledgement as the answer.
        {"answer missing", ProtocolForm::Hub, "CONNECT",
         emu::Fault::Replace(emu::SensorEmulator::Pad39("CONNECT: Ok.")), false, NoAnswer},
        {"sensor refuses",
         ProtocolForm::Older,
         "",
         {},
         true,
         QStringLiteral("CONNECT: Error #18(001)").leftJustified(39)},
        {"sensor silent", ProtocolForm::Older, "C", emu::Fault::Silence(), false, NoAnswer},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EmulatedDevices devices(1, c.form);
        if (c.refuse) {
            SensorSettings sensor = devices.Engine(0).Sensor(0);
            sensor.refused.insert("MIN_FREQ=?");
            devices.Engine(0).SetSensor(0, sensor);
        } else {
            devices.Engine(0).SetFault(c.word, c.fault);
        }
        const TfmMain::RelayReply reply = devices.main->ConnectByIndex(0, "MIN_FREQ=?", 39);
        EXPECT_TRUE(reply.deviceFound);
        EXPECT_FALSE(reply.succeeded);
        EXPECT_EQ(reply.text, c.text);
        // The link is in step again for the next command.
        devices.Engine(0).ClearFaults();
        const TfmMain::RelayReply next = devices.main->ConnectByIndex(0, "MAX_FREQ=?", 39);
        EXPECT_TRUE(next.succeeded);
        EXPECT_EQ(next.text, QStringLiteral("100000"));
    }
}

TEST(CommandRelay, AMeasuringDeviceIsNotAskedAndItsStreamStaysWhole)
{
    EmulatedDevices devices(2);
    emu::StreamConfig stream;
    stream.packetSize = 32;
    stream.bytesPerSecond = 200000;
    devices.Engine(1).SetStream(stream);
    tDevice *second = devices.main->Devices()[1].get();
    PostedMessages messages;
    ASSERT_TRUE(second->Start(0x0F));
    std::vector<QByteArray> packets = TakePackets(*second, messages, 50, 10000);
    ASSERT_EQ(packets.size(), 50u);

    // Every port of the measuring hub refuses at once; the other hub answers as usual.
    for (int index = 4; index < 8; ++index) {
        const TfmMain::RelayReply reply = devices.main->ConnectByIndex(index, "FREQ=500", 0);
        EXPECT_TRUE(reply.deviceFound);
        EXPECT_FALSE(reply.succeeded);
        EXPECT_TRUE(reply.text.startsWith("CONNECT: Error")) << reply.text.toStdString();
    }
    EXPECT_TRUE(devices.Log(1).isEmpty());
    EXPECT_TRUE(devices.main->ConnectByIndex(1, "FREQ=500", 0).succeeded);

    // The stream goes on unbroken: the frames are the hub's frames in order.
    const std::vector<QByteArray> more = TakePackets(*second, messages, 50, 10000);
    packets.insert(packets.end(), more.begin(), more.end());
    ASSERT_EQ(packets.size(), 100u);
    ExpectHubFrames(packets, 0x0F, 32);

    // After the measurement the same port takes commands again.
    second->Stop();
    const TfmMain::RelayReply reply = devices.main->ConnectByIndex(5, "FREQ=500", 0);
    EXPECT_TRUE(reply.succeeded);
    EXPECT_EQ(reply.text.trimmed(), QStringLiteral("CONNECT: Ok."));
    EXPECT_EQ(devices.Log(1), (QList<ConnectRecord>{{1, "FREQ=500", 0, false}}));
    EXPECT_EQ(devices.Engine(1).Sensor(1).period, 500);
}

TEST(CommandRelay, TheMainWindowIsTheWindowsHostWhileItLives)
{
    EmulatedDevices devices(1);
    EXPECT_EQ(MeasureHost::Get(), devices.main.get());
    devices.main->Cleanup();
    EXPECT_EQ(MeasureHost::Get(), nullptr);
}

TEST(CommandRelay, AWindowStartsThroughTheRelayOnItsOwnHubPort)
{
    EmulatedDevices devices(2);
    SensorSettings sensor;
    sensor.minPeriod = 20000;
    sensor.maxPeriod = 1000000;
    sensor.period = 50000;
    sensor.caption = ToCp1251(QStringLiteral("Температура"));
    sensor.units = ToCp1251(QStringLiteral("°C"));
    devices.Engine(1).SetSensor(1, sensor);

    TfmMeasureMDI *window = OpenWindow(*devices.main, 5);
    window->Init();

    // The queries in their order, each with a 39-byte answer, then the period, all on port 1
    // of the second hub.
    QList<ConnectRecord> expected;
    for (const QByteArray &query : StartQueries)
        expected.append({1, query, 39, false});
    expected.append({1, "FREQ=50000", 0, false});
    EXPECT_EQ(devices.Log(1), expected);
    EXPECT_TRUE(devices.Log(0).isEmpty());
    EXPECT_EQ(window->ModelCode, QStringLiteral("M5"));
    EXPECT_EQ(window->MinPeriod, 20000);
    EXPECT_EQ(window->MaxPeriod, 1000000);
    EXPECT_EQ(window->Period, 50000);
    EXPECT_EQ(window->ValueCaption, QStringLiteral("Температура"));
    EXPECT_EQ(window->Units, QStringLiteral("°C"));
    EXPECT_TRUE(devices.boxes.boxes().isEmpty());
}

TEST(CommandRelay, RepliesReachTheWindowsHandlersInOrderAndNestedCommandsInStep)
{
    EmulatedDevices devices(1, ProtocolForm::Hub, [](int, emu::SensorEmulator &engine) {
        // A hub of sub-sensors on port 2: its window asks for every sub-sensor's name
        // from inside the count's reply handler.
        QList<PortConfig> ports = engine.Ports();
        ports[2] = PortConfig::Sensor("HX47");
        engine.SetPorts(ports);
        const auto text = [](const QByteArray &data) { return emu::SensorEmulator::ConnectAnswer(data, 39); };
        engine.SetConnectAnswer("HARDWARE_SENSORS_COUNT=?", text("2"));
        engine.SetConnectAnswer("HARDWARE_SENSOR=0", text("Temp"));
        engine.SetConnectAnswer("HARDWARE_SENSOR=1", text("Light"));
        engine.SetConnectAnswer("ACTIVE_HARDWARE_SENSOR=?", text("1"));
        engine.SetConnectAnswer("MODE=?", text("3"));
        engine.SetConnectAnswer("OUTER=?", text("go"));
    });
    TfmMeasureMDI *hubWindow = OpenWindow(*devices.main, 2);
    hubWindow->Init();
    QList<ConnectRecord> expected = {{2, "HARDWARE_SENSORS_COUNT=?", 39, false},
                                     {2, "HARDWARE_SENSOR=0", 39, false},
                                     {2, "HARDWARE_SENSOR=1", 39, false},
                                     {2, "ACTIVE_HARDWARE_SENSOR=?", 39, false}};
    for (const QByteArray &query : StartQueries)
        expected.append({2, query, 39, false});
    expected.append({2, "FREQ=1000", 0, false});
    EXPECT_EQ(devices.Log(0), expected);
    ASSERT_EQ(hubWindow->cbMultiSensor->count(), 2);
    EXPECT_EQ(hubWindow->cbMultiSensor->itemText(0), QStringLiteral("Temp"));
    EXPECT_EQ(hubWindow->cbMultiSensor->itemText(1), QStringLiteral("Light"));
    EXPECT_EQ(hubWindow->cbMultiSensor->currentIndex(), 1);

    // Handlers added after the base's: the whole command's first, in order, then the key's.
    TfmMeasureMDI *window = OpenWindow(*devices.main, 1);
    QStringList calls;
    const auto handler = [&calls](const QString &name, bool handles) -> TReplyHandler {
        return [&calls, name, handles](const QString &command, const QString &reply, bool &handled) {
            calls.append(name + ' ' + command + " <" + reply.trimmed() + '>');
            handled = handles;
        };
    };
    window->ExactReplies.Add("MODE=?", handler("exact1", false));
    window->ExactReplies.Add("MODE=?", handler("exact2", true));
    window->PrefixReplies.Add("MODE", handler("key1", false));
    window->PrefixReplies.Add("MODE", handler("key2", true));
    // A handler that sends a further command: its reply is dispatched before it goes on.
    window->ExactReplies.Add("OUTER=?", [&](const QString &, const QString &, bool &handled) {
        calls.append("outer before");
        window->SendCommand("MODE=?", 39);
        calls.append("outer after");
        handled = true;
    });
    // The base's own handler of a query comes first and takes its reply.
    window->ExactReplies.Add("FREQ=?", handler("late", true));
    SensorSettings refusing;
    refusing.refused = {"MODE=2", "CAPTION=?"};
    devices.Engine(0).SetSensor(1, refusing);
    devices.Engine(0).ClearConnectLog();

    window->SendCommand("MODE=?", 39);
    window->SendCommand("MODE=1", 0);
    window->SendCommand("OUTER=?", 39);
    window->SendCommand("FREQ=?", 39);
    EXPECT_EQ(calls, (QStringList{"exact1 MODE=? <3>", "exact2 MODE=? <3>", "key1 MODE=1 <CONNECT: Ok.>",
                                  "key2 MODE=1 <CONNECT: Ok.>", "outer before", "exact1 MODE=? <3>",
                                  "exact2 MODE=? <3>", "outer after"}));
    EXPECT_EQ(window->Period, 1000);
    EXPECT_TRUE(devices.boxes.boxes().isEmpty());

    // Refusals: a quiet one reaches nobody; any other shows the box and reaches nobody.
    calls.clear();
    window->SendCommand("CAPTION=?", 39);
    EXPECT_TRUE(window->ValueCaption.isEmpty());
    EXPECT_TRUE(devices.boxes.boxes().isEmpty());
    window->SendCommand("MODE=2", 0);
    EXPECT_TRUE(calls.isEmpty());
    ASSERT_EQ(devices.boxes.boxes().size(), 1);
    EXPECT_EQ(devices.boxes.boxes()[0].text, "Ошибка: \r\n ->MODE=2\r\n <-" + HubRefusal);
    EXPECT_EQ(devices.Log(0), (QList<ConnectRecord>{{1, "MODE=?", 39, false},
                                                    {1, "MODE=1", 0, false},
                                                    {1, "OUTER=?", 39, false},
                                                    {1, "MODE=?", 39, false},
                                                    {1, "FREQ=?", 39, false},
                                                    {1, "CAPTION=?", 0, true},
                                                    {1, "MODE=2", 0, true}}));
}

TEST(CommandRelay, WhatAWindowSeesWhenItsCommandCannotBeCarriedOut)
{
    EmulatedDevices devices(2);
    TfmMeasureMDI *window = OpenWindow(*devices.main, 5);
    window->Init();
    ASSERT_EQ(window->Period, 1000);
    devices.Engine(1).ClearConnectLog();
    devices.boxes.boxes().clear();

    // The sensor refuses the period: the window's dispatch gets the device's error text,
    // the relay reports failure, and the period stays.
    SensorSettings refusing = devices.Engine(1).Sensor(1);
    refusing.refused.insert("FREQ=");
    devices.Engine(1).SetSensor(1, refusing);
    EXPECT_FALSE(devices.main->RelayCommand(*window, "FREQ=2000", 0));
    EXPECT_EQ(window->Period, 1000);
    ASSERT_EQ(devices.boxes.boxes().size(), 1);
    EXPECT_EQ(devices.boxes.boxes()[0].text, "Ошибка: \r\n ->FREQ=2000\r\n <-" + HubRefusal);
    EXPECT_TRUE(devices.main->RelayCommand(*window, "FREQ=?", 39));

    // While the hub measures, its windows' commands are refused without touching the link.
    devices.boxes.boxes().clear();
    devices.Engine(1).ClearConnectLog();
    tDevice *second = devices.main->Devices()[1].get();
    ASSERT_TRUE(second->Start(0x02));
    window->SendCommand("FREQ=?", 39);
    second->Stop();
    EXPECT_TRUE(devices.Log(1).isEmpty());
    ASSERT_EQ(devices.boxes.boxes().size(), 1);
    EXPECT_TRUE(devices.boxes.boxes()[0].text.startsWith("Ошибка: \r\n ->FREQ=?\r\n <-CONNECT: Error"));

    // No device for the window's index, or a window that is not in the main window:
    // nothing is sent and nothing dispatched.
    devices.boxes.boxes().clear();
    bool reached = false;
    TfmMeasureMDI *beyond = OpenWindow(*devices.main, 8);
    beyond->PrefixReplies.Add("FREQ", [&](const QString &, const QString &, bool &) { reached = true; });
    EXPECT_FALSE(devices.main->RelayCommand(*beyond, "FREQ=2000", 0));
    TfmMeasureMDI outside;
    outside.Tag = 5;
    outside.PrefixReplies.Add("FREQ", [&](const QString &, const QString &, bool &) { reached = true; });
    EXPECT_FALSE(devices.main->RelayCommand(outside, "FREQ=2000", 0));
    EXPECT_FALSE(reached);
    EXPECT_TRUE(devices.Log(0).isEmpty());
    EXPECT_TRUE(devices.Log(1).isEmpty());
    EXPECT_TRUE(devices.boxes.boxes().isEmpty());
}
