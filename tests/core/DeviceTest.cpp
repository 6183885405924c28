// tDevice's requests over the emulator on a real pseudo-terminal, in both protocol forms.
#include "common/Bytes.h"
#include "CapturedLog.h"
#include "EmulatedDevice.h"

#include "core/Exceptions.h"

#include <gtest/gtest.h>

using emu::Fault;
using emu::PortConfig;
using emu::ProtocolForm;
using emu::SensorEmulator;

TEST(DeviceInfo, SplitsTheReplyAtCommasOrTabs)
{
    struct Case {
        const char *reply;
        tDeviceInfo expected;
        int speed;
    };
    // The cases show the rules. With commas only, fields keep their leading blanks (" 1.2"). Once
    // a tab appears, only tabs split, so commas stay inside fields. Missing fields stay empty with
    // Ports 0. A non-numeric port count gives 0, and a speed that is not a number gives GetSpeed
    // 0. A port count of 260 is clamped to 255, while speed "1" gives 1.
    const Case cases[] = {
        {"Hub, 1.2, 01.02.2020, 4, 00001234, 0", {"Hub", " 1.2", " 01.02.2020", 4, " 00001234", " 0"}, 0},
        {"S01,2\t3,4\t01.02.2020\t1\t0000,5\t38400",
         {"S01,2", "3,4", "01.02.2020", 1, "0000,5", "38400"},
         38400},
        {"  Lone,7.1", {"Lone", "7.1", "", 0, "", ""}, 0},
        {"H,1,d,x,00000009,fast", {"H", "1", "d", 0, "00000009", "fast"}, 0},
        {"H,1,d,260,1,1", {"H", "1", "d", 255, "1", "1"}, 1},
    };
    // Each case uses a fresh emulator and device, so no identity carries over from an earlier
    // case.
    for (const Case &c : cases) {
        EmulatedDevice hub;
        hub.engine().SetInfoText(c.reply);
        ASSERT_TRUE(hub.Open());
        tDeviceInfo info;
        ASSERT_TRUE(hub.device->Info(info, false)) << c.reply;
        EXPECT_EQ(info.Name, c.expected.Name) << c.reply;
        EXPECT_EQ(info.Version, c.expected.Version) << c.reply;
        EXPECT_EQ(info.Date, c.expected.Date) << c.reply;
        EXPECT_EQ(info.Ports, c.expected.Ports) << c.reply;
        EXPECT_EQ(info.Serial, c.expected.Serial) << c.reply;
        EXPECT_EQ(info.Speed, c.expected.Speed) << c.reply;
        // The device's own getters must match the parsed record.
        EXPECT_EQ(hub.device->GetName(), c.expected.Name);
        EXPECT_EQ(hub.device->GetSerial(), c.expected.Serial);
        EXPECT_EQ(hub.device->GetPortCount(false), c.expected.Ports);
        EXPECT_EQ(hub.device->GetSpeed(), c.speed);
    }
}

TEST(DeviceInfo, FailureLeavesTheIdentityEmptyAndTheRecordUnchanged)
{
    EmulatedDevice hub;
    ASSERT_TRUE(hub.Open());
    tDeviceInfo info;
    ASSERT_TRUE(hub.device->Info(info, false));
    ASSERT_EQ(hub.device->GetName(), "EMUHUB");

    // A shortened INFO reply makes Info fail. The caller's record keeps its old contents, but the
    // device's stored name and serial are cleared.
    hub.engine().SetFault("INFO", Fault::Short(38));
    tDeviceInfo unchanged;
    unchanged.Name = "kept";
    EXPECT_FALSE(hub.device->Info(unchanged, false));
    EXPECT_EQ(unchanged.Name, "kept");
    EXPECT_EQ(hub.device->GetName(), "");
    EXPECT_EQ(hub.device->GetSerial(), "");
}

