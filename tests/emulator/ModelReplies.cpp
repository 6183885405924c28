/*
 * Shapes the replies of stateful sensor models: text and letters go through the emulator's
 * connect-answer framing, and the text of a set command is checked for being a number the way a
 * sensor reads it.
 */
#include "emulator/ModelReplies.h"

#include <QString>

namespace emu
{

ModelReply TextAnswer(const QByteArray &value)
{
    constexpr int textArea = 39;
    return {false, SensorEmulator::ConnectAnswer(value.left(textArea), textArea)};
}

ModelReply LetterAnswer(const QByteArray &value)
{
    return {false, SensorEmulator::ConnectAnswer(value.left(1), 1)};
}

bool ReadsAsNumber(const QByteArray &text)
{
    bool ok = false;
    // Works on a copy, so the caller's text keeps its comma; the replace comes before the trim, so
    // " 1,5 " reads as 1.5.
    QByteArray(text).replace(',', '.').trimmed().toDouble(&ok);
    return ok;
}

QByteArray SensorCodePage(const QByteArray &utf8)
{
    QByteArray out;
    for (const QChar ch : QString::fromUtf8(utf8)) {
        const char16_t u = ch.unicode();
        if (u < 0x80)
            out += char(u);
        else if (u >= 0x410 && u <= 0x44F)
            out += char(0xC0 + (u - 0x410));
        else if (u == 0x451)
            out += char(0xB8);
        else if (u == 0x401)
            out += char(0xA8);
        else if (u == 0xB0)
            out += char(0xB0);
        else
            out += '?';
    }
    return out;
}

} // namespace emu
