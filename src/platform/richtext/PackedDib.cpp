/*
 * Converts between images and packed bitmaps. PackedDibFromImage writes a 24-bit bitmap with a
 * 40-byte information header and bottom-up rows. ImageFromPackedDib reads one back: it works out
 * where the pixels start, puts a 14-byte file header in front and hands the result to Qt's BMP
 * reader. DibPictureRtf wraps a written bitmap, as hexadecimal digits, in a rich-text document
 * holding one picture. Every multi-byte header field is little-endian and goes through the local
 * helpers.
 */
#include "platform/richtext/PackedDib.h"

#include <QtEndian>

namespace
{
constexpr int kInfoHeaderSize = 40;
constexpr int kFileHeaderSize = 14;
constexpr quint32 kBitFields = 3;

void putLE32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void putLE16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

quint32 readLE32(const QByteArray &in, int offset)
{
    // The caller must make sure that offset plus four lies inside the array, because no bounds are
    // checked here.
    return qFromLittleEndian<quint32>(in.constData() + offset);
}

quint16 readLE16(const QByteArray &in, int offset)
{
    return qFromLittleEndian<quint16>(in.constData() + offset);
}
} // namespace

QByteArray PackedDibFromImage(const QImage &image)
{
    if (image.isNull())
        return {};
    const QImage rgb = image.convertToFormat(QImage::Format_RGB888);
    const int width = rgb.width();
    const int height = rgb.height();
    // Each row is padded up to a multiple of four bytes: a width of 5 gives 15 bytes, which rounds
    // to 16.
    const int stride = (width * 3 + 3) & ~3;

    QByteArray dib;
    dib.reserve(kInfoHeaderSize + stride * height);
    putLE32(dib, kInfoHeaderSize);
    putLE32(dib, quint32(width));
    putLE32(dib, quint32(height)); // positive: rows bottom-up
    putLE16(dib, 1);               // planes
    putLE16(dib, 24);              // bits per pixel
    putLE32(dib, 0);               // no compression
    putLE32(dib, quint32(stride * height));
    // Horizontal and vertical resolution are left at zero.
    putLE32(dib, 0);
    putLE32(dib, 0);
    putLE32(dib, 0); // no colour table
    putLE32(dib, 0);

    QByteArray row(stride, '\0');
    for (int y = height - 1; y >= 0; --y) {
        const uchar *source = rgb.constScanLine(y);
        for (int x = 0; x < width; ++x) {
            // Format_RGB888 stores red, green, blue, but the bitmap wants blue, green, red. The
            // padding bytes past width * 3 stay zero because row is never written there.
            row[x * 3] = char(source[x * 3 + 2]);
            row[x * 3 + 1] = char(source[x * 3 + 1]);
            row[x * 3 + 2] = char(source[x * 3]);
        }
        dib.append(row);
    }
    return dib;
}

QImage ImageFromPackedDib(const QByteArray &dib)
{
    if (dib.size() < 12)
        return {};
    const quint32 headerSize = readLE32(dib, 0);
    if (headerSize < 12 || headerSize > quint32(dib.size()))
        return {};
    // The colour table follows the header; its size decides where the pixels begin.
    quint32 tableBytes = 0;
    if (headerSize == 12) { // the old core header: 3-byte table entries
        const quint16 bits = readLE16(dib, 10);
        if (bits <= 8)
            tableBytes = (1u << bits) * 3;
    } else if (headerSize >= kInfoHeaderSize) {
        const quint16 bits = readLE16(dib, 14);
        const quint32 compression = readLE32(dib, 16);
        quint32 used = readLE32(dib, 32);
        // A zero count means the full table for the bit depth, so 8 bits gives 256 entries of 1024
        // bytes. Deeper bitmaps with a zero count have no table.
        if (used == 0 && bits <= 8)
            used = 1u << bits;
        if (used > 256)
            return {};
        tableBytes = used * 4;
        // Only the 40-byte header keeps its three bit-field masks after itself; longer headers
        // hold them inside the header.
        if (headerSize == kInfoHeaderSize && compression == kBitFields)
            tableBytes += 12; // the three colour masks
    } else {
        return {};
    }
    // A file header in front of the packed bitmap lets the image reader take it.
    const quint32 offset = kFileHeaderSize + headerSize + tableBytes;
    QByteArray file;
    file.reserve(kFileHeaderSize + dib.size());
    file.append("BM", 2);
    putLE32(file, quint32(kFileHeaderSize + dib.size()));
    putLE32(file, 0);
    putLE32(file, offset);
    file.append(dib);
    QImage image;
    image.loadFromData(file, "BMP");
    return image;
}

QByteArray HexDigits(const QByteArray &bytes)
{
    return bytes.toHex().toUpper();
}

QByteArray DibPictureRtf(const QImage &image)
{
    return QByteArrayLiteral("{\\rtf1 {\\pict\\dibitmap ") + HexDigits(PackedDibFromImage(image)) +
           QByteArrayLiteral(" }}");
}
