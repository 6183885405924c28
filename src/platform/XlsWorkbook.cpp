#include "platform/XlsWorkbook.h"

#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <cstring>

namespace
{

// --- BIFF8 records -----------------------------------------------------------------------

constexpr quint16 kBof = 0x0809, kEof = 0x000A, kCodePage = 0x0042, kWindow1 = 0x003D, kFont = 0x0031,
                  kXf = 0x00E0, kStyle = 0x0293, kBoundSheet = 0x0085, kDimensions = 0x0200,
                  kWindow2 = 0x023E, kLabel = 0x0204, kNumber = 0x0203, kRk = 0x027E;
constexpr int kMaxRecordData = 8224;
constexpr quint16 kGeneralXf = 15; // the first cell format after the 15 style formats
constexpr quint16 kTwoDecimalsXf = 16;

class Writer
{
public:
    QByteArray bytes;

    void u8(quint8 v) { bytes.append(char(v)); }
    void u16(quint16 v)
    {
        char b[2];
        qToLittleEndian(v, b);
        bytes.append(b, 2);
    }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        bytes.append(b, 4);
    }
    void f64(double v)
    {
        char b[8];
        qToLittleEndian(v, b);
        bytes.append(b, 8);
    }
    void raw(const QByteArray &data) { bytes.append(data); }
    void utf16(const QString &text)
    {
        for (QChar c : text)
            u16(c.unicode());
    }
};

void record(Writer &out, quint16 type, const QByteArray &data)
{
    if (data.size() > kMaxRecordData)
        throw XlsWorkbookError(QStringLiteral("A cell text is too long for the spreadsheet file."));
    out.u16(type);
    out.u16(quint16(data.size()));
    out.raw(data);
}

QByteArray bof(quint16 kind)
{
    Writer w;
    w.u16(0x0600); // BIFF8
    w.u16(kind);   // 0x0005 workbook globals, 0x0010 worksheet
    w.u16(0x0DBB); // build
    w.u16(0x07CC); // year
    w.u32(0);
    w.u32(0x00000006);
    return w.bytes;
}

QByteArray font()
{
    Writer w;
    w.u16(200);    // height in 1/20 pt
    w.u16(0);      // attributes
    w.u16(0x7FFF); // system colour
    w.u16(400);    // normal weight
    w.u16(0);      // no super- or subscript
    w.u8(0);       // no underline
    w.u8(0);       // family
    w.u8(0);       // character set
    w.u8(0);
    const QString name = QStringLiteral("Arial");
    w.u8(quint8(name.size()));
    w.u8(0); // compressed (one byte per character)
    w.raw(name.toLatin1());
    return w.bytes;
}

QByteArray xf(bool style, quint16 format)
{
    Writer w;
    w.u16(0);                       // font 0
    w.u16(format);                  // number format
    w.u16(style ? 0xFFF5 : 0x0001); // locked; a style format has no parent
    w.u8(0x20);                     // bottom-aligned
    w.u8(0);
    w.u8(0);
    w.u8(style ? 0x00 : 0xF8); // a cell format says which attributes it sets itself
    w.u32(0);
    w.u32(0);
    w.u16(0x20C0); // default pattern colours
    return w.bytes;
}

// A sheet name or label: character count, flags (1: two bytes per character), characters.
QByteArray unicodeString(const QString &text, bool shortCount)
{
    Writer w;
    if (shortCount)
        w.u8(quint8(text.size()));
    else
        w.u16(quint16(text.size()));
    w.u8(1);
    w.utf16(text);
    return w.bytes;
}

QByteArray cellHeader(int row, int column, quint16 xfIndex)
{
    Writer w;
    w.u16(quint16(row));
    w.u16(quint16(column));
    w.u16(xfIndex);
    return w.bytes;
}

// The RK form of an integer when it fits its 30 bits.
bool integerRk(double value, quint32 &rk)
{
    if (value != double(qint64(value)) || value < -(1 << 29) || value >= (1 << 29))
        return false;
    rk = (quint32(qint32(value)) << 2) | 0x2;
    return true;
}

