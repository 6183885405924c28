// The requests of the device protocol, in its hub form (words, 39-byte text replies) and
// its older single-letter form (a status byte, then data). Replies are outside input:
// every length a device sends is checked against the room for it before it is used.
#include "core/Device.h"

#include "core/Exceptions.h"
#include "core/Functions.h"
#include "platform/TextCodec.h"

#include <vector>

namespace
{

// The length of every hub-form text reply and of every INFO, ID and LIST record.
constexpr uint32_t TextReplyLength = 39;
constexpr int MaxHubPorts = 4;
constexpr int MaxAnswerLength = 129; // answer bytes after a CONNECT length byte

QString BytesToText(const uint8_t *bytes, uint32_t count)
{
    return FromCp1251(QByteArray(reinterpret_cast<const char *>(bytes), int(count)));
}

int DecimalOrZero(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    // Surrounding blanks are ignored, and any other non-number gives 0. For example, " 12 " gives
    // 12 and "x" gives 0.
    return ok ? value : 0;
}

QString PadTo39(const QString &text)
{
    return text.leftJustified(int(TextReplyLength), QLatin1Char(' '));
}

// "<WORD>: Error #14" when nothing (or no status) came back, "<WORD>: Error #18(ddd)" for a
// non-zero status; padded to 39 characters.
QString ErrorReply(const char *word, bool statusArrived, uint8_t status)
{
    const QString code =
        statusArrived ? QStringLiteral("18(%1)").arg(status, 3, 10, QLatin1Char('0')) : QStringLiteral("14");
    return PadTo39(QLatin1String(word) + QStringLiteral(": Error #") + code);
}

// The six fields of an INFO reply: separated by TAB when the text holds one, else by ",".
tDeviceInfo ParseInfo(const uint8_t *reply)
{
    QString text = TrimBlanks(BytesToText(reply, TextReplyLength));
    const QChar separator = text.contains(QLatin1Char('\t')) ? QLatin1Char('\t') : QLatin1Char(',');
    tDeviceInfo info;
    info.Name = ExtractToken(text, separator, true);
    info.Version = ExtractToken(text, separator, true);
    info.Date = ExtractToken(text, separator, true);
    // Out-of-range counts stay out of range instead of wrapping into a plausible one.
    const int ports = DecimalOrZero(ExtractToken(text, separator, true));
    // For example, a count of 300 becomes 255, and -1 or an unreadable count becomes 0.
    info.Ports = uint8_t(ports < 0 ? 0 : (ports > 255 ? 255 : ports));
    info.Serial = ExtractToken(text, separator, true);
    info.Speed = ExtractToken(text, separator, true);
    return info;
}

QByteArray Terminated(const QByteArray &text)
{
    // Every text request ends with a zero byte, so "INFO" goes out as five bytes.
    return text + '\0';
}

QByteArray Latin(const QString &text)
{
    return ToCp1251(text);
}

} // namespace

bool tDevice::SendText(const QByteArray &text, uint8_t *reply, uint32_t replyLength, uint32_t timeoutMs,
                       bool log)
{
    const QByteArray request = Terminated(text);
    return SendRequest(reinterpret_cast<const uint8_t *>(request.constData()), uint32_t(request.size()),
                       reply, replyLength, timeoutMs, log);
}

bool tDevice::ReadStatus(const QByteArray &text, uint32_t timeoutMs, uint8_t &status)
{
    // Preset to 0xFF so the status reads as success (0) only when the device actually sent 0.
    status = 0xFF;
    return SendText(text, &status, 1, timeoutMs);
}

bool tDevice::Info(tDeviceInfo &info, bool log)
{
    // Cleared first, so a failed INFO leaves Name and Serial empty, while Ports and Speed keep
    // their earlier values.
    Name.clear();
    Serial.clear();
    uint8_t reply[TextReplyLength] = {};
    bool ok = false;
    if (HubMode) {
        ok = SendText("INFO", reply, TextReplyLength, 500, log);
    } else {
        uint8_t status = 0xFF;
        // Older form: "I" must answer status 0. The 39-byte record is then read without sending
        // anything more.
        ok = SendText("I", &status, 1, 1500, log) && status == 0 &&
             SendRequest(nullptr, 0, reply, TextReplyLength, 1000, log);
    }
    if (!ok)
        return false;
    info = ParseInfo(reply);
    Ports = info.Ports;
    // A Speed field that is not a decimal number gives 0, which Once treats as the framed form.
    Speed = DecimalOrZero(info.Speed);
    Name = info.Name;
    Serial = info.Serial;
    return true;
}