TEST(DeviceInfo, OlderFormReadsStatusThenTheText)
{
    EmulatedDevice sensor(ProtocolForm::Older);
    sensor.engine().SetInfoText("S0A1,3.0,10.10.2010,1,00000777,38400");
    ASSERT_TRUE(sensor.Open());
    // With IgnoreCD set, the older-form device opens outside hub mode. Its identity comes from one
    // "I" request, and its port count is 1 either way.
    EXPECT_FALSE(sensor.device->IsHubMode());
    tDeviceInfo info;
    ASSERT_TRUE(sensor.device->Info(info, true));
    EXPECT_EQ(info.Name, "S0A1");
    EXPECT_EQ(sensor.device->GetSpeed(), 38400);
    EXPECT_EQ(sensor.device->GetPortCount(false), 1);
    EXPECT_EQ(sensor.device->GetPortCount(true), 1);
    EXPECT_EQ(sensor.engine().RequestCount("I"), 1);

    // A nonzero status on "I" makes Info fail.
    sensor.engine().SetFault("I", Fault::WithStatus(2));
    EXPECT_FALSE(sensor.device->Info(info, true));
}

TEST(DeviceList, AsksIdOnlyOfOccupiedPorts)
{
    EmulatedDevice hub;
    // There are four ports: empty, sensor, failed and sensor. The empty port is listed as "NULL"
    // and the failed one as "ERROR" with no serial. Only the two occupied ports get an ID request.
    hub.engine().SetPorts({PortConfig::Empty(), PortConfig::Sensor("S001", "00000011"), PortConfig::Failed(),
                           PortConfig::Sensor("S002", "00000012")});
    ASSERT_TRUE(hub.Open());
    tDeviceInfo info;
    ASSERT_TRUE(hub.device->Info(info, true));
    std::map<uint8_t, tInfo> ports;
    ASSERT_TRUE(hub.device->List(info, ports));
    ASSERT_EQ(ports.size(), 4u);
    EXPECT_EQ(ports[0].Name, "NULL");
    EXPECT_EQ(ports[1].Name, "S001");
    EXPECT_EQ(ports[1].Serial, "00000011");
    EXPECT_EQ(ports[1].Ports, 1);
    EXPECT_EQ(ports[2].Name, "ERROR");
    EXPECT_EQ(ports[2].Serial, "");
    EXPECT_EQ(ports[3].Name, "S002");
    // The text of every ID request, in the order sent.
    QList<QByteArray> ids;
    for (const emu::Request &request : hub.engine().Requests())
        if (request.word == "ID")
            ids.append(request.text);
    EXPECT_EQ(ids, (QList<QByteArray>{"ID 1", "ID 3"}));
}

TEST(DeviceList, FailuresStopTheSurvey)
{
    EmulatedDevice hub;
    hub.engine().SetPorts({PortConfig::Sensor("S001"), PortConfig::Sensor("S002")});
    ASSERT_TRUE(hub.Open());
    tDeviceInfo info;
    ASSERT_TRUE(hub.device->Info(info, false));

    // A failed ID keeps the entries filled before it.
    hub.engine().SetFault("ID", Fault::Silence());
    std::map<uint8_t, tInfo> ports;
    EXPECT_FALSE(hub.device->List(info, ports));
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].Name, "S001");
    EXPECT_EQ(hub.engine().RequestCount("ID"), 1);

    // A failed LIST leaves the map as it was.
    hub.engine().SetFault("LIST", Fault::Short(50));
    std::map<uint8_t, tInfo> untouched;
    EXPECT_FALSE(hub.device->List(info, untouched));
    EXPECT_TRUE(untouched.empty());
}

TEST(DeviceList, RefusesPortCountsAHubCannotHave)
{
    // For each of the port counts 5, 255, "x" and 0, Info still succeeds. List then refuses the
    // count before any LIST is sent and leaves the map empty.
    for (const char *ports : {"5", "255", "x", "0"}) {
        EmulatedDevice hub;
        ASSERT_TRUE(hub.Open());
        hub.engine().SetInfoText(QByteArray("EMUHUB,1,d,") + ports + ",1,0");
        tDeviceInfo info;
        ASSERT_TRUE(hub.device->Info(info, false));
        std::map<uint8_t, tInfo> map;
        EXPECT_FALSE(hub.device->List(info, map)) << ports;
        EXPECT_TRUE(map.empty());
        EXPECT_EQ(hub.engine().RequestCount("LIST"), 0) << ports;
    }
}

