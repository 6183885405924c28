/*
 * Parses rich text byte by byte into a QTextCursor, with one RtfParser for each call. Run reads
 * braces, control words, control symbols and plain bytes, and sends each to the handler for the
 * current group's destination. Each group's state (character formatting, destination and Unicode
 * skip count) is pushed on '{' and restored on '}', so formatting changes end with their group.
 * Plain text gathers in a buffer and is flushed to the cursor with the current format before any
 * formatting, paragraph or group change. Font and colour tables are collected as they are read,
 * and a picture is decoded when its group closes.
 */
#include "platform/richtext/RtfReader.h"

#include "platform/TextCodec.h"
#include "platform/richtext/PackedDib.h"

#include <QColor>
#include <QCryptographicHash>
#include <QImage>
#include <QMap>
#include <QSet>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <vector>

namespace
{

enum class Destination { Text, Skip, FontTable, ColorTable, Picture };
enum class PictureKind { None, Dib, Png, Jpeg, Other };

// Character formatting of one group. A font of -1 means the document's default font from "\deff",
// and halfPoints 24 is 12 points.
struct CharState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int font = -1;
    int halfPoints = 24;
    int color = 0;
};

// Everything a group inherits from its parent and gives back at its closing brace.
struct GroupState {
    CharState chars;
    Destination destination = Destination::Text;
    int unicodeSkip = 1; // characters that stand in for each "\u"
};

// Groups whose content is not text of the document.
bool isSkippedDestination(const QByteArray &word)
{
    static const QSet<QByteArray> words = {
        "stylesheet",
        "info",
        "header",
        "headerl",
        "headerr",
        "headerf",
        "footer",
        "footerl",
        "footerr",
        "footerf",
        "footnote",
        "listtable",
        "listoverridetable",
        "revtbl",
        "rsidtbl",
        "generator",
        "xmlnstbl",
        "themedata",
        "colorschememapping",
        "latentstyles",
        "datastore",
        "fldinst",
        "filetbl",
        "pgdsctbl",
        "nonshppict",
        "objdata",
        "pntext",
        "pntxta",
        "pntxtb",
        "author",
        "operator",
        "title",
        "subject",
        "keywords",
        "comment",
        "doccomm",
        "template",
        "company",
        "category",
        "manager",
        "bkmkstart",
        "bkmkend",
        "private",
        "xe",
        "tc",
        "txe",
        "atnid",
        "atnauthor",
        "annotation",
        "mmathPr",
        "wgrffmtfilter",
        "passwordhash",
    };
    return words.contains(word);
}

// Writes through a borrowed cursor reference, so the cursor must outlive Run.
class RtfParser
{
public:
    RtfParser(const QByteArray &input, QTextCursor &cursor) : m_in(input), m_cursor(cursor) {}

    void Run()
    {
        // The whole parse is one edit block, so it undoes in a single step.
        m_cursor.beginEditBlock();
        while (m_pos < m_in.size()) {
            const char c = m_in[m_pos++];
            switch (c) {
            case '{':
                // Pending text first takes the format from before the group. The group then starts
                // with a copy of the current state and no leftover Unicode skip or '\*' mark.
                flushText();
                m_stack.push_back(m_state);
                m_skip = 0;
                m_ignorable = false;
                break;
            case '}':
                closeGroup();
                break;
            case '\\':
                readControl();
                break;
            // Raw line breaks are not text in rich text. Only "\par" and a backslash before a line
            // break make paragraphs.
            case '\r':
            case '\n':
                break;
            default:
                takeByte(uchar(c));
                break;
            }
            // m_done is set when the brace matching the stripped opening one closes, and
            // everything after it is ignored.
            if (m_done)
                break;
        }
        flushText();
        // The last paragraph gets its alignment here because no paragraph mark follows it. When
        // the input has no alignment word, the target block keeps its own.
        if (m_alignSet)
            applyAlignment();
        m_cursor.endEditBlock();
    }

    // The document ended in a paragraph mark: its empty last paragraph is no content.
    bool EndedWithParagraph() const { return m_endedWithParagraph; }

private:
    const QByteArray m_in;
    int m_pos = 0;
    QTextCursor &m_cursor;
    std::vector<GroupState> m_stack;
    GroupState m_state;
    bool m_done = false;
    // Set by '\*' and consumed by the very next control word.
    bool m_ignorable = false;
    int m_skip = 0; // stand-in characters still to drop after "\u"
    // The code page used when the document names none with "\ansicpg".
    int m_codePage = 1251;
    int m_defaultFont = 0;
    QString m_text;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    bool m_alignSet = false;
    bool m_endedWithParagraph = false;

