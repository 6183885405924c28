#pragma once
// Writes a text document as rich text (RTF) that word processors and RtfReader read
// back: a font table, a colour table, paragraphs with their alignment, runs with font,
// size, bold, italic, underline, strike-out and colour, and pictures as PNG. Text outside
// ASCII goes out as Unicode followed by its code page 1251 byte where that page holds it.
#include <QByteArray>

class QTextDocument;

QByteArray WriteRtf(const QTextDocument &document);