TEST(DeviceList, OlderFormListsItselfAsPortZero)
{
    EmulatedDevice sensor(ProtocolForm::Older);
    sensor.engine().SetInfoText("S003,1,d,1,00000003,9600");
    ASSERT_TRUE(sensor.Open());
    std::map<uint8_t, tInfo> ports;
    // In the older form List needs nothing from the record passed in. It yields a single port 0
    // built from the device's own info text, with Speed kept as text.
    ASSERT_TRUE(sensor.device->List(tDeviceInfo{}, ports));
    ASSERT_EQ(ports.size(), 1u);
    EXPECT_EQ(ports[0].Name, "S003");
    EXPECT_EQ(ports[0].Speed, "9600");
}

TEST(DeviceConnect, HubFormReadsTheAnswerTheReplyWordAnnounces)
{
    struct Case {
        int replyWord;
        QByteArray answer; // bytes after the acknowledgement
        bool result;
        QString reply;
    };
    const QString ack = Pad39("CONNECT: Ok.");
    // Reading the cases: with replyWord 0 the reply is the padded acknowledgement. With -1 the
    // answer's first byte gives its length. With a positive value that value bounds the answer,
    // and a length byte above it (5 for 1, 40 for 39) or an answer shorter than announced fails.
    // Every failure leaves the acknowledgement in reply.
    const Case cases[] = {
        {-1, SensorEmulator::ConnectAnswer("25.5"), true, "25.5"},
        {-1, SensorEmulator::ConnectAnswer(""), true, ""},
        {0, {}, true, ack},
        {1, SensorEmulator::ConnectAnswer("A", 1), true, "A"},
        {1, SensorEmulator::ConnectAnswer("", 1), true, ""},
        {39, SensorEmulator::ConnectAnswer("Hello", 39), true, "Hello"},
        {39, SensorEmulator::ConnectAnswer("Hello", 20), false, ack}, // answer short
        // Length bytes beyond the answer area or the announced size fail the request.
        {-1, Bytes({200}) + QByteArray(200, 'x'), false, ack},
        {1, Bytes({5, 'a'}), false, ack},
        {39, Bytes({40}) + QByteArray(39, 'y'), false, ack},
    };
    for (const Case &c : cases) {
        EmulatedDevice hub;
        hub.engine().SetConnectAnswer("VALUE?", c.answer);
        ASSERT_TRUE(hub.Open());
        QString reply;
        EXPECT_EQ(hub.device->Connect(2, "VALUE?", reply, c.replyWord), c.result) << c.replyWord;
        EXPECT_EQ(reply, c.reply) << c.replyWord;
        // Each case sends exactly one CONNECT.
        ASSERT_EQ(hub.engine().RequestCount("CONNECT"), 1);
    }
    EmulatedDevice hub;
    ASSERT_TRUE(hub.Open());
    QString reply;
    hub.device->Connect(2, "VALUE?", reply, 0);
    // The request carries the port, the text's length (6 for "VALUE?") and the text.
    EXPECT_EQ(hub.engine().Requests().last().text, "CONNECT 2 6 VALUE?");
}

TEST(DeviceConnect, RefusedOrUnansweredHubRequestKeepsOrGivesTheReply)
{
    EmulatedDevice hub;
    ASSERT_TRUE(hub.Open());
    QString reply = "before";
    // A reply word beyond the answer area is refused before anything is sent.
    EXPECT_FALSE(hub.device->Connect(0, "X", reply, 130));
    EXPECT_FALSE(hub.device->Connect(0, "X", reply, -2));
    EXPECT_EQ(reply, "before");
    EXPECT_EQ(hub.engine().RequestCount("CONNECT"), 0);

    // An unanswered CONNECT also leaves reply as it was. A nonzero status instead puts the padded
    // error acknowledgement into reply.
    hub.engine().SetFault("CONNECT", Fault::Silence());
    EXPECT_FALSE(hub.device->Connect(0, "X", reply, 0));
    EXPECT_EQ(reply, "before");

    hub.engine().SetFault("CONNECT", Fault::WithStatus(1));
    EXPECT_FALSE(hub.device->Connect(0, "X", reply, 0));
    EXPECT_EQ(reply, Pad39("CONNECT: Error"));
}

