/*
 * Drives SensorEmulator directly through Feed, with no terminal in between, and checks byte-exact
 * answers for each request word in the hub form and the older form. Req builds NUL-terminated
 * requests, and P builds the hub form's 39-byte padded lines; the older form answers with a status
 * byte, followed by data where the request has any. Other tests set a fault on one word or split
 * requests across feeds, then read back the counters, settings and request log the engine keeps.
 */
#include "common/Bytes.h"
#include "emulator/SensorEmulator.h"

#include <gtest/gtest.h>

using emu::Fault;
using emu::PortConfig;
using emu::ProtocolForm;
using emu::SensorEmulator;

namespace
{
// The NUL is appended because the engine answers a request only once its terminator has arrived.
QByteArray Req(const char *text)
{
    return QByteArray(text) + '\0';
}
QByteArray P(const char *text)
{
    return SensorEmulator::Pad39(text);
}
} // namespace

// A request's text and the complete bytes expected in reply.
struct HubCase {
    const char *request;
    QByteArray answer;
};

TEST(SensorEmulator, HubFormAnswersEveryRequestWord)
{
    SensorEmulator hub(ProtocolForm::Hub);
    // One empty, one sensor and one failed port: these drive the NULL, S001 and ERROR lines of
    // LIST and the port count of 3 in INFO.
    hub.SetPorts({PortConfig::Empty(), PortConfig::Sensor("S001", "00000011"), PortConfig::Failed()});
    hub.SetConnectAnswer("NAME?", SensorEmulator::ConnectAnswer("Temp", 39));
    // With refusal on, CONNECT to the empty port 0 gets the numbered error instead of a reply.
    hub.SetRefuseEmptyPorts(true);
    QByteArray list = P("0 NULL") + P("1 S001") + P("2 ERROR");
    QByteArray test;
    // The expected TEST answer is every byte value from 0 to 255, in order.
    for (int i = 0; i < 256; ++i)
        test.append(char(i));
    // In "CONNECT 1 9 NAME?" the declared length 9 does not match the 5-byte command, so the
    // request is refused with an error.
    const HubCase cases[] = {
        {"", P("ERROR: Empty command")},
        {"INFO", P("EMUHUB,1.0,01.01.2024,3,00000001,0")},
        {"LIST", list},
        {"ID 1", P("S001,1.0,01.01.2024,1,00000011,0")},
        {"ID 0", P("ID: Error")},
        {"RESET", P("RESET: Ok.")},
        {"FREQ 2 1000", P("FREQ: Ok.")},
        {"CONNECT 1 5 NAME?", P("CONNECT: Ok.") + SensorEmulator::ConnectAnswer("Temp", 39)},
        {"CONNECT 1 5 OTHER", P("CONNECT: Ok.")},
        {"CONNECT 1 9 NAME?", P("CONNECT: Error")},
        {"CONNECT 0 5 NAME?", P("CONNECT: Error #14")},
        {"TEST", test},
        {"BOOT 4096 A1B2", P("BOOT: Ok.")},
        {"N 00000123", QByteArray(1, '\0')},
    };
    for (const HubCase &c : cases)
        EXPECT_EQ(hub.Feed(Req(c.request)), c.answer) << c.request;
    // A lone 0xFF byte gets no reply but is counted as a stop.
    EXPECT_EQ(hub.Feed(QByteArray(1, char(0xFF))), QByteArray());
    EXPECT_EQ(hub.StopCount(), 1);
    EXPECT_EQ(hub.ResetCount(), 1);
    EXPECT_EQ(hub.Frequencies().value(2), "1000");
    EXPECT_EQ(hub.BootLines(), QList<QByteArray>{"4096 A1B2"});
    EXPECT_EQ(hub.LastSerial(), "00000123");
    // The serial set by the N request also shows in the info record.
    EXPECT_EQ(hub.Info().serial, "00000123");
}