bool tDevice::List(const tDeviceInfo &info, std::map<uint8_t, tInfo> &ports)
{
    // Older form: a single sensor, reported as port 0 from a fresh INFO.
    if (!HubMode) {
        tDeviceInfo own;
        if (!Info(own, true))
            return false;
        ports[0] = own;
        return true;
    }
    // The hub's packets address at most four sub-channels; a count beyond that (or none)
    // is not a hub's answer.
    const int count = info.Ports;
    if (count < 1 || count > MaxHubPorts)
        return false;
    uint8_t records[MaxHubPorts * TextReplyLength] = {};
    // All records come in one reply, with 500 ms allowed per record. For example, 3 ports read 117
    // bytes within 1500 ms.
    if (!SendText("LIST", records, uint32_t(count) * TextReplyLength, uint32_t(count) * 500, true))
        return false;
    for (int i = 0; i < count; ++i) {
        // mid(2) drops the first two characters of each record. A NULL or ERROR name marks an
        // empty port, which keeps only its name.
        const QString name = TrimBlanks(BytesToText(records + i * TextReplyLength, TextReplyLength).mid(2));
        tInfo &entry = ports[uint8_t(i)];
        entry.Name = name;
        if (name == QLatin1String("NULL") || name == QLatin1String("ERROR"))
            continue;
        uint8_t reply[TextReplyLength] = {};
        // Asks "ID n" with the port digit. One failure ends LIST with false, and the entries
        // filled so far stay in ports.
        if (!SendText("ID " + QByteArray(1, char('0' + i)), reply, TextReplyLength, 500, true))
            return false;
        entry = ParseInfo(reply);
    }
    return true;
}

bool tDevice::Reset()
{
    if (!HubMode) {
        uint8_t status = 0xFF;
        return ReadStatus("R", 1000, status) && status == 0;
    }
    uint8_t reply[TextReplyLength] = {};
    // Allows 6000 ms, and succeeds only when the reply begins with "RESET: Ok.".
    return SendText("RESET", reply, TextReplyLength, 6000) &&
           BytesToText(reply, TextReplyLength).startsWith(QLatin1String("RESET: Ok."));
}

bool tDevice::SetFreq(int port, int value)
{
    if (!HubMode) {
        uint8_t status = 0xFF;
        // The older form sends no port number, only the value.
        return ReadStatus("F " + QByteArray::number(value), 500, status) && status == 0;
    }
    uint8_t reply[TextReplyLength] = {};
    return SendText("FREQ " + QByteArray::number(port) + ' ' + QByteArray::number(value), reply,
                    TextReplyLength, 500) &&
           BytesToText(reply, TextReplyLength).startsWith(QLatin1String("FREQ: Ok."));
}

