#pragma once
// Answers the stateful sensor models give, shaped as the sensors shape them.
#include "emulator/SensorEmulator.h"

#include <QByteArray>

namespace emu
{

// A text answer in the 39-byte answer area.
ModelReply TextAnswer(const QByteArray &value);
// A one-character answer.
ModelReply LetterAnswer(const QByteArray &value);
// Whether a sensor reads the text of a set command as a number: blanks around it allowed,
// "." or "," as the decimal separator.
bool ReadsAsNumber(const QByteArray &text);
// UTF-8 text as sensors keep it, in the Windows Cyrillic code page: А-я at 0xC0-0xFF, ё 0xB8,
// Ё 0xA8, the degree sign 0xB0; other characters outside ASCII become '?'.
QByteArray SensorCodePage(const QByteArray &utf8);

} // namespace emu