TEST(SensorEmulator, OlderFormAnswersStatusThenData)
{
    SensorEmulator sensor(ProtocolForm::Older);
    // The tab-separated info text comes back unchanged inside the padded answer.
    sensor.SetInfoText("S005\t2.0\t02.02.2022\t1\t00000055\t38400");
    sensor.SetConnectAnswer("VAL?", SensorEmulator::ConnectAnswer("12"));
    // A status of 0 means accepted and 1 means refused; a CONNECT answer adds a length byte (here
    // 2) and then the text, and the hub word INFO is unknown to this form.
    const HubCase cases[] = {
        {"I", Bytes({0}) + P("S005\t2.0\t02.02.2022\t1\t00000055\t38400")},
        {"R", Bytes({0})},
        {"F 500", Bytes({0})},
        {"C 4 VAL?", Bytes({0, 2}) + "12"},
        {"C 9 VAL?", Bytes({1})},
        {"B 1 FF", Bytes({0})},
        {"N 12345678", Bytes({0})},
        {"T", QByteArray()},
        {"INFO", Bytes({1})},
    };
    for (const HubCase &c : cases)
        EXPECT_EQ(sensor.Feed(Req(c.request)), c.answer) << c.request;
    // No 0xFF byte was fed here, so one of the table's requests is what counted as the stop.
    EXPECT_EQ(sensor.StopCount(), 1);
    EXPECT_EQ(sensor.Frequencies().value(0), "500");
}

TEST(SensorEmulator, FaultsChangeTheAnswerOfOneWord)
{
    // Each case sets one fault on one word of a fresh device and checks the answer to that word.
    struct Case {
        ProtocolForm form;
        const char *word;
        Fault fault;
        const char *request;
        QByteArray answer;
    };
    const Case cases[] = {
        {ProtocolForm::Hub, "INFO", Fault::Silence(), "INFO", {}},
        {ProtocolForm::Hub, "INFO", Fault::Short(10), "INFO",
         P("EMUHUB,1.0,01.01.2024,4,00000001,0").left(10)},
        {ProtocolForm::Hub, "RESET", Fault::WithStatus(3), "RESET", P("RESET: Error")},
        {ProtocolForm::Hub, "CONNECT", Fault::Replace(P("CONNECT: Ok.") + Bytes({200})), "CONNECT 0 1 X",
         P("CONNECT: Ok.") + Bytes({200})},
        {ProtocolForm::Older, "R", Fault::WithStatus(3), "R", Bytes({3})},
        {ProtocolForm::Older, "C", Fault::WithStatus(7), "C 1 X", Bytes({7})},
    };
    for (const Case &c : cases) {
        SensorEmulator device(c.form);
        device.SetFault(c.word, c.fault);
        EXPECT_EQ(device.Feed(Req(c.request)), c.answer) << c.request;
        const bool hub = c.form == ProtocolForm::Hub;
        // Other words still answer in full: 256 bytes for TEST, or a status byte plus 39 bytes for
        // I.
        EXPECT_EQ(device.Feed(Req(hub ? "TEST" : "I")).size(), hub ? 256 : 40) << "other words unaffected";
    }
}

TEST(SensorEmulator, RequestsSplitAcrossFeedsAndLineEndings)
{
    SensorEmulator hub;
    // A partial request gets no answer while it waits for its terminator.
    EXPECT_TRUE(hub.Feed("IN").isEmpty());
    // The NUL completes INFO and gives its 39 bytes; the trailing "RESET" stays buffered until its
    // own NUL arrives.
    EXPECT_EQ(hub.Feed(QByteArray("FO", 2) + '\0' + "RESET").size(), 39);
    EXPECT_EQ(hub.Feed(QByteArray(1, '\0')), P("RESET: Ok."));
    // CR LF also ends a request, and those two bytes are not kept in its text.
    hub.Feed("START 3\r\n");
    const QList<emu::Request> requests = hub.Requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].text, "INFO");
    EXPECT_EQ(requests[2].word, "START");
    EXPECT_EQ(requests[2].text, "START 3");
    EXPECT_EQ(hub.RequestCount("RESET"), 1);
}
