#pragma once
// Packed device-independent bitmaps: an information header, a colour table and the pixel
// rows bottom-up, each row padded to four bytes. Rich text carries pictures in this form
// as hexadecimal digits.
#include <QByteArray>
#include <QImage>
#include <QString>

// A 24-bit packed bitmap of the image: a 40-byte header and rows of blue, green, red
// bytes. A null image gives an empty array.
QByteArray PackedDibFromImage(const QImage &image);

// The image of a packed bitmap (1, 4, 8, 16, 24 or 32 bits, with or without a colour
// table); a null image when the bytes are no bitmap.
QImage ImageFromPackedDib(const QByteArray &dib);

// The bytes as upper-case hexadecimal digits, two a byte, nothing between them.
QByteArray HexDigits(const QByteArray &bytes);

// The rich text of one picture as a packed bitmap: "{\rtf1 {\pict\dibitmap <digits> }}".
QByteArray DibPictureRtf(const QImage &image);
