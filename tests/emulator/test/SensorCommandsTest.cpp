// The emulated sensors' answers to the measurement windows' queries through CONNECT, per
// port and in both protocol forms, and the record of every command.
#include "common/Bytes.h"
#include "emulator/SensorEmulator.h"

#include <gtest/gtest.h>

using emu::ConnectRecord;
using emu::ProtocolForm;
using emu::SensorEmulator;
using emu::SensorSettings;

namespace
{
QByteArray Connect(SensorEmulator &engine, int port, const QByteArray &command)
{
    const QByteArray head =
        engine.Form() == ProtocolForm::Hub ? "CONNECT " + QByteArray::number(port) + ' ' : QByteArray("C ");
    return engine.Feed(head + QByteArray::number(command.size()) + ' ' + command + '\0');
}
QByteArray Text39(const QByteArray &text)
{
    return SensorEmulator::ConnectAnswer(text, 39);
}
const QByteArray HubOk = SensorEmulator::Pad39("CONNECT: Ok.");
const QByteArray HubError = SensorEmulator::Pad39("CONNECT: Error");
} // namespace

TEST(SensorCommands, QueriesAndPeriodPerPortInBothForms)
{
    SensorSettings second;
    second.minPeriod = 20000;
    second.maxPeriod = 1000000;
    second.period = 50000;
    second.minValue = "-5";
    second.maxValue = "5";
    second.caption = "Temperature";
    second.units = "C";

    for (ProtocolForm form : {ProtocolForm::Hub, ProtocolForm::Older}) {
        const bool hub = form == ProtocolForm::Hub;
        SCOPED_TRACE(hub ? "hub" : "older");
        SensorEmulator engine(form);
        engine.SetSensor(hub ? 2 : 0, second);
        const QByteArray ok = hub ? HubOk : Bytes({0});
        const QByteArray refused = hub ? HubError : Bytes({1});
        const int other = hub ? 1 : 0; // the older form has one sensor
        const struct {
            int port;
            QByteArray command, answer;
            int replyLength;
        } cases[] = {
            {2, "MIN_FREQ=?", ok + Text39("20000"), 39},
            {2, "MAX_FREQ=?", ok + Text39("1000000"), 39},
            {2, "FREQ=?", ok + Text39("50000"), 39},
            {2, "MIN_VALUE=?", ok + Text39("-5"), 39},
            {2, "MAX_VALUE=?", ok + Text39("5"), 39},
            {2, "CAPTION=?", ok + Text39("Temperature"), 39},
            {2, "UNITS=?", ok + Text39("C"), 39},
            // A period setting: the acknowledgement (older form: and an empty length byte).
            {2, "FREQ=20000", ok + (hub ? QByteArray() : Bytes({0})), 0},
            {2, "FREQ=?", ok + Text39("20000"), 39},
            // Outside the limits, or not a number: refused, the period stays.
            {2, "FREQ=100", refused, 0},
            {2, "FREQ=1000001", refused, 0},
            {2, "FREQ=fast", refused, 0},
            {2, "FREQ=?", ok + Text39("20000"), 39},
            // A command the sensor does not know: the acknowledgement alone.
            {2, "MODE=1", ok, 0},
        };
        for (const auto &c : cases) {
            const int port = hub ? c.port : 0;
            EXPECT_EQ(Connect(engine, port, c.command), c.answer) << c.command.constData();
        }
        QList<ConnectRecord> expected;
        for (const auto &c : cases)
            expected.append({hub ? c.port : 0, c.command, c.replyLength, c.answer == refused});
        EXPECT_EQ(engine.ConnectLog(), expected);
        EXPECT_EQ(engine.Sensor(hub ? 2 : 0).period, 20000);

        if (hub) {
            // Another port keeps its own sensor and period.
            EXPECT_EQ(Connect(engine, other, "FREQ=?"), ok + Text39("1000"));
            EXPECT_EQ(Connect(engine, other, "CAPTION=?"), ok + Text39("Value"));
            EXPECT_EQ(Connect(engine, other, "FREQ=500"), ok);
            EXPECT_EQ(engine.Sensor(other).period, 500);
            EXPECT_EQ(engine.Sensor(2).period, 20000);
        }
        engine.ClearConnectLog();
        EXPECT_TRUE(engine.ConnectLog().isEmpty());
    }
}

TEST(SensorCommands, RefusalsAndSetAnswersComeFirst)
{
    SensorEmulator engine(ProtocolForm::Hub);
    SensorSettings sensor;
    sensor.refused = {"FREQ=", "CAPTION=?"};
    engine.SetSensor(0, sensor);
    // An answer set for a command is sent on every port instead of the sensor's own.
    engine.SetConnectAnswer("UNITS=?", SensorEmulator::ConnectAnswer("mV"));

    EXPECT_EQ(Connect(engine, 0, "FREQ=1000"), HubError);
    EXPECT_EQ(Connect(engine, 0, "CAPTION=?"), HubError);
    EXPECT_EQ(Connect(engine, 0, "FREQ=?"), HubOk + Text39("1000"));
    EXPECT_EQ(Connect(engine, 3, "UNITS=?"), HubOk + SensorEmulator::ConnectAnswer("mV"));
    EXPECT_EQ(Connect(engine, 3, "FREQ=2000"), HubOk);
    EXPECT_EQ(engine.Sensor(0).period, 1000);
    EXPECT_EQ(engine.Sensor(3).period, 2000);
    EXPECT_EQ(engine.ConnectLog(), (QList<ConnectRecord>{{0, "FREQ=1000", 0, true},
                                                         {0, "CAPTION=?", 0, true},
                                                         {0, "FREQ=?", 39, false},
                                                         {3, "UNITS=?", 2, false},
                                                         {3, "FREQ=2000", 0, false}}));
    // A malformed request is no sensor command and is not recorded.
    EXPECT_EQ(engine.Feed(QByteArray("CONNECT 0 9 FREQ=?") + '\0'), HubError);
    EXPECT_EQ(engine.ConnectLog().size(), 5);
}