TEST(DeviceConnect, OlderFormBuildsItsReplies)
{
    struct Case {
        int replyWord;
        Fault fault;
        QByteArray answer;
        bool result;
        QString reply;
    };
    // In the older form the device builds the reply text itself. A nonzero status still returns
    // true and reports "Error #18" with the status in three digits, such as (007). Silence or a
    // refused replyWord such as 130 gives "Error #14" and false. With replyWord 0 a length byte of
    // 3 yields three NUL characters, while 200 fails. A length of 130, or no bytes after the
    // status, fails with the "Ok." text.
    const Case cases[] = {
        {-1, {}, SensorEmulator::ConnectAnswer("12.5"), true, "12.5"},
        {39, {}, SensorEmulator::ConnectAnswer("abc", 39), true, "abc"},
        {0, {}, Bytes({0}), true, ""},
        {0, {}, Bytes({3}), true, QString(3, QChar(0))},
        {-1, Fault::WithStatus(7), {}, true, Pad39("CONNECT: Error #18(007)")},
        {-1, Fault::Silence(), {}, false, Pad39("CONNECT: Error #14")},
        {-1, {}, Bytes({130}) + QByteArray(130, 'z'), false, Pad39("CONNECT: Ok.")},
        {0, {}, Bytes({200}), false, Pad39("CONNECT: Ok.")},
        {-1, {}, {}, false, Pad39("CONNECT: Ok.")}, // nothing after the status
        {130, {}, {}, false, Pad39("CONNECT: Error #14")},
    };
    for (const Case &c : cases) {
        EmulatedDevice sensor(ProtocolForm::Older);
        sensor.engine().SetConnectAnswer("TUNING", c.answer);
        sensor.engine().SetFault("C", c.fault);
        ASSERT_TRUE(sensor.Open());
        QString reply;
        EXPECT_EQ(sensor.device->Connect(0, "TUNING", reply, c.replyWord), c.result) << c.replyWord;
        EXPECT_EQ(reply, c.reply) << c.replyWord;
    }
}

TEST(DeviceRequests, ResetAndFreqInBothForms)
{
    EmulatedDevice hub;
    ASSERT_TRUE(hub.Open());
    EXPECT_TRUE(hub.device->Reset());
    EXPECT_TRUE(hub.device->SetFreq(2, 1000));
    // The hub form sends the port and the frequency.
    EXPECT_EQ(hub.engine().Requests().last().text, "FREQ 2 1000");
    hub.engine().SetFault("RESET", Fault::WithStatus(1));
    // A reply replaced by another text fails just as a bad status does.
    hub.engine().SetFault("FREQ", Fault::Replace(SensorEmulator::Pad39("FREQ: Bad")));
    EXPECT_FALSE(hub.device->Reset());
    EXPECT_FALSE(hub.device->SetFreq(2, 1000));

    EmulatedDevice sensor(ProtocolForm::Older);
    ASSERT_TRUE(sensor.Open());
    EXPECT_TRUE(sensor.device->Reset());
    EXPECT_TRUE(sensor.device->SetFreq(3, 500));
    // The older form sends only the frequency, without the port.
    EXPECT_EQ(sensor.engine().Requests().last().text, "F 500");
    sensor.engine().SetFault("R", Fault::WithStatus(3));
    sensor.engine().SetFault("F", Fault::Silence());
    EXPECT_FALSE(sensor.device->Reset());
    EXPECT_FALSE(sensor.device->SetFreq(3, 500));
}

TEST(DeviceRequests, TestListsEveryWrongByte)
{
    EmulatedDevice hub;
    // The expected pattern is bytes 0 to 255. Byte 200 is set to 0, so exactly one wrong byte is
    // reported, as one line with the expected and received values.
    QByteArray pattern(256, 0);
    for (int i = 0; i < 256; ++i)
        pattern[i] = char(i);
    pattern[200] = 0;
    hub.engine().SetTestPattern(pattern);
    ASSERT_TRUE(hub.Open());
    EXPECT_EQ(hub.device->Test(), QStringLiteral("Ожидалось: 200 Получено: 0\r\n"));

    pattern[200] = char(200);
    hub.engine().SetTestPattern(pattern);
    // A pattern without mismatches gives an empty string, and a shortened reply gives the
    // send-failure text.
    EXPECT_EQ(hub.device->Test(), QString());
    hub.engine().SetFault("TEST", Fault::Short(255));
    EXPECT_EQ(hub.device->Test(), QStringLiteral("Send \"TEST\" failed."));

    EmulatedDevice sensor(ProtocolForm::Older);
    ASSERT_TRUE(sensor.Open());
    // The older form has no TEST request, so Test throws an Exception with a fixed message.
    try {
        sensor.device->Test();
        ADD_FAILURE() << "the older form has no TEST";
    } catch (const Exception &error) {
        EXPECT_EQ(error.message(), QStringLiteral("Тестирование не поддерживается данным устройством."));
    }
}

