/*
 * Emulates the command side of a sensor hub or of an older single sensor. Feed collects bytes into
 * lines, logs each line as a request, answers it according to the protocol form, and passes the
 * answer through any fault set for its first word; Idle hands out the stream's bytes. One mutex
 * guards all state, so the serving thread's Feed and Idle take turns with the test thread's
 * setters and getters. The list and map getters return copies that have their own buffers.
 */
#include "emulator/SensorEmulator.h"

namespace emu
{

namespace
{
constexpr int ReplyLength = 39;
constexpr char StopByte = char(0xFF);

QByteArray FirstToken(const QByteArray &text)
{
    // The whole text is the word when it has no blank; text with a leading blank has an empty
    // word.
    const int blank = text.indexOf(' ');
    return blank < 0 ? text : text.left(blank);
}

// Splits "a b rest" into the first `count` blank-separated tokens and the rest.
QList<QByteArray> SplitHead(const QByteArray &text, int count, QByteArray &rest)
{
    QList<QByteArray> tokens;
    int from = 0;
    // "ID 3 extra" with count 2 gives tokens ID and 3, with rest "extra"; if a blank is missing,
    // fewer tokens come back and the rest is empty.
    for (int i = 0; i < count; ++i) {
        const int blank = text.indexOf(' ', from);
        if (blank < 0) {
            tokens.append(text.mid(from));
            from = text.size();
            break;
        }
        tokens.append(text.mid(from, blank - from));
        from = blank + 1;
    }
    rest = from < text.size() ? text.mid(from) : QByteArray();
    return tokens;
}

bool ToInt(const QByteArray &text, int &value)
{
    bool ok = false;
    // Blanks, an empty text or extra characters make the conversion fail, and value is then 0.
    value = text.toInt(&ok);
    return ok;
}

// A copy with a buffer of its own, made under the lock. The serving thread changes its
// lists in place once it finds them unshared, and Qt checks that with a relaxed load: a copy
// that still shared the buffer could be read by the test's thread (while it detaches) as
// the serving thread writes it.
template <typename Container> Container OwnCopy(const Container &container)
{
    Container copy = container;
    copy.detach();
    return copy;
}

} // namespace

QByteArray InfoFields::Text(char separator) const
{
    // The fields are joined in a fixed order, with no separator after speed.
    return name + separator + version + separator + date + separator + ports + separator + serial +
           separator + speed;
}

PortConfig PortConfig::Sensor(const QByteArray &modelCode, const QByteArray &serial)
{
    PortConfig port;
    port.listName = modelCode;
    port.info.name = modelCode;
    port.info.ports = "1";
    port.info.serial = serial;
    port.info.speed = "0";
    return port;
}

PortConfig PortConfig::Empty()
{
    PortConfig port;
    port.listName = "NULL";
    return port;
}

PortConfig PortConfig::Failed()
{
    PortConfig port;
    port.listName = "ERROR";
    return port;
}

SensorEmulator::SensorEmulator(ProtocolForm form) : m_form(form), m_emptyReply(Pad39("ERROR: Empty command"))
{
    // The default hub has four ports: two sensors, an empty port and a failed one; the test
    // pattern holds every byte value 0-255 once.
    m_ports = {PortConfig::Sensor("S001", "00000101"), PortConfig::Empty(),
               PortConfig::Sensor("S002", "00000102"), PortConfig::Failed()};
    m_testPattern.resize(256);
    for (int i = 0; i < 256; ++i)
        m_testPattern[i] = char(i);
}

QByteArray SensorEmulator::Pad39(const QByteArray &text)
{
    // Longer text is cut to 39 bytes, and shorter text is padded with blanks to 39.
    QByteArray padded = text.left(ReplyLength);
    padded.append(QByteArray(ReplyLength - padded.size(), ' '));
    return padded;
}

void SensorEmulator::SetForm(ProtocolForm form)
{
    std::lock_guard lock(m_mutex);
    m_form = form;
}

ProtocolForm SensorEmulator::Form() const
{
    std::lock_guard lock(m_mutex);
    return m_form;
}

void SensorEmulator::SetInfo(const InfoFields &info)
{
    std::lock_guard lock(m_mutex);
    m_info = info;
}

InfoFields SensorEmulator::Info() const
{
    std::lock_guard lock(m_mutex);
    return m_info;
}

void SensorEmulator::SetInfoText(const QByteArray &text)
{
    std::lock_guard lock(m_mutex);
    m_infoText = text;
}

void SensorEmulator::SetPorts(const QList<PortConfig> &ports)
{
    std::lock_guard lock(m_mutex);
    m_ports = ports;
    // The INFO port count follows the port list, so a later SetInfo can override it.
    m_info.ports = QByteArray::number(ports.size());
}

QList<PortConfig> SensorEmulator::Ports() const
{
    std::lock_guard lock(m_mutex);
    return m_ports;
}

void SensorEmulator::SetConnectAnswer(const QByteArray &command, const QByteArray &bytes)
{
    std::lock_guard lock(m_mutex);
    m_connectAnswers[command] = bytes;
}

QByteArray SensorEmulator::ConnectAnswer(const QByteArray &data, int padTo)
{
    // A length byte, then the data, then zeros up to padTo: "AB" padded to 39 gives 0x02, A, B and
    // 37 zeros, 40 bytes in all. The length byte keeps only the low 8 bits of the size.
    QByteArray answer(1, char(uint8_t(data.size())));
    answer.append(data);
    if (padTo > data.size())
        answer.append(QByteArray(padTo - data.size(), '\0'));
    return answer;
}

void SensorEmulator::SetTestPattern(const QByteArray &pattern)
{
    std::lock_guard lock(m_mutex);
    m_testPattern = pattern;
}

void SensorEmulator::SetFault(const QByteArray &word, const Fault &fault)
{
    std::lock_guard lock(m_mutex);
    // A fault of kind None removes the entry rather than storing it.
    if (fault.kind == Fault::Kind::None)
        m_faults.remove(word);
    else
        m_faults[word] = fault;
}

void SensorEmulator::ClearFaults()
{
    std::lock_guard lock(m_mutex);
    m_faults.clear();
}

void SensorEmulator::SetEmptyCommandReply(const QByteArray &bytes)
{
    std::lock_guard lock(m_mutex);
    m_emptyReply = bytes;
}

QByteArray SensorEmulator::Feed(const QByteArray &bytes)
{
    std::lock_guard lock(m_mutex);
    QByteArray output;
    for (char byte : bytes) {
        // The stop byte acts only in hub form and only between lines; inside a partial line it is
        // collected like any other byte.
        if (byte == StopByte && m_pending.isEmpty() && m_form == ProtocolForm::Hub) {
            const Request request{QByteArray(1, StopByte), QByteArray(1, StopByte)};
            m_requests.append(request);
            ++m_stops;
            m_stream.Stop();
            // A stop has an empty answer, but a fault set for the stop byte can still make it send
            // bytes.
            output += ApplyFault(request, {});
            continue;
        }
        // A line ends at a NUL or a line feed; a carriage return is dropped only when it comes
        // before a line feed.
        if (byte != '\0' && byte != '\n') {
            m_pending.append(byte);
            continue;
        }
        QByteArray text = m_pending;
        m_pending.clear();
        if (byte == '\n' && text.endsWith('\r'))
            text.chop(1);
        const Request request{FirstToken(text), text};
        m_requests.append(request);
        // The request is logged before it is answered, so a faulted or silenced command still
        // appears in Requests().
        output += ApplyFault(request, Answer(request));
    }
    return output;
}

QByteArray SensorEmulator::Idle()
{
    std::lock_guard lock(m_mutex);
    return m_stream.Produce();
}

QByteArray SensorEmulator::ApplyFault(const Request &request, QByteArray answer)
{
    const auto found = m_faults.find(request.word);
    if (found == m_faults.end())
        return answer;
    const Fault fault = found.value();
    // A positive times counts down, and the fault is removed on its last use; zero or negative
    // keeps the fault forever. The copy taken beforehand still shapes this reply.
    if (fault.times > 0 && --found.value().times == 0)
        m_faults.erase(found);
    switch (fault.kind) {
    case Fault::Kind::None:
        return answer;
    case Fault::Kind::Silence:
        return {};
    case Fault::Kind::Short:
        return answer.left(fault.length);
    case Fault::Kind::Status:
        // The older form reports a failure as a single status byte; the hub form reports it as
        // 39-byte text.
        if (m_form == ProtocolForm::Older)
            return QByteArray(1, char(fault.status));
        return Pad39(request.word + ": Error");
    case Fault::Kind::Replace:
        return fault.bytes;
    }
    return answer;
}

QByteArray SensorEmulator::InfoText() const
{
    // Text set with SetInfoText takes the place of the joined fields.
    return Pad39(m_infoText.isEmpty() ? m_info.Text() : m_infoText);
}

QByteArray SensorEmulator::Answer(const Request &request)
{
    return m_form == ProtocolForm::Hub ? AnswerHub(request) : AnswerOlder(request);
}

QByteArray SensorEmulator::AnswerHub(const Request &request)
{
    const QByteArray &word = request.word;
    QByteArray rest;
    if (word.isEmpty())
        return m_emptyReply;
    if (word == "INFO")
        return InfoText();
    if (word == "LIST") {
        QByteArray records;
        // Each port gives one 39-byte record, its index and list name, with no separator between
        // records.
        for (int i = 0; i < m_ports.size(); ++i)
            records += Pad39(QByteArray::number(i) + ' ' + m_ports[i].listName);
        return records;
    }
    if (word == "ID") {
        const QList<QByteArray> args = SplitHead(request.text, 2, rest);
        int port = -1;
        // ID answers only for a port in range whose list name is neither NULL nor ERROR.
        if (args.size() == 2 && ToInt(args[1], port) && port >= 0 && port < m_ports.size() &&
            m_ports[port].listName != "NULL" && m_ports[port].listName != "ERROR")
            return Pad39(m_ports[port].info.Text());
        return Pad39("ID: Error");
    }
    if (word == "RESET") {
        ++m_resets;
        return Pad39("RESET: Ok.");
    }
    if (word == "FREQ") {
        const QList<QByteArray> args = SplitHead(request.text, 3, rest);
        int port = -1;
        // FREQ checks only that the port parses as an integer; any port number is stored, and a
        // later FREQ for the same port replaces the earlier one.
        if (args.size() == 3 && ToInt(args[1], port)) {
            m_frequencies[port] = args[2];
            return Pad39("FREQ: Ok.");
        }
        return Pad39("FREQ: Error");
    }
    if (word == "CONNECT") {
        QByteArray command;
        const QList<QByteArray> args = SplitHead(request.text, 3, command);
        int port = -1, length = -1;
        // The declared length must match the byte count of everything after the third token:
        // "CONNECT 0 3 ABC" passes, while "CONNECT 0 4 ABC" gets the error.
        if (args.size() == 3 && ToInt(args[1], port) && ToInt(args[2], length) && length == command.size() &&
            port >= 0 && port < m_ports.size()) {
            // No sensor behind the port sends a status: the hub reports the missing one.
            if (m_refuseEmptyPorts && m_ports[port].listName == "NULL") {
                m_connectLog.append({port, command, 0, true});
                return Pad39("CONNECT: Error #14");
            }
            return AnswerConnect(port, command);
        }
        return Pad39("CONNECT: Error");
    }
    if (word == "START" || word == "O")
        return AnswerStreamStart(request);
    if (word == "TEST")
        return m_testPattern;
    if (word == "BOOT") {
        SplitHead(request.text, 1, rest);
        m_bootLines.append(rest);
        return Pad39("BOOT: Ok.");
    }
    if (word == "N") {
        // mid(2) skips the one-letter word and its blank, so "N 123" stores "123".
        m_lastSerial = request.text.mid(2);
        m_info.serial = m_lastSerial;
        return QByteArray(1, '\0');
    }
    return Pad39("ERROR: Unknown command");
}

QByteArray SensorEmulator::AnswerOlder(const Request &request)
{
    const QByteArray &word = request.word;
    // In the older form, a 0 byte leads every reply that succeeds and a 1 byte is a failure.
    const QByteArray ok(1, '\0');
    QByteArray rest;
    if (word == "I")
        return ok + InfoText();
    if (word == "R") {
        ++m_resets;
        return ok;
    }
    if (word == "F") {
        SplitHead(request.text, 1, rest);
        // The older form has a single port, so its frequency is stored under port 0.
        m_frequencies[0] = rest;
        return ok;
    }
    if (word == "C") {
        QByteArray command;
        const QList<QByteArray> args = SplitHead(request.text, 2, command);
        int length = -1;
        if (args.size() == 2 && ToInt(args[1], length) && length == command.size())
            return AnswerConnect(0, command);
        return QByteArray(1, char(1));
    }
    if (word == "B") {
        SplitHead(request.text, 1, rest);
        m_bootLines.append(rest);
        return ok;
    }
    if (word == "N") {
        m_lastSerial = request.text.mid(2);
        m_info.serial = m_lastSerial;
        return ok;
    }
    if (word == "T") {
        // A stop in the older form sends no reply at all.
        ++m_stops;
        m_stream.Stop();
        return {};
    }
    if (word == "S" || word == "O")
        return AnswerStreamStart(request);
    return QByteArray(1, char(1));
}

QList<Request> SensorEmulator::Requests() const
{
    std::lock_guard lock(m_mutex);
    return OwnCopy(m_requests);
}

int SensorEmulator::RequestCount(const QByteArray &word) const
{
    std::lock_guard lock(m_mutex);
    int count = 0;
    for (const Request &request : m_requests)
        count += request.word == word ? 1 : 0;
    return count;
}

void SensorEmulator::ClearRequests()
{
    std::lock_guard lock(m_mutex);
    m_requests.clear();
}

QByteArray SensorEmulator::LastSerial() const
{
    std::lock_guard lock(m_mutex);
    return m_lastSerial;
}

QList<QByteArray> SensorEmulator::BootLines() const
{
    std::lock_guard lock(m_mutex);
    return OwnCopy(m_bootLines);
}

QMap<int, QByteArray> SensorEmulator::Frequencies() const
{
    std::lock_guard lock(m_mutex);
    return OwnCopy(m_frequencies);
}

int SensorEmulator::StopCount() const
{
    std::lock_guard lock(m_mutex);
    return m_stops;
}

int SensorEmulator::ResetCount() const
{
    std::lock_guard lock(m_mutex);
    return m_resets;
}

} // namespace emu
