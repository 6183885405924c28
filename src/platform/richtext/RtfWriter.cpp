#include "platform/richtext/RtfWriter.h"

#include "platform/TextCodec.h"

#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QUrl>
#include <cmath>

namespace
{

QString familyOf(const QTextCharFormat &format, const QTextDocument &document)
{
    // A format with no family, or an empty first family, takes the default font's family, so every
    // fragment has an entry in the font table.
    const QStringList families = format.fontFamilies().toStringList();
    if (!families.isEmpty() && !families.first().isEmpty())
        return families.first();
    return document.defaultFont().family();
}

QByteArray number(qint64 value)
{
    return QByteArray::number(value);
}

// Text with the rich-text specials escaped and non-ASCII characters encoded.
QByteArray escaped(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // Backslashes and braces get a backslash in front so they stay text.
        if (u == '\\' || u == '{' || u == '}') {
            out.append('\\').append(char(u));
        } else if (u == '\t') {
            out.append("\\tab ");
        } else if (u == QChar::LineSeparator || u == '\n') {
            out.append("\\line ");
        } else if (u == 0xA0) {
            out.append("\\~");
        } else if (u >= 0x20 && u < 0x80) {
            out.append(char(u));
        } else if (u < 0x20) {
            continue; // other control characters have no place in the text
        } else {
            // Unicode for the readers that know it, then the code-page byte (or '?') for
            // those that don't; "\uc1" says one character stands in.
            out.append("\\u").append(number(qint16(u)));
            const QByteArray byte = ToCp1251(QString(c));
            // The byte is written only when it decodes back to the same character; otherwise
            // readers get '?'.
            if (byte.size() == 1 && FromCp1251(byte) == QString(c))
                out.append("\\'").append(byte.toHex());
            else
                out.append('?');
        }
    }
    return out;
}

QImage imageOf(const QTextDocument &document, const QTextImageFormat &format)
{
    // The picture is looked up by the format's name. A QImage resource is tried before a QPixmap
    // one, and when neither works the result is a null image, which leaves the picture out.
    const QVariant resource = document.resource(QTextDocument::ImageResource, QUrl(format.name()));
    if (resource.canConvert<QImage>()) {
        QImage image = resource.value<QImage>();
        if (!image.isNull())
            return image;
    }
    if (resource.canConvert<QPixmap>())
        return resource.value<QPixmap>().toImage();
    return {};
}

QByteArray picture(const QTextDocument &document, const QTextImageFormat &format)
{
    const QImage image = imageOf(document, format);
    if (image.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // Format sizes are in pixels, and a zero or unset size falls back to the image's own size.
    const double width = format.width() > 0 ? format.width() : image.width();
    const double height = format.height() > 0 ? format.height() : image.height();
    // Goal sizes are in twips, fifteen to a pixel: a 100-pixel width gives 1500, which the reader
    // divides back by 15.
    QByteArray out = "{\\pict\\pngblip\\picw" + number(image.width()) + "\\pich" + number(image.height()) +
                     "\\picwgoal" + number(std::lround(width * 15)) + "\\pichgoal" +
                     number(std::lround(height * 15)) + "\n";
    const QByteArray hex = png.toHex();
    // The digits go in lines of 128, and the reader ignores the line breaks.
    for (int i = 0; i < hex.size(); i += 128)
        out.append(hex.mid(i, 128)).append('\n');
    out.append('}');
    return out;
}

QByteArray alignmentWord(Qt::Alignment alignment)
{
    // Centre is tested first, so any mix that includes centre writes "\qc".
    if (alignment & Qt::AlignHCenter)
        return "\\qc";
    if (alignment & Qt::AlignJustify)
        return "\\qj";
    if (alignment & Qt::AlignRight)
        return "\\qr";
    return "\\ql";
}

} // namespace

QByteArray WriteRtf(const QTextDocument &document)
{
    QStringList fonts{document.defaultFont().family()};
    QList<QColor> colors;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            const QString family = familyOf(format, document);
            if (!fonts.contains(family))
                fonts.append(family);
            // Only fragments that set a foreground get a colour entry; the others keep the
            // reader's default colour.
            if (format.hasProperty(QTextFormat::ForegroundBrush)) {
                const QColor color = format.foreground().color();
                if (!colors.contains(color))
                    colors.append(color);
            }
        }
    }

    QByteArray out = "{\\rtf1\\ansi\\ansicpg1251\\deff0\\uc1\n{\\fonttbl";
    for (int i = 0; i < fonts.size(); ++i)
        out.append("{\\f" + number(i) + "\\fnil\\fcharset204 " + escaped(fonts[i]) + ";}");
    // The leading ';' is the empty auto entry, so list index i is written as "\cf" i+1.
    out.append("}\n{\\colortbl ;");
    for (const QColor &color : colors)
        out.append("\\red" + number(color.red()) + "\\green" + number(color.green()) + "\\blue" +
                   number(color.blue()) + ";");
    out.append("}\n");

    // A default font sized in pixels has no point size, and 10 points is used instead.
    const double defaultSize =
        document.defaultFont().pointSizeF() > 0 ? document.defaultFont().pointSizeF() : 10.0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // Paragraph marks go only between blocks, so the output never ends with an empty
        // paragraph.
        if (block != document.begin())
            out.append("\\par\n");
        // Every block starts with "\pard", so one block's alignment never carries into the next.
        out.append("\\pard" + alignmentWord(block.blockFormat().alignment()) + " ");
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (format.isImageFormat()) {
                // Each character of an image fragment is one image with the same format, so the
                // picture is written fragment.length() times.
                for (int i = 0; i < fragment.length(); ++i)
                    out.append(picture(document, format.toImageFormat()));
                continue;
            }
            const double size = format.fontPointSize() > 0 ? format.fontPointSize() : defaultSize;
            // Each run is its own group, so its formatting ends with it. Sizes are in half points:
            // 10.5 points gives "\fs21".
            QByteArray run = "{\\f" + number(fonts.indexOf(familyOf(format, document))) + "\\fs" +
                             number(std::lround(size * 2));
            // Any weight from bold upward is written as bold, and lighter weights as normal.
            if (format.fontWeight() >= QFont::Bold)
                run.append("\\b");
            if (format.fontItalic())
                run.append("\\i");
            if (format.fontUnderline())
                run.append("\\ul");
            if (format.fontStrikeOut())
                run.append("\\strike");
            if (format.hasProperty(QTextFormat::ForegroundBrush))
                run.append("\\cf" + number(colors.indexOf(format.foreground().color()) + 1));
            out.append(run + " " + escaped(fragment.text()) + "}");
        }
    }
    // Closes the document's outer group.
    out.append("\n}\n");
    return out;
}
