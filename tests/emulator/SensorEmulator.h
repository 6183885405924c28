#pragma once
// An emulated sensor or hub: a protocol engine that takes the bytes a host writes and
// returns the bytes the device answers, with no I/O of its own. A link stand-in (the
// pseudo-terminal server, later the FTDI, hidraw and BLE stand-ins) carries bytes between
// the host and Feed(); Idle() is called by the link between reads so that streamed output
// (measurement frames) can be added without changing the links.
//
// Both protocol forms are answered:
//  - hub form: NUL-terminated words ("INFO", "LIST", "ID d", "RESET", "FREQ p v",
//    "CONNECT p len cmd", "TEST", "BOOT n data", "N serial"), replies of 39 bytes padded
//    with blanks, the empty command (a lone 0x00, the host's resynchronisation) and the
//    stop byte 0xFF;
//  - older form: NUL-terminated letters ("I", "R", "F v", "C len cmd", "B n data",
//    "N serial", "T") answered by a status byte and, for "I" and "C", the data.
// Every configuration call may be made while a link thread feeds the engine.
#include "emulator/FrameStream.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSet>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>

namespace emu
{

enum class ProtocolForm { Hub, Older };

// The six INFO fields; Text() joins them with the separator.
struct InfoFields {
    QByteArray name = "EMUHUB";
    QByteArray version = "1.0";
    QByteArray date = "01.01.2024";
    QByteArray ports = "4";
    QByteArray serial = "00000001";
    QByteArray speed = "0";
    QByteArray Text(char separator = ',') const;
};

// One hub port. listName is what the LIST record shows: a model code, "NULL" (no sensor)
// or "ERROR"; info is the answer to "ID d" for that port.
struct PortConfig {
    QByteArray listName;
    InfoFields info;
    static PortConfig Sensor(const QByteArray &modelCode, const QByteArray &serial = "00000100");
    static PortConfig Empty();  // "NULL"
    static PortConfig Failed(); // "ERROR"
};

// A fault applied to the answer of one request word ("INFO", "CONNECT", "I", "C", ...;
// "" is the empty command, "\xFF" the stop byte).
struct Fault {
    enum class Kind {
        None,
        Silence, // no answer at all
        Short,   // only the first `length` bytes of the answer
        Status,  // older form: this status byte instead of 0 (and no data after it);
                 // hub form: "<WORD>: Error" padded to 39 bytes instead of the answer
        Replace, // these bytes instead of the answer
    };
    Kind kind = Kind::None;
    int length = 0;
    uint8_t status = 0;
    QByteArray bytes;
    int times = -1; // requests it applies to; -1 every one

    // The same fault for the next n requests of its word only.
    Fault Times(int n) const
    {
        Fault limited = *this;
        limited.times = n;
        return limited;
    }
    static Fault Silence() { return {Kind::Silence, 0, 0, {}}; }
    static Fault Short(int length) { return {Kind::Short, length, 0, {}}; }
    static Fault WithStatus(uint8_t status) { return {Kind::Status, 0, status, {}}; }
    static Fault Replace(const QByteArray &bytes) { return {Kind::Replace, 0, 0, bytes}; }
};

// What the sensor on one port answers through CONNECT to the measurement windows' own
// queries. Text replies go out in the 39-byte answer area (a length byte, the text, zeros).
struct SensorSettings {
    int minPeriod = 100;          // "MIN_FREQ=?", microseconds
    int maxPeriod = 100000;       // "MAX_FREQ=?"
    int period = 1000;            // "FREQ=?"; an accepted "FREQ=<n>" sets it
    QByteArray minValue = "0";    // "MIN_VALUE=?"
    QByteArray maxValue = "100";  // "MAX_VALUE=?"
    QByteArray caption = "Value"; // "CAPTION=?" (bytes as the sensor sends them)
    QByteArray units = "V";       // "UNITS=?"
    // Commands the sensor refuses (hub: a "CONNECT: Error" acknowledgement; older form:
    // status 1). "FREQ=" stands for every period setting. A period that is not a whole
    // number or lies outside minPeriod..maxPeriod is refused as well.
    QSet<QByteArray> refused;
};

// What a sensor with state of its own answers to one command (SetSensorModel).
// A refused command's `answer`, when given, is the hub form's refusal text instead of
// "CONNECT: Error" (padded to 39 bytes).
struct ModelReply {
    bool refused = false;
    QByteArray answer; // the answer area after the acknowledgement (ConnectAnswer shapes it)
};
// Asked first for every command of its port; nullopt leaves the command to the fixed
// answers; the refusals set for the port still hold. Runs with the engine locked: it must
// not call back into the engine.
using SensorModel = std::function<std::optional<ModelReply>(const QByteArray &command)>;

// One command that came through CONNECT.
struct ConnectRecord {
    int port = 0;        // hub: the CONNECT port; older form: 0
    QByteArray command;  // the command text as the host passed it
    int replyLength = 0; // answer bytes after the length byte (39 for text queries), 0 for
                         // an acknowledgement alone; what the host's reply word must name
    bool refused = false;
    bool operator==(const ConnectRecord &other) const
    {
        return port == other.port && command == other.command && replyLength == other.replyLength &&
               refused == other.refused;
    }
};

// One request as the engine understood it.
struct Request {
    QByteArray word; // first token: "INFO", "CONNECT", "I", ...; "" for the empty command
    QByteArray text; // the whole request without its terminator
};

class SensorEmulator
{
public:
    explicit SensorEmulator(ProtocolForm form = ProtocolForm::Hub);
    virtual ~SensorEmulator() = default;

