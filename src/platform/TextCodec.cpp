/*
 * Converts between code page 1251 bytes and text through one table of the upper 128 byte values,
 * while the lower half passes through unchanged. Reading a file goes through ReadSmallFile with
 * the text limit and then FromCp1251. SplitLines works on any text and has nothing to do with the
 * code page.
 */
#include "platform/TextCodec.h"

#include "platform/SmallFile.h"

#include <QFile>
#include <array>

namespace
{

// Upper half of code page 1251. The one byte the code page leaves unassigned (0x98) maps
// to the C1 control U+0098, so that every byte value has a character and back.
constexpr std::array<char16_t, 128> kUpperHalf = {
    0x0402, 0x0403, 0x201A, 0x0453, 0x201E, 0x2026, 0x2020, 0x2021, // 80
    0x20AC, 0x2030, 0x0409, 0x2039, 0x040A, 0x040C, 0x040B, 0x040F, // 88
    0x0452, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 90
    0x0098, 0x2122, 0x0459, 0x203A, 0x045A, 0x045C, 0x045B, 0x045F, // 98
    0x00A0, 0x040E, 0x045E, 0x0408, 0x00A4, 0x0490, 0x00A6, 0x00A7, // A0
    0x0401, 0x00A9, 0x0404, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x0407, // A8
    0x00B0, 0x00B1, 0x0406, 0x0456, 0x0491, 0x00B5, 0x00B6, 0x00B7, // B0
    0x0451, 0x2116, 0x0454, 0x00BB, 0x0458, 0x0405, 0x0455, 0x0457, // B8
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, // C0
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F, // C8
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, // D0
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, // D8
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437, // E0
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, // E8
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447, // F0
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F, // F8
};

// Maps one UTF-16 unit back to its byte. Units below 0x80 pass as they are, and the block
// 0x0410..0x044F is mapped by arithmetic (0x0411 gives 0xC1, matching rows C0 to F8 of the table).
// Anything else is found by a linear search of the table, and a unit that is absent gives '?'.
char toByte(char16_t c)
{
    if (c < 0x80)
        return char(c);
    if (c >= 0x0410 && c <= 0x044F)
        return char(0xC0 + (c - 0x0410));
    for (std::size_t i = 0; i < kUpperHalf.size(); ++i) {
        if (kUpperHalf[i] == c)
            return char(0x80 + i);
    }
    return '?';
}

} // namespace

QString FromCp1251(const QByteArray &bytes)
{
    // One character per byte, so the text's length equals the byte count and it is filled in
    // place.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = QChar(b < 0x80 ? char16_t(b) : kUpperHalf[b - 0x80]);
    }
    return text;
}

QByteArray ToCp1251(const QString &text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    const QChar *in = text.constData();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane is one '?', not one per surrogate half.
        if (in[i].isHighSurrogate() && i + 1 < text.size() && in[i + 1].isLowSurrogate())
            ++i;
        // After a pair, in[i] is the low half, which the table lacks, so toByte gives the single
        // '?'; a lone half also gives '?'.
        bytes.append(toByte(in[i].unicode()));
    }
    return bytes;
}

bool ReadCp1251File(const QString &fileName, QString &text, QString *error)
{
    QByteArray bytes;
    QString reason;
    if (!ReadSmallFile(fileName, SmallFileLimit::Text, bytes, &reason)) {
        if (error)
            *error = reason;
        return false;
    }
    text = FromCp1251(bytes);
    return true;
}

QStringList SplitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    // Example: "a\r\nb\n\nc" gives "a", "b", "", "c". A trailing line end adds no empty line, so
    // "a\n" gives just "a", while "\n" alone gives one empty line.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == u'\r' || text[i] == u'\n') {
            lines.append(text.mid(start, i - start));
            if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}
