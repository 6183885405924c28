/*
 * Tests the rich text path in several ways: a packed bitmap is built from an image and read back,
 * a document is written to RTF and read into another, a file from another writer is read, and
 * escapes and skipped groups are checked. Further tests insert a picture at a cursor and check the
 * written bytes with an external converter. The helpers look up formats by plain-text position and
 * gather image resources in text order, so each check uses the document's own view rather than the
 * RTF bytes.
 */
#include "platform/richtext/PackedDib.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

namespace
{

// The character format at a position of the document's plain text.
QTextCharFormat formatAt(const QTextDocument &document, int position)
{
    // QTextCursor needs a non-const document, but this cursor only reads.
    QTextCursor cursor(const_cast<QTextDocument *>(&document));
    cursor.setPosition(position);
    // charFormat() gives the format of the character just before the cursor's position, so
    // selecting up to position + 1 reads the character at position.
    cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
    return cursor.charFormat();
}

int positionOf(const QTextDocument &document, const QString &text)
{
    return document.toPlainText().indexOf(text);
}

// The images of the document, in text order.
QList<QImage> imagesOf(const QTextDocument &document)
{
    QList<QImage> images;
    // This walks every fragment of every block, and the name of each image fragment is the URL the
    // document stores its picture under.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        for (auto it = block.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QString name = it.fragment().charFormat().toImageFormat().name();
                // A name with no resource gives a null QImage that is still appended, so a lost
                // picture fails the later size checks instead of vanishing.
                images.append(document.resource(QTextDocument::ImageResource, QUrl(name)).value<QImage>());
            }
    return images;
}

QImage filled(int width, int height, QColor color)
{
    // RGB888 has no alpha channel, so colours can compare exactly after the trip through three
    // colour bytes per pixel.
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(color);
    return image;
}

} // namespace

TEST(PackedDib, OnePixelPictureIsHeaderAndOnePaddedRow)
{
    const QByteArray dib = PackedDibFromImage(filled(1, 1, QColor(10, 20, 30)));
    // The 44 bytes are a 40-byte header plus one row, whose 3 colour bytes are padded to a 4-byte
    // boundary.
    ASSERT_EQ(dib.size(), 44);
    EXPECT_EQ(dib.mid(40), QByteArray("\x1e\x14\x0a\x00", 4)); // blue, green, red, padding
    const QByteArray rtf = DibPictureRtf(filled(1, 1, Qt::white));
    const QByteArray prefix = "{\\rtf1 {\\pict\\dibitmap ";
    ASSERT_TRUE(rtf.startsWith(prefix));
    ASSERT_TRUE(rtf.endsWith(" }}"));
    // The hex digits lie between the prefix and the closing " }}", whose 3 characters are cut off.
    const QByteArray digits = rtf.mid(prefix.size(), rtf.size() - prefix.size() - 3);
    // There are two hex digits for each of the 44 bitmap bytes of a 1x1 picture.
    EXPECT_EQ(digits.size(), 88);
    // Any hex letters must be upper case.
    EXPECT_EQ(digits, digits.toUpper());
}

TEST(PackedDib, ImagesRoundTripAndBrokenBytesGiveNoImage)
{
    // Widths 3 and 5 give rows of 9 and 15 bytes, padded to 12 and 16, so reading must skip the
    // padding; the heights 2 and 7 check row order.
    for (const QSize size : {QSize(1, 1), QSize(3, 2), QSize(5, 7)}) {
        QImage image(size, QImage::Format_RGB888);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                image.setPixelColor(x, y, QColor(x * 40, y * 30, 200));
        const QImage back = ImageFromPackedDib(PackedDibFromImage(image));
        ASSERT_EQ(back.size(), size);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                EXPECT_EQ(back.pixelColor(x, y), image.pixelColor(x, y)) << x << "," << y;
    }
    // Empty input and 8 bytes, shorter than any header, must give a null image.
    EXPECT_TRUE(ImageFromPackedDib(QByteArray()).isNull());
    EXPECT_TRUE(ImageFromPackedDib(QByteArray(8, '\0')).isNull());
    QByteArray hugeHeader = PackedDibFromImage(filled(2, 2, Qt::red));
    // The header size is little-endian, so the second byte turns 40 into 0x7f28 = 32552, far past
    // the 56 bytes of a 2x2 bitmap.
    hugeHeader[1] = char(0x7f); // header size beyond the bytes
    EXPECT_TRUE(ImageFromPackedDib(hugeHeader).isNull());
}