    // --- configuration
    void SetForm(ProtocolForm form);
    ProtocolForm Form() const;
    void SetInfo(const InfoFields &info);
    InfoFields Info() const;
    // The INFO reply as raw text instead of the joined fields (TABs, missing fields...);
    // it is padded with blanks to 39 bytes. An empty text goes back to the fields.
    void SetInfoText(const QByteArray &text);
    // Hub ports, in order; the LIST reply has one record per port. SetPorts also sets the
    // INFO "Ports" field to their number.
    void SetPorts(const QList<PortConfig> &ports);
    QList<PortConfig> Ports() const;
    // The answer area after a CONNECT acknowledgement for one command text (the command as
    // the host passed it, e.g. "NAME?"): sent as is. ConnectAnswer() builds the usual shape.
    void SetConnectAnswer(const QByteArray &command, const QByteArray &bytes);
    // The sensor on one hub port (older form: port 0). Ports never set answer with the
    // defaults of SensorSettings.
    void SetSensor(int port, const SensorSettings &settings);
    SensorSettings Sensor(int port) const;
    // A sensor whose replies depend on what it was told before; an empty function removes it.
    void SetSensorModel(int port, SensorModel model);
    // A length byte L, then `data`, then zeros up to `padTo` bytes after the length byte
    // (padTo below the data length: no padding, which is what reply word -1 reads).
    static QByteArray ConnectAnswer(const QByteArray &data, int padTo = -1);
    // The 256 bytes answered to "TEST" (default: byte i = i).
    void SetTestPattern(const QByteArray &pattern);
    void SetFault(const QByteArray &word, const Fault &fault);
    void ClearFaults();
    // Hub form: a command for a port without a sensor ("NULL") is answered as a hub answers
    // it, "CONNECT: Error #14" (no status came from the port), and logged as refused. Off by
    // default: the port then answers as a sensor with the default settings.
    void SetRefuseEmptyPorts(bool refuse);
    // The reply to the empty command (hub form); default "ERROR: Empty command" padded.
    void SetEmptyCommandReply(const QByteArray &bytes);

    // --- the engine
    // Takes bytes written by the host; returns the bytes to send back, in order.
    QByteArray Feed(const QByteArray &bytes);
    // Called by the link between reads; returns bytes to send unprompted: the measurement
    // stream after a start request (hub "START <mask>\r\n", older form "S"), until the
    // stop request (0xFF, "T").
    virtual QByteArray Idle();

    // --- measurement stream (see FrameStream.h)
    void SetStream(const StreamConfig &config);
    StreamConfig Stream() const;
    bool IsStreaming() const;
    qint64 FramesStreamed() const; // hub frames sent so far
    qint64 ValuesStreamed() const; // older-form values sent so far

    // --- observation
    QList<Request> Requests() const; // every request received, in order
    int RequestCount(const QByteArray &word) const;
    void ClearRequests();
    QByteArray LastSerial() const;             // text of the last "N" request
    QList<QByteArray> BootLines() const;       // "n data" of each BOOT / B request
    QMap<int, QByteArray> Frequencies() const; // port -> value of FREQ (older form: port 0)
    int StopCount() const;                     // stop requests received (0xFF or "T")
    // Every CONNECT / "C" command, in order (see SetRefuseEmptyPorts).
    QList<ConnectRecord> ConnectLog() const;
    void ClearConnectLog();
    int ResetCount() const;

    static QByteArray Pad39(const QByteArray &text);

protected:
    // Answer of one complete request, before faults are applied.
    virtual QByteArray Answer(const Request &request);
    QByteArray AnswerHub(const Request &request);
    QByteArray AnswerOlder(const Request &request);
    // START, S and O: starts the stream or answers one packet.
    QByteArray AnswerStreamStart(const Request &request);
    QByteArray InfoText() const;
    QByteArray ApplyFault(const Request &request, QByteArray answer);
    // The reply to a well-formed CONNECT (hub: acknowledgement and answer) or "C" (older
    // form: status and answer) carrying `command` for `port`; logs it.
    QByteArray AnswerConnect(int port, const QByteArray &command);

    mutable std::recursive_mutex m_mutex;
    ProtocolForm m_form;
    InfoFields m_info;
    QByteArray m_infoText;
    QList<PortConfig> m_ports;
    QMap<QByteArray, QByteArray> m_connectAnswers;
    QByteArray m_testPattern;
    QMap<QByteArray, Fault> m_faults;
    QByteArray m_emptyReply;
    bool m_refuseEmptyPorts = false;
    QByteArray m_pending; // bytes of a request not yet terminated
    QList<Request> m_requests;
    QByteArray m_lastSerial;
    QList<QByteArray> m_bootLines;
    QMap<int, QByteArray> m_frequencies;
    int m_stops = 0;
    int m_resets = 0;
    FrameStream m_stream;
    QMap<int, SensorSettings> m_sensors;
    QMap<int, SensorModel> m_models;
    QList<ConnectRecord> m_connectLog;

public:
    // --- sample streams (see FrameStream.h): known values per port at its sampling period.
    // A start request samples a port at the period of the hub's last "FREQ p v" request for
    // it, if any, else at the period last set by SetPortPeriod or in the stream.
    void SetPortStream(int port, const PortStream &stream);
    void SetPortPeriod(int port, qint64 periodUs);
    // The samples of a port's channel that the running or last stream sent completely.
    QList<double> SentSamples(int port, int channel) const;
};

} // namespace emu