    // Font number to family name, filled by endFontEntry.
    QMap<int, QString> m_fonts;
    int m_fontNumber = -1;
    QByteArray m_fontName;

    // Colour table in order. An entry with no colour words becomes an invalid QColor.
    QList<QColor> m_colors;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorGiven = false;

    PictureKind m_pictureKind = PictureKind::None;
    QByteArray m_pictureData; // hexadecimal digits, or raw bytes after "\bin"
    bool m_pictureBinary = false;
    int m_pictureWidthGoal = 0; // twips
    int m_pictureHeightGoal = 0;

    void closeGroup()
    {
        // The group's text is flushed while its format still holds.
        flushText();
        if (m_stack.empty()) {
            m_done = true; // the document's own group ended
            return;
        }
        const Destination leaving = m_state.destination;
        m_state = m_stack.back();
        m_stack.pop_back();
        m_skip = 0;
        // Nested groups inside a picture, such as skipped '\*' groups, return to the Picture
        // destination, so the picture is decoded only when its own group closes.
        if (leaving == Destination::Picture && m_state.destination != Destination::Picture)
            insertPicture();
        // An entry like "{\f0 Name;}" ends at its ';'. An entry without ';' ends here when its
        // group closes. After a ';' the number is already -1, so this second call adds nothing.
        if (leaving == Destination::FontTable && m_state.destination == Destination::FontTable)
            endFontEntry();
    }