bool tDevice::Connect(int port, const QString &command, QString &reply, int replyWord)
{
    // The answer area holds a length byte and at most 129 answer bytes.
    const bool wordValid = replyWord >= -1 && replyWord <= MaxAnswerLength;
    const QByteArray commandBytes = Latin(command);
    // The announced length counts encoded bytes, not characters.
    const QByteArray length = QByteArray::number(commandBytes.size());
    const uint32_t readTimeout = HubMode ? 600 : 1000;

    if (HubMode) {
        if (!wordValid)
            return false;
        uint8_t ack[TextReplyLength] = {};
        if (!SendText("CONNECT " + QByteArray::number(port) + ' ' + length + ' ' + commandBytes, ack,
                      TextReplyLength, 200))
            return false;
        reply = BytesToText(ack, TextReplyLength);
        if (TrimBlanks(reply) != QLatin1String("CONNECT: Ok."))
            return false;
        if (replyWord == 0)
            return true;
    } else {
        uint8_t status = 0xFF;
        const bool sent = wordValid && ReadStatus("C " + length + ' ' + commandBytes, 1000, status);
        if (!sent || status != 0) {
            reply = ErrorReply("CONNECT", sent, status);
            // True when a non-zero status did arrive; the error text is then in reply.
            return sent;
        }
        reply = PadTo39(QStringLiteral("CONNECT: Ok."));
    }

    // The answer: a length byte, then the bytes the reply word announces.
    uint8_t answer[1 + MaxAnswerLength] = {};
    if (replyWord > 0) {
        // A reply word n reads the length byte and n bytes at once. For example, n = 10 reads 11
        // bytes, and the length byte must not exceed 10.
        if (!SendRequest(nullptr, 0, answer, uint32_t(replyWord) + 1, readTimeout, true))
            return false;
        if (answer[0] > replyWord)
            return false;
        reply = BytesToText(answer + 1, answer[0]);
        return true;
    }
    // For -1 and 0, only the length byte is read first.
    if (!SendRequest(nullptr, 0, answer, 1, readTimeout, true))
        return false;
    const uint8_t answerLength = answer[0];
    if (answerLength > MaxAnswerLength)
        return false;
    if (replyWord == 0) {
        // Older form, no answer expected: the length byte is all the sensor sends.
        reply = BytesToText(answer + 1, answerLength);
        return true;
    }
    // For -1, the announced bytes are read by a second read into the area after the length byte. A
    // length of 0 reads nothing more.
    if (answerLength > 0 && !SendRequest(nullptr, 0, answer + 1, answerLength, readTimeout, true))
        return false;
    reply = BytesToText(answer + 1, answerLength);
    return true;
}

QString tDevice::Test()
{
    if (!HubMode)
        throw Exception(QStringLiteral("Тестирование не поддерживается данным устройством."));
    uint8_t reply[256] = {};
    if (!SendText("TEST", reply, sizeof reply, 1000))
        return QStringLiteral("Send \"TEST\" failed.");
    QString result;
    // TEST expects 256 bytes in which byte i equals i. Each mismatch adds a line, counting down
    // from 255, and an empty result means every byte matched.
    for (int i = 255; i >= 0; --i) {
        if (reply[i] != i)
            result += QStringLiteral("Ожидалось: %1 Получено: %2\r\n").arg(i).arg(reply[i]);
    }
    return result;
}

bool tDevice::Boot(int number, const QString &data, QString &reply)
{
    const QByteArray arguments = QByteArray::number(number) + ' ' + Latin(data);
    if (!HubMode) {
        uint8_t status = 0xFF;
        const bool sent = ReadStatus("B " + arguments, 1500, status);
        if (sent && status == 0) {
            reply = PadTo39(QStringLiteral("BOOT: Ok."));
            return true;
        }
        reply = ErrorReply("BOOT", sent, status);
        return false;
    }
    uint8_t answer[TextReplyLength] = {};
    if (!SendText("BOOT " + arguments, answer, TextReplyLength, 1500)) {
        reply = QStringLiteral("BOOT Failed.");
        return false;
    }
    reply = BytesToText(answer, TextReplyLength);
    return TrimBlanks(reply) == QLatin1String("BOOT: Ok.");
}

void tDevice::SetSerial(const QString &serial)
{
    QByteArray digits = Latin(serial);
    // Padded with leading zeros or cut to 8 bytes. For example, "123" becomes "00000123" and
    // "123456789" becomes "12345678". The one-byte reply is not checked.
    digits = digits.size() >= 8 ? digits.left(8) : QByteArray(8 - digits.size(), '0') + digits;
    uint8_t reply = 0;
    SendText("N " + digits, &reply, 1, 500);
}

bool tDevice::Request(const QString &text, uint32_t replyLength, QString &reply, uint32_t timeoutMs)
{
    // One zero byte more than replyLength. Only replyLength bytes are decoded.
    std::vector<uint8_t> buffer(size_t(replyLength) + 1, 0);
    bool ok = false;
    if (text.isEmpty()) {
        // Empty text sends nothing and only reads the reply.
        ok = SendRequest(nullptr, 0, buffer.data(), replyLength, timeoutMs, true);
    } else {
        ok = SendText(Latin(text), buffer.data(), replyLength, timeoutMs);
    }
    if (ok)
        reply = BytesToText(buffer.data(), replyLength);
    return ok;
}