void cell(Writer &out, int row, int column, const XlsCell &c)
{
    const quint16 format = c.twoDecimals ? kTwoDecimalsXf : kGeneralXf;
    Writer w;
    w.raw(cellHeader(row, column, format));
    quint32 rk = 0;
    switch (c.kind) {
    case XlsCell::Kind::Empty:
        return;
    case XlsCell::Kind::Text:
        if (c.text.size() > 0xFFFF)
            throw XlsWorkbookError(QStringLiteral("A cell text is too long for the spreadsheet file."));
        w.raw(unicodeString(c.text, false));
        record(out, kLabel, w.bytes);
        return;
    case XlsCell::Kind::Integer:
        if (integerRk(c.number, rk)) {
            w.u32(rk);
            record(out, kRk, w.bytes);
            return;
        }
        [[fallthrough]];
    case XlsCell::Kind::Number:
        w.f64(c.number);
        record(out, kNumber, w.bytes);
        return;
    }
}

// --- Compound document -------------------------------------------------------------------

constexpr int kSector = 512;
constexpr quint32 kFreeSect = 0xFFFFFFFF, kEndOfChain = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD,
                  kNoStream = 0xFFFFFFFF;
constexpr int kHeaderFatEntries = 109;
constexpr int kMiniStreamCutoff = 4096;

QByteArray directoryEntry(const QString &name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    Writer w;
    QByteArray nameBytes(64, '\0');
    for (int i = 0; i < name.size() && i < 31; ++i)
        qToLittleEndian(name[i].unicode(), nameBytes.data() + 2 * i);
    w.raw(nameBytes);
    w.u16(name.isEmpty() ? 0 : quint16((name.size() + 1) * 2));
    w.u8(type);
    w.u8(1); // black
    w.u32(kNoStream);
    w.u32(kNoStream);
    w.u32(child);
    w.raw(QByteArray(16 + 4 + 8 + 8, '\0')); // class id, state bits, times
    w.u32(start);
    w.u32(size);
    w.u32(0);
    return w.bytes;
}

} // namespace

QByteArray XlsWorkbook::WorkbookStream(const QString &sheetName, const std::vector<XlsRow> &rows)
{
    std::size_t columns = 0;
    for (const XlsRow &row : rows)
        columns = std::max(columns, row.size());
    if (rows.size() > 65536 || columns > 256)
        throw XlsWorkbookError(QStringLiteral("The table is too large for a spreadsheet file."));

    Writer out;
    record(out, kBof, bof(0x0005));
    {
        Writer w;
        w.u16(1200); // text is UTF-16
        record(out, kCodePage, w.bytes);
    }
    {
        Writer w;
        w.u16(0);
        w.u16(0);
        w.u16(0x3000);
        w.u16(0x2000);
        w.u16(0x0038);
        w.u16(0);
        w.u16(0);
        w.u16(1);
        w.u16(0x0258);
        record(out, kWindow1, w.bytes);
    }
    // Four fonts: the file format skips index 4, and readers expect the first four.
    for (int i = 0; i < 4; ++i)
        record(out, kFont, font());
    for (int i = 0; i < 15; ++i)
        record(out, kXf, xf(true, 0));
    record(out, kXf, xf(false, 0)); // general
    record(out, kXf, xf(false, 2)); // built-in "0.00"
    {
        Writer w;
        w.u16(0x8000); // built-in style on format 0
        w.u8(0);       // "Normal"
        w.u8(0xFF);
        record(out, kStyle, w.bytes);
    }
    const qsizetype sheetOffsetAt = out.bytes.size() + 4;
    {
        Writer w;
        w.u32(0); // the sheet's offset, set below
        w.u8(0);  // visible
        w.u8(0);  // worksheet
        w.raw(unicodeString(sheetName.left(31), true));
        record(out, kBoundSheet, w.bytes);
    }
    record(out, kEof, {});

    qToLittleEndian(quint32(out.bytes.size()), out.bytes.data() + sheetOffsetAt);
    record(out, kBof, bof(0x0010));
    {
        Writer w;
        w.u32(0);
        w.u32(quint32(rows.size()));
        w.u16(0);
        w.u16(quint16(columns));
        w.u16(0);
        record(out, kDimensions, w.bytes);
    }
    {
        Writer w;
        w.u16(0x06B6);
        w.u16(0);
        w.u16(0);
        w.u32(0x40);
        w.u16(0);
        w.u16(0);
        w.u32(0);
        record(out, kWindow2, w.bytes);
    }
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            cell(out, int(r), int(c), rows[r][c]);
    record(out, kEof, {});
    return out.bytes;
}

