/*
 * Tests the Windows-1251 converters. Each byte must map to its own character and back, and every
 * assigned byte must agree with Qt's codec. Characters outside the code page become '?', and a
 * file must be read byte for byte.
 */
#include "platform/TextCodec.h"

#include <QFile>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

QByteArray allBytes()
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes.append(char(b));
    return bytes;
}

} // namespace

TEST(TextCodec, EveryByteRoundTripsAndMapsToItsOwnCharacter)
{
    const QByteArray bytes = allBytes();
    const QString text = FromCp1251(bytes);
    // Each byte gives exactly one character, with none dropped or merged.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(ToCp1251(text), bytes);
    // Bijective: no two bytes share a character.
    QSet<QChar> seen(text.begin(), text.end());
    EXPECT_EQ(seen.size(), 256);
}

TEST(TextCodec, AgreesWithTheSystemCodecOnEveryAssignedByte)
{
    QStringDecoder decoder("windows-1251");
    // Qt's codec only serves as a reference, so the test is skipped where it is absent.
    if (!decoder.isValid())
        GTEST_SKIP() << "no windows-1251 codec in this Qt build";
    for (int b = 0; b < 256; ++b) {
        if (b == 0x98)
            continue; // unassigned in the code page
        const QByteArray one(1, char(b));
        // A fresh decoder for each byte means no state left by earlier bytes affects the
        // comparison.
        QStringDecoder fresh("windows-1251");
        EXPECT_EQ(FromCp1251(one), QString(fresh(one))) << "byte " << b;
    }
}

TEST(TextCodec, KnownCharactersAndUnmappable)
{
    EXPECT_EQ(ToCp1251(QStringLiteral("Ошибка")), QByteArray("\xCE\xF8\xE8\xE1\xEA\xE0"));
    EXPECT_EQ(ToCp1251(QStringLiteral("Ёё№€")), QByteArray("\xA8\xB8\xB9\x88"));
    // A character outside the code page becomes '?'.
    EXPECT_EQ(ToCp1251(QStringLiteral("a\u4E2Db")), QByteArray("a?b"));
    // The emoji takes two UTF-16 units, and together they must give only one '?'.
    EXPECT_EQ(ToCp1251(QString::fromUtf8("x\xF0\x9F\x98\x80y")), QByteArray("x?y")); // one '?' per character
}

TEST(TextCodec, FileIsReadByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("all.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(allBytes());
    file.close();
    QString text;
    ASSERT_TRUE(ReadCp1251File(path, text));
    // All 256 bytes come back unchanged, zero and line endings included, so reading does no
    // newline translation.
    EXPECT_EQ(ToCp1251(text), allBytes());
    // A missing file gives false.
    EXPECT_FALSE(ReadCp1251File(dir.filePath(QStringLiteral("missing.txt")), text));
}