TEST(DeviceRequests, BootInBothForms)
{
    struct Case {
        ProtocolForm form;
        Fault fault;
        bool result;
        QString reply;
        const char *request;
    };
    // The hub sends "BOOT" and the older form "B", both with size and data. An unanswered hub
    // request gives the unpadded "BOOT Failed.". The older form pads its own errors: #18 with the
    // status in three digits, or #14 when nothing came back. Unlike Connect, a nonzero status
    // makes Boot return false.
    const Case cases[] = {
        {ProtocolForm::Hub, {}, true, Pad39("BOOT: Ok."), "BOOT 4096 0A0B"},
        {ProtocolForm::Hub, Fault::WithStatus(1), false, Pad39("BOOT: Error"), "BOOT 4096 0A0B"},
        {ProtocolForm::Hub, Fault::Silence(), false, "BOOT Failed.", "BOOT 4096 0A0B"},
        {ProtocolForm::Older, {}, true, Pad39("BOOT: Ok."), "B 4096 0A0B"},
        {ProtocolForm::Older, Fault::WithStatus(255), false, Pad39("BOOT: Error #18(255)"), "B 4096 0A0B"},
        {ProtocolForm::Older, Fault::Silence(), false, Pad39("BOOT: Error #14"), "B 4096 0A0B"},
    };
    for (const Case &c : cases) {
        EmulatedDevice device(c.form);
        device.engine().SetFault(c.form == ProtocolForm::Hub ? "BOOT" : "B", c.fault);
        ASSERT_TRUE(device.Open());
        QString reply;
        EXPECT_EQ(device.device->Boot(4096, "0A0B", reply), c.result) << c.request;
        EXPECT_EQ(reply, c.reply) << c.request;
        EXPECT_EQ(device.engine().Requests().last().text, c.request);
    }
}

TEST(DeviceRequests, SetSerialPadsToEightCharacters)
{
    // Shorter serials are left-padded with zeros to eight characters and longer ones are cut to
    // their first eight. An empty serial gives eight zeros. Both forms use the same "N" request.
    const std::pair<QString, QByteArray> cases[] = {
        {"123", "N 00000123"},
        {"12345678901", "N 12345678"},
        {"", "N 00000000"},
        {"ABCDEFGH", "N ABCDEFGH"},
    };
    for (ProtocolForm form : {ProtocolForm::Hub, ProtocolForm::Older}) {
        EmulatedDevice device(form);
        ASSERT_TRUE(device.Open());
        for (const auto &[serial, request] : cases) {
            device.device->SetSerial(serial);
            EXPECT_EQ(device.engine().Requests().last().text, request);
        }
    }
}

TEST(DeviceRequests, RawRequestsKeepEveryByte)
{
    EmulatedDevice hub;
    ASSERT_TRUE(hub.Open());
    QString reply = "unchanged";
    // An empty text only reads: nothing was sent, so nothing arrives.
    EXPECT_FALSE(hub.device->Request(QString(), 39, reply, 100));
    EXPECT_EQ(reply, "unchanged");
    EXPECT_TRUE(hub.engine().Requests().isEmpty());

    // Part of a reply now, the rest by a read-only request.
    ASSERT_TRUE(hub.device->Request("INFO", 10, reply, 500));
    EXPECT_EQ(reply, "EMUHUB,1.0");
    // The first call took 10 characters of the 39-character INFO reply. The read-only call
    // collects the remaining 29, which equal the padded text from index 10 on.
    ASSERT_TRUE(hub.device->Request(QString(), 29, reply, 500));
    EXPECT_EQ(reply, SensorEmulator::Pad39("EMUHUB,1.0,01.01.2024,4,00000001,0").mid(10));

    // All 256 TEST bytes arrive: the first as NUL and the last as byte 255 after conversion back
    // to Cp1251.
    ASSERT_TRUE(hub.device->Request("TEST", 256, reply, 1000));
    ASSERT_EQ(reply.size(), 256);
    EXPECT_EQ(reply[0], QChar(0));
    EXPECT_EQ(ToCp1251(reply).at(255), char(255));
}