QByteArray XlsWorkbook::CompoundDocument(const QString &streamName, QByteArray stream)
{
    // A stream of at least the cutoff lives in ordinary sectors, so no mini stream is needed.
    if (stream.size() < kMiniStreamCutoff)
        stream.append(QByteArray(kMiniStreamCutoff - stream.size(), '\0'));
    const quint32 streamSize = quint32(stream.size());
    const int streamSectors = int((stream.size() + kSector - 1) / kSector);
    stream.append(QByteArray(streamSectors * kSector - stream.size(), '\0'));

    // FAT sectors first, then the directory sector, then the stream.
    const int perFat = kSector / 4;
    int fatSectors = 1;
    while (fatSectors * perFat < fatSectors + 1 + streamSectors)
        ++fatSectors;
    if (fatSectors > kHeaderFatEntries)
        throw XlsWorkbookError(QStringLiteral("The table is too large for a spreadsheet file."));
    const quint32 directorySector = quint32(fatSectors);
    const quint32 streamStart = directorySector + 1;

    Writer header;
    header.raw(QByteArray::fromHex("D0CF11E0A1B11AE1"));
    header.raw(QByteArray(16, '\0'));
    header.u16(0x003E);
    header.u16(0x0003);
    header.u16(0xFFFE);
    header.u16(9); // 512-byte sectors
    header.u16(6); // 64-byte mini sectors
    header.raw(QByteArray(6, '\0'));
    header.u32(0); // directory sectors (version 3: 0)
    header.u32(quint32(fatSectors));
    header.u32(directorySector);
    header.u32(0);
    header.u32(kMiniStreamCutoff);
    header.u32(kEndOfChain); // no mini FAT
    header.u32(0);
    header.u32(kEndOfChain); // no further FAT list sectors
    header.u32(0);
    for (int i = 0; i < kHeaderFatEntries; ++i)
        header.u32(i < fatSectors ? quint32(i) : kFreeSect);

    Writer fat;
    for (int i = 0; i < fatSectors; ++i)
        fat.u32(kFatSect);
    fat.u32(kEndOfChain); // the directory
    for (int i = 0; i < streamSectors; ++i)
        fat.u32(i + 1 < streamSectors ? streamStart + quint32(i) + 1 : kEndOfChain);
    while (fat.bytes.size() < fatSectors * kSector)
        fat.u32(kFreeSect);

    Writer directory;
    directory.raw(directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0));
    directory.raw(directoryEntry(streamName, 2, kNoStream, streamStart, streamSize));
    directory.raw(directoryEntry(QString(), 0, kNoStream, 0, 0));
    directory.raw(directoryEntry(QString(), 0, kNoStream, 0, 0));

    return header.bytes + fat.bytes + directory.bytes + stream;
}

QByteArray XlsWorkbook::Build(const QString &sheetName, const std::vector<XlsRow> &rows)
{
    return CompoundDocument(QStringLiteral("Workbook"), WorkbookStream(sheetName, rows));
}

void XlsWorkbook::Save(const QString &fileName, const QString &sheetName, const std::vector<XlsRow> &rows)
{
    const QByteArray bytes = Build(sheetName, rows);
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw XlsWorkbookError(
            QStringLiteral("Невозможно записать файл \"%1\": %2").arg(fileName, file.errorString()));
}