    void readControl()
    {
        // A backslash at the very end of the input is dropped.
        if (m_pos >= m_in.size())
            return;
        const char c = m_in[m_pos];
        if (!isLetter(c)) {
            ++m_pos;
            controlSymbol(c);
            return;
        }
        const int start = m_pos;
        while (m_pos < m_in.size() && isLetter(m_in[m_pos]))
            ++m_pos;
        const QByteArray word = m_in.mid(start, m_pos - start);
        bool hasParameter = false;
        int parameter = 0;
        const int numberStart = m_pos;
        // A parameter is an optional '-' followed by digits: "\fs24" gives 24 and "\li-120" gives
        // -120. A lone '-' fails toInt, which leaves no parameter and a value of 0.
        if (m_pos < m_in.size() && (m_in[m_pos] == '-' || isDigit(m_in[m_pos]))) {
            ++m_pos;
            while (m_pos < m_in.size() && isDigit(m_in[m_pos]))
                ++m_pos;
            bool ok = false;
            parameter = m_in.mid(numberStart, m_pos - numberStart).toInt(&ok);
            hasParameter = ok;
        }
        if (m_pos < m_in.size() && m_in[m_pos] == ' ')
            ++m_pos; // the space that ends a control word belongs to it
        controlWord(word, hasParameter, parameter);
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool isDigit(char c) { return c >= '0' && c <= '9'; }

    void controlSymbol(char c)
    {
        switch (c) {
        case '\'': {
            // With fewer than two digits left, the symbol is dropped and the position stays where
            // it is.
            if (m_pos + 2 > m_in.size())
                return;
            bool ok = false;
            const int value = m_in.mid(m_pos, 2).toInt(&ok, 16);
            m_pos += 2;
            // escaped marks the byte so that an encoded ';' does not end a font or colour entry.
            if (ok)
                takeByte(uchar(value), true);
            return;
        }
        case '\\':
        case '{':
        case '}':
            // Escaped braces and backslashes are literal text, not group marks.
            takeByte(uchar(c), true);
            return;
        case '~':
            takeChar(QChar(0xA0));
            return;
        case '_':
            takeChar(QChar(0x2011));
            return;
        case '*':
            m_ignorable = true; // the next word names a group the reader may not know
            return;
        case '\r':
        case '\n':
            paragraph();
            return;
        default:
            return; // optional hyphen and the like: nothing to show
        }
    }

    void controlWord(const QByteArray &word, bool hasParameter, int parameter)
    {
        // A toggle word with no parameter or a nonzero one turns on: "\b" and "\b1" mean bold,
        // while "\b0" does not.
        const bool on = !hasParameter || parameter != 0;
        if (m_ignorable) {
            m_ignorable = false;
            // A picture in its shape group is the one to show; every other ignorable
            // group is left out.
            if (word != "shppict")
                m_state.destination = Destination::Skip;
            return;
        }
        // Inside a skipped group every word is ignored, and nested groups inherit Skip.
        if (m_state.destination == Destination::Skip)
            return;
        // "\bin" is handled before the destination checks, so its raw bytes are stepped over in
        // any group that is not skipped.
        if (word == "bin") {
            binary(hasParameter ? parameter : 0);
            return;
        }
        if (m_state.destination == Destination::Picture) {
            pictureWord(word, parameter);
            return;
        }
        if (word == "fonttbl") {
            m_state.destination = Destination::FontTable;
            return;
        }
        // Inside the font table only "\f" matters: it starts a new entry with that number.
        if (m_state.destination == Destination::FontTable) {
            if (word == "f") {
                m_fontNumber = parameter;
                m_fontName.clear();
            }
            return; // families, character sets and pitches don't change the shown text
        }
        if (word == "colortbl") {
            m_state.destination = Destination::ColorTable;
            return;
        }
        if (m_state.destination == Destination::ColorTable) {
            // Each component lasts until the ';' that ends the entry, and any component not given
            // stays 0.
            if (word == "red")
                m_red = parameter, m_colorGiven = true;
            else if (word == "green")
                m_green = parameter, m_colorGiven = true;
            else if (word == "blue")
                m_blue = parameter, m_colorGiven = true;
            return;
        }
        if (word == "pict") {
            // Text before the picture is written first. The kind stays Other until a kind word
            // names a decodable one.
            flushText();
            m_state.destination = Destination::Picture;
            m_pictureKind = PictureKind::Other;
            m_pictureData.clear();
            m_pictureBinary = false;
            m_pictureWidthGoal = m_pictureHeightGoal = 0;
            return;
        }
        // This check comes after the table and picture words so that those destinations win, and
        // the listed groups lose all their content.
        if (isSkippedDestination(word)) {
            m_state.destination = Destination::Skip;
            return;
        }
        textWord(word, hasParameter, parameter, on);
    }

    void textWord(const QByteArray &word, bool hasParameter, int parameter, bool on)
    {
        if (word == "ansicpg") {
            // Only 1252 changes decoding; any other number falls back to code page 1251.
            m_codePage = parameter;
        } else if (word == "deff") {
            m_defaultFont = parameter;
        } else if (word == "uc") {
            // A negative count is taken as zero.
            m_state.unicodeSkip = qMax(0, parameter);
        } else if (word == "u") {
            takeChar(QChar(ushort(parameter < 0 ? parameter + 65536 : parameter)));
            m_skip = m_state.unicodeSkip;
        } else if (word == "par" || word == "sect" || word == "page") {
            paragraph();
        } else if (word == "pard") {
            flushText();
            // The alignment reaches a block only at a paragraph mark or at the end of input.
            m_alignment = Qt::AlignLeft;
            m_alignSet = true;
        } else if (word == "ql" || word == "qr" || word == "qc" || word == "qj") {
            flushText();
            m_alignment = word == "ql"   ? Qt::AlignLeft
                          : word == "qr" ? Qt::AlignRight
                          : word == "qc" ? Qt::AlignHCenter
                                         : Qt::AlignJustify;
            m_alignSet = true;
        } else if (word == "plain") {
            // Resets to CharState's defaults: the default font, 12 points, no styles and colour 0.
            changeChars([&](CharState &s) { s = CharState{}; });
        } else if (word == "b") {
            changeChars([&](CharState &s) { s.bold = on; });
        } else if (word == "i") {
            changeChars([&](CharState &s) { s.italic = on; });
        } else if (word == "ul") {
            changeChars([&](CharState &s) { s.underline = on; });
        } else if (word == "ulnone") {
            changeChars([&](CharState &s) { s.underline = false; });
        } else if (word == "strike") {
            changeChars([&](CharState &s) { s.strike = on; });
        } else if (word == "f") {
            changeChars([&](CharState &s) { s.font = parameter; });
        } else if (word == "fs") {
            // A zero or missing size is ignored and the previous size stays.
            if (hasParameter && parameter > 0)
                changeChars([&](CharState &s) { s.halfPoints = parameter; });
        } else if (word == "cf") {
            // Index 0 and out-of-range indices give no colour in charFormat.
            changeChars([&](CharState &s) { s.color = parameter; });
        } else if (word == "line") {
            takeChar(QChar::LineSeparator);
        } else if (word == "tab") {
            takeChar(QLatin1Char('\t'));
        } else if (word == "emdash") {
            takeChar(QChar(0x2014));
        } else if (word == "endash") {
            takeChar(QChar(0x2013));
        } else if (word == "bullet") {
            takeChar(QChar(0x2022));
        } else if (word == "lquote") {
            takeChar(QChar(0x2018));
        } else if (word == "rquote") {
            takeChar(QChar(0x2019));
        } else if (word == "ldblquote") {
            takeChar(QChar(0x201C));
        } else if (word == "rdblquote") {
            takeChar(QChar(0x201D));
        }
        // Every other word changes nothing this reader shows.
    }

    void pictureWord(const QByteArray &word, int parameter)
    {
        // Only the last kind word counts. Metafiles and the other listed kinds reset the kind to
        // Other, which insertPicture leaves out.
        if (word == "dibitmap")
            m_pictureKind = PictureKind::Dib;
        else if (word == "pngblip")
            m_pictureKind = PictureKind::Png;
        else if (word == "jpegblip")
            m_pictureKind = PictureKind::Jpeg;
        else if (word == "wmetafile" || word == "emfblip" || word == "macpict" || word == "wbitmap")
            m_pictureKind = PictureKind::Other;
        else if (word == "picwgoal")
            m_pictureWidthGoal = parameter;
        else if (word == "pichgoal")
            m_pictureHeightGoal = parameter;
    }

    void binary(int count)
    {
        // The count is clamped to the bytes left, so a negative or oversized count cannot move
        // past the end.
        count = qBound(0, count, int(m_in.size() - m_pos));
        if (m_state.destination == Destination::Picture) {
            // Raw bytes replace any digits gathered so far, and m_pictureBinary stops takeByte
            // from adding more.
            m_pictureData = m_in.mid(m_pos, count);
            m_pictureBinary = true;
        }
        m_pos += count;
    }

    template <typename Change> void changeChars(Change change)
    {
        // Flushes first so that the text so far keeps the old format.
        flushText();
        change(m_state.chars);
    }

    void takeByte(uchar byte, bool escaped = false)
    {
        switch (m_state.destination) {
        case Destination::Skip:
            return;
        case Destination::Picture:
            // Spaces, line breaks and other non-hex bytes inside a picture are dropped.
            if (!m_pictureBinary && isxdigit(byte))
                m_pictureData.append(char(byte));
            return;
        case Destination::FontTable:
            if (byte == ';' && !escaped)
                endFontEntry();
            else
                m_fontName.append(char(byte));
            return;
        case Destination::ColorTable:
            if (byte == ';' && !escaped) {
                m_colors.append(m_colorGiven ? QColor(m_red, m_green, m_blue) : QColor());
                m_red = m_green = m_blue = 0;
                m_colorGiven = false;
            }
            return;
        case Destination::Text:
            break;
        }
        if (m_skip > 0) {
            --m_skip;
            return;
        }
        // Each byte is decoded on its own, which fits single-byte code pages.
        m_text.append(decode(QByteArray(1, char(byte))));
    }

    void takeChar(QChar c)
    {
        if (m_state.destination != Destination::Text)
            return;
        m_text.append(c);
    }

    QString decode(const QByteArray &bytes) const
    {
        // Code page 1252 is read as Latin-1, and every other code page goes through FromCp1251.
        return m_codePage == 1252 ? QString::fromLatin1(bytes) : FromCp1251(bytes);
    }

    void endFontEntry()
    {
        // Entries with no number or a blank name are dropped. The name is decoded in the
        // document's code page.
        if (m_fontNumber >= 0 && !m_fontName.trimmed().isEmpty())
            m_fonts[m_fontNumber] = decode(m_fontName.trimmed());
        m_fontNumber = -1;
        m_fontName.clear();
    }

    QTextCharFormat charFormat() const
    {
        const CharState &s = m_state.chars;
        QTextCharFormat format;
        format.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
        format.setFontItalic(s.italic);
        format.setFontUnderline(s.underline);
        format.setFontStrikeOut(s.strike);
        // "\fs" counts half points: 24 gives 12 points and 21 gives 10.5.
        format.setFontPointSize(s.halfPoints / 2.0);
        // A font missing from the table leaves the family unset, so the document's font applies.
        const int font = s.font >= 0 ? s.font : m_defaultFont;
        if (m_fonts.contains(font))
            format.setFontFamilies({m_fonts.value(font)});
        // Index 0 is never applied, and invalid entries from empty table slots are skipped too.
        if (s.color > 0 && s.color < m_colors.size() && m_colors[s.color].isValid())
            format.setForeground(m_colors[s.color]);
        return format;
    }

    void flushText()
    {
        if (m_text.isEmpty())
            return;
        m_cursor.insertText(m_text, charFormat());
        m_text.clear();
        // Real text after a paragraph mark means the document no longer ends with an empty
        // paragraph.
        m_endedWithParagraph = false;
    }

    void applyAlignment()
    {
        QTextBlockFormat block = m_cursor.blockFormat();
        block.setAlignment(m_alignment);
        m_cursor.setBlockFormat(block);
    }

    void paragraph()
    {
        if (m_state.destination != Destination::Text)
            return;
        flushText();
        // The paragraph that is ending takes the current alignment before the new one starts with
        // a default block format.
        applyAlignment();
        // The new block gets the current character format, so an empty paragraph keeps its size
        // and font.
        m_cursor.insertBlock(QTextBlockFormat(), charFormat());
        m_endedWithParagraph = true;
    }

    void insertPicture()
    {
        // Binary data is used as it stands; otherwise the gathered digits are decoded to bytes.
        QByteArray data = m_pictureBinary ? m_pictureData : QByteArray::fromHex(m_pictureData);
        QImage image;
        if (m_pictureKind == PictureKind::Dib)
            image = ImageFromPackedDib(data);
        else if (m_pictureKind == PictureKind::Png)
            image.loadFromData(data, "PNG");
        else if (m_pictureKind == PictureKind::Jpeg)
            image.loadFromData(data, "JPEG");
        // Kind and data are reset here whether or not the picture decodes.
        m_pictureKind = PictureKind::None;
        m_pictureData.clear();
        if (image.isNull())
            return; // pictures of other kinds, or broken ones, are left out
        // The name comes from a SHA-1 of the bytes, so the same picture inserted twice shares one
        // resource.
        const QString name =
            QStringLiteral("rtf-picture-") +
            QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
        m_cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat format;
        format.setName(name);
        // Goal sizes are in twips, fifteen to a pixel at 96 dots per inch.
        format.setWidth(m_pictureWidthGoal > 0 ? m_pictureWidthGoal / 15.0 : image.width());
        format.setHeight(m_pictureHeightGoal > 0 ? m_pictureHeightGoal / 15.0 : image.height());
        m_cursor.insertImage(format);
        m_endedWithParagraph = false;
    }
};

bool isRtf(const QByteArray &rtf)
{
    // Whitespace is allowed before "{\rtf".
    return rtf.trimmed().startsWith("{\\rtf");
}

} // namespace

bool ReadRtf(const QByteArray &rtf, QTextDocument &document)
{
    if (!isRtf(rtf))
        return false;
    document.clear();
    QTextCursor cursor(&document);
    // The outer '{' is stripped so that the document's closing brace finds an empty stack and
    // stops Run.
    RtfParser parser(rtf.trimmed().mid(1), cursor);
    parser.Run();
    // Needing more than one block keeps a document that is a single empty paragraph.
    if (parser.EndedWithParagraph() && document.blockCount() > 1) {
        // The mark that ended the last paragraph leaves an empty one behind it.
        QTextCursor last(&document);
        last.movePosition(QTextCursor::End);
        // Deleting the character before the end removes the last block separator, and with it the
        // empty last paragraph.
        last.deletePreviousChar();
    }
    return true;
}

bool InsertRtf(const QByteArray &rtf, QTextCursor &cursor)
{
    if (!isRtf(rtf))
        return false;
    cursor.removeSelectedText();
    RtfParser parser(rtf.trimmed().mid(1), cursor);
    // Unlike ReadRtf, a closing paragraph mark here stays as a new block.
    parser.Run();
    return true;
}