TEST(Rtf, DocumentRoundTripsFormatsTextAndPictures)
{
    // Each case sets a format on the middle paragraph's characters or block, and then checks it on
    // the document read back.
    struct Case {
        const char *name;
        QString text;
        std::function<void(QTextCharFormat &, QTextBlockFormat &)> set;
        std::function<bool(const QTextCharFormat &, const QTextBlockFormat &)> check;
    };
    const Case cases[] = {
        {"bold", QStringLiteral("Жирный"), [](auto &c, auto &) { c.setFontWeight(QFont::Bold); },
         [](auto &c, auto &) { return c.fontWeight() == QFont::Bold; }},
        {"italic", QStringLiteral("italic"), [](auto &c, auto &) { c.setFontItalic(true); },
         [](auto &c, auto &) { return c.fontItalic(); }},
        {"underline", QStringLiteral("under"), [](auto &c, auto &) { c.setFontUnderline(true); },
         [](auto &c, auto &) { return c.fontUnderline(); }},
        {"strike", QStringLiteral("strike"), [](auto &c, auto &) { c.setFontStrikeOut(true); },
         [](auto &c, auto &) { return c.fontStrikeOut(); }},
        {"font and size", QStringLiteral("mono"),
         [](auto &c, auto &) {
             c.setFontFamilies({QStringLiteral("Courier New")});
             c.setFontPointSize(14);
         },
         [](auto &c, auto &) {
             return c.fontFamilies().toStringList().value(0) == QLatin1String("Courier New") &&
                    c.fontPointSize() == 14;
         }},
        {"colour", QStringLiteral("red"), [](auto &c, auto &) { c.setForeground(QColor(200, 10, 20)); },
         [](auto &c, auto &) { return c.foreground().color() == QColor(200, 10, 20); }},
        {"centre", QStringLiteral("centre"), [](auto &, auto &b) { b.setAlignment(Qt::AlignHCenter); },
         [](auto &, auto &b) { return bool(b.alignment() & Qt::AlignHCenter); }},
        {"right", QStringLiteral("right"), [](auto &, auto &b) { b.setAlignment(Qt::AlignRight); },
         [](auto &, auto &b) { return bool(b.alignment() & Qt::AlignRight); }},
        {"justify", QStringLiteral("justify"), [](auto &, auto &b) { b.setAlignment(Qt::AlignJustify); },
         [](auto &, auto &b) { return bool(b.alignment() & Qt::AlignJustify); }},
        {"specials and other scripts", QStringLiteral("a\\b{c}\td Ωλ€ ё"), [](auto &, auto &) {},
         [](auto &, auto &) { return true; }},
    };
    // Each document gets three paragraphs, with the formatted text between a plain "before" and
    // "after", so a format that is lost or spreads to its neighbours shows.
    for (const Case &c : cases) {
        QTextDocument document;
        QTextCursor cursor(&document);
        cursor.insertText(QStringLiteral("before"));
        cursor.insertBlock();
        QTextCharFormat chars;
        QTextBlockFormat block;
        c.set(chars, block);
        cursor.setBlockFormat(block);
        cursor.insertText(c.text, chars);
        // Empty formats here keep "after" from taking over the middle paragraph's block and
        // character formats.
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        cursor.insertText(QStringLiteral("after"));

        QTextDocument back;
        ASSERT_TRUE(ReadRtf(WriteRtf(document), back)) << c.name;
        EXPECT_EQ(back.toPlainText(), document.toPlainText()) << c.name;
        // Exactly three blocks must come back, so writing neither adds nor merges paragraphs.
        ASSERT_EQ(back.blockCount(), 3) << c.name;
        const QTextBlock middle = back.findBlockByNumber(1);
        EXPECT_TRUE(c.check(formatAt(back, middle.position()), middle.blockFormat())) << c.name;
        // The first paragraph must not turn bold, which catches formatting written for the whole
        // document.
        EXPECT_FALSE(formatAt(back, 0).fontWeight() == QFont::Bold) << c.name;
    }

    QTextDocument document;
    QTextCursor cursor(&document);
    // The picture is stored as a resource named "p", and the image format only refers to it by
    // that name.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p")), filled(4, 3, Qt::green));
    QTextImageFormat picture;
    picture.setName(QStringLiteral("p"));
    cursor.insertText(QStringLiteral("x"));
    cursor.insertImage(picture);
    QTextDocument back;
    ASSERT_TRUE(ReadRtf(WriteRtf(document), back));
    const QList<QImage> images = imagesOf(back);
    ASSERT_EQ(images.size(), 1);
    // The size and a pixel colour must survive, so real pixel data was written and not only a
    // placeholder.
    EXPECT_EQ(images[0].size(), QSize(4, 3));
    EXPECT_EQ(images[0].pixelColor(2, 1), QColor(Qt::green));
}

