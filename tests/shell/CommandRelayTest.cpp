// The command channel of the measurement windows through the main window, against hubs and
// sensors emulated on pseudo-terminals: which device and port a window's list index
// reaches, what a window sees when the request fails, and commands to a measuring device.
#include "ShellFixture.h"

#include "core/Device.h"
#include "core/PacketChecks.h"
#include "emulator/PtyEmulator.h"
#include "shell/MainFM.h"

#include <QTreeWidget>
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
    EmulatedDevices(int hubs, ProtocolForm form = ProtocolForm::Hub)
    {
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
            EXPECT_TRUE(pty->Start());
            paths.append(pty->Path());
            hubsList.push_back(std::move(pty));
        }
        QStringList settings{"UseFTDI=0", "UseCDC=1",  "UseHID=0",
                             "UseBLE=0",  "Timeout=0", "SerialPorts=" + paths.join(';')};
        if (form == ProtocolForm::Older)
            settings.append("IgnoreCD=1");
        folder = std::make_unique<TestProgramFolder>(settings);
        main = std::make_unique<TfmMain>();
        main->acMeasureConnectExecute();
        EXPECT_EQ(main->Devices().size(), size_t(hubs));
        for (auto &hub : hubsList)
            hub->Engine().ClearConnectLog();
    }

    emu::SensorEmulator &Engine(int hub) { return hubsList[size_t(hub)]->Engine(); }
    QList<ConnectRecord> Log(int hub) { return Engine(hub).ConnectLog(); }

    BoxRecorder boxes;
    std::vector<std::unique_ptr<emu::PtyEmulator>> hubsList;
    std::unique_ptr<TestProgramFolder> folder;
    std::unique_ptr<TfmMain> main;
};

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