// The fixture was written by AbiWord 3 ("abiword --to=rtf") from a small HTML page.
TEST(Rtf, ReadsTemplateOfAnotherWriter)
{
    QFile file(QStringLiteral(VELTRIN_TEST_DATA_DIR "/data/report-template-abiword.rtf"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QTextDocument document;
    ASSERT_TRUE(ReadRtf(file.readAll(), document));
    // The 28 characters reach into the second paragraph, so the first paragraph break must read as
    // a newline.
    EXPECT_EQ(document.toPlainText().left(28), QStringLiteral("Жирный and курсив text\nCente"));
    EXPECT_EQ(formatAt(document, positionOf(document, QStringLiteral("Жирный"))).fontWeight(), QFont::Bold);
    // The space after the bold word must end the bold run.
    EXPECT_NE(formatAt(document, positionOf(document, QStringLiteral(" and"))).fontWeight(), QFont::Bold);
    EXPECT_TRUE(formatAt(document, positionOf(document, QStringLiteral("курсив"))).fontItalic());
    const QTextCharFormat mono = formatAt(document, positionOf(document, QStringLiteral("Centered")));
    EXPECT_EQ(mono.fontFamilies().toStringList().value(0), QStringLiteral("Courier New"));
    EXPECT_EQ(mono.fontPointSize(), 12);
    // Block 1 is the centred paragraph and block 2 the right-aligned one.
    EXPECT_TRUE(document.findBlockByNumber(1).blockFormat().alignment() & Qt::AlignHCenter);
    EXPECT_TRUE(document.findBlockByNumber(2).blockFormat().alignment() & Qt::AlignRight);
    // The %DATE% token must come through as plain text, percent signs included.
    EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("%DATE%")));
    const QList<QImage> images = imagesOf(document);
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0].size(), QSize(4, 3));
    EXPECT_EQ(images[0].pixelColor(0, 0), QColor(Qt::red));
}

TEST(Rtf, ReaderTakesEscapesAndSkipsWhatItDoesNotShow)
{
    const struct {
        const char *rtf;
        const char *text; // UTF-8
    } cases[] = {
        {"{\\rtf1\\ansi\\ansicpg1251 \\'e0\\'c1 ok}", "аБ ok"},
        {"{\\rtf1 \\u1071?x}", "Яx"},
        {"{\\rtf1 \\uc2\\u1071 xyz}", "Яz"},
        {"{\\rtf1 \\u-3913?}", "\xef\x82\xb7"}, // negative values count from 65536
        {"{\\rtf1 a{\\*\\custom hidden}b\\unknownword c}", "abc"},
        {"{\\rtf1 {\\info{\\title T}}{\\stylesheet{\\s0 Normal;}}text}", "text"},
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK x}{\\fldrslt shown}}}", "shown"},
        {"{\\rtf1 one\\par two\\line three\\tab four}",
         "one\ntwo\nthree\tfour"}, // plain text shows a line break as a new line
        {"{\\rtf1 \\{\\}\\\\}", "{}\\"},
        {"{\\rtf1 cut {\\b here", "cut here"},
        {"{\\rtf1 {\\pict\\pngblip 00ff}after}", "after"}, // a broken picture is left out
    };
    for (const auto &c : cases) {
        QTextDocument document;
        ASSERT_TRUE(ReadRtf(QByteArray(c.rtf), document)) << c.rtf;
        EXPECT_EQ(document.toPlainText(), QString::fromUtf8(c.text)) << c.rtf;
    }
    QTextDocument document;
    document.setPlainText(QStringLiteral("kept"));
    // Input that is not RTF is refused, and the target document stays as it was.
    EXPECT_FALSE(ReadRtf("plain text", document));
    EXPECT_EQ(document.toPlainText(), QStringLiteral("kept"));
}

TEST(Rtf, PictureInsertReplacesSelection)
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("abc XYZ def"));
    QTextCursor cursor(&document);
    cursor.setPosition(4);
    // This selects "XYZ", positions 4 to 7, so the insertion must replace it.
    cursor.setPosition(7, QTextCursor::KeepAnchor);
    ASSERT_TRUE(InsertRtf(DibPictureRtf(filled(2, 2, Qt::blue)), cursor));
    EXPECT_EQ(document.toPlainText(),
              QStringLiteral("abc ") + QChar::ObjectReplacementCharacter + QStringLiteral(" def"));
    const QList<QImage> images = imagesOf(document);
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images[0].pixelColor(1, 1), QColor(Qt::blue));
}

TEST(Rtf, AnotherReaderShowsOurText)
{
    const QString unrtf = QStandardPaths::findExecutable(QStringLiteral("unrtf"));
    // The test is skipped, not failed, when the converter is missing.
    if (unrtf.isEmpty())
        GTEST_SKIP() << "unrtf is not installed";
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    // Non-ASCII text and braces must be written so that a different reader decodes them back to
    // the same characters.
    cursor.insertText(QStringLiteral("Отчет по работе"), bold);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("Ученик: Иванов {1}"));
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("report.rtf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(WriteRtf(document));
    file.close();
    QProcess process;
    process.start(unrtf, {QStringLiteral("--html"), file.fileName()});
    ASSERT_TRUE(process.waitForFinished(30000));
    // The HTML form writes characters outside ASCII as numeric references.
    QString text = QString::fromUtf8(process.readAllStandardOutput());
    static const QRegularExpression reference(QStringLiteral("&#(\\d+);"));
    // Each pass replaces the first decimal reference with the character of that code and searches
    // again from the start, until none is left.
    for (auto match = reference.match(text); match.hasMatch(); match = reference.match(text))
        text.replace(match.capturedStart(), match.capturedLength(), QChar(match.captured(1).toInt()));
    EXPECT_TRUE(text.contains(QStringLiteral("Отчет по работе"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Ученик: Иванов {1}"))) << text.toStdString();
}
