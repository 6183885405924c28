/*
 * Collects cells in a map ordered by row and column, and turns them into bytes only in Save. Save
 * lays out the workbook globals (fonts, one custom number format, the cell formats), then asks
 * buildStreams for the shared string table and the sheet's records. It works out where the sheet
 * will start and joins globals and sheet into the single "Workbook" stream of a compound file.
 * Every record is a 16-bit type, a 16-bit length and a body, all little-endian.
 */
#include "platform/XlsWorkbook.h"

#include "platform/CompoundFile.h"
#include "platform/ReplaceFile.h"

#include <QDate>
#include <QHash>
#include <QStringList>
#include <QtEndian>

namespace
{
// Largest record body sharedStrings writes; a longer table goes on in continuation records.
constexpr int kMaxRecordData = 8224;
constexpr int kMaxTextLength = 32767; // what one cell can hold
constexpr quint16 kDateFormat = 164;  // the first number of a workbook's own formats
// Positions of the two cell formats Save writes after its 15 style formats; changing that count or
// order moves them.
constexpr quint16 kCellXf = 15;
constexpr quint16 kDateXf = 16;

// Builder of little-endian fields: each call appends and returns the builder for chaining, and u16
// keeps only the low 16 bits of its argument.
class Bytes
{
public:
    QByteArray data;
    Bytes &u8(int v)
    {
        data.append(char(v));
        return *this;
    }
    Bytes &u16(int v)
    {
        char b[2];
        qToLittleEndian(quint16(v), b);
        data.append(b, 2);
        return *this;
    }
    Bytes &u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        data.append(b, 4);
        return *this;
    }
    Bytes &f64(double v)
    {
        char b[8];
        qToLittleEndian(v, b);
        data.append(b, 8);
        return *this;
    }
    // Writes UTF-16 code units, so a character outside the basic plane takes two, which matches
    // the QString::size used in length fields.
    Bytes &utf16(const QString &text)
    {
        for (const QChar c : text)
            u16(c.unicode());
        return *this;
    }
};

QByteArray record(quint16 type, const QByteArray &body = {})
{
    Bytes r;
    // The length field is 16 bits, so a body must stay within 65535 bytes; the shared strings are
    // cut at kMaxRecordData for this reason.
    r.u16(type).u16(int(body.size()));
    r.data.append(body);
    return r.data;
}

QByteArray bof(quint16 kind)
{
    return record(0x0809, Bytes().u16(0x0600).u16(kind).u16(0x0DBB).u16(0x07CC).u32(0).u32(0x0006).data);
}

QByteArray font()
{
    const QByteArray name = "Arial";
    Bytes b;
    b.u16(200).u16(0).u16(0x7FFF).u16(400).u16(0).u8(0).u8(0).u8(0).u8(0).u8(int(name.size())).u8(0);
    b.data.append(name);
    return record(0x0031, b.data);
}

QByteArray xf(quint16 format, bool style)
{
    Bytes b;
    b.u16(0).u16(format);
    b.u16(style ? 0xFFF5 : 0x0001);                // style XF, or a locked cell XF of the normal style
    b.u16(0x0020);                                 // general alignment, bottom
    b.u16(style ? 0xF400 : (format ? 0x0400 : 0)); // a cell XF with a format of its own says so
    b.u32(0).u32(0).u16(0x20C0);
    return record(0x00E0, b.data);
}

// The shared string table, split into CONTINUE records at the size limit. A string whose
// characters cross a record boundary repeats its option byte at the start of the next one.
QByteArray sharedStrings(const QStringList &strings, int references)
{
    QByteArray out;
    Bytes body;
    body.u32(quint32(references)).u32(quint32(strings.size()));
    // The first record holds the two counts; flush switches the type so each later record is a
    // continuation.
    quint16 type = 0x00FC;
    auto flush = [&] {
        out.append(record(type, body.data));
        body.data.clear();
        type = 0x003C;
    };
    for (const QString &text : strings) {
        // A string's length and option byte never straddle two records; only its characters may.
        if (body.data.size() + 3 > kMaxRecordData)
            flush();
        body.u16(int(text.size())).u8(1);
        Bytes chars;
        chars.utf16(text);
        int done = 0;
        while (done < chars.data.size()) {
            // Room is rounded down to an even count so that a UTF-16 unit never splits. With 8221
            // bytes in the body, room is 2; with 8223 bytes, room is 0 and a new record starts.
            int room = (kMaxRecordData - int(body.data.size())) & ~1;
            if (room <= 0) {
                flush();
                body.u8(1);
                continue;
            }
            const int take = qMin(room, int(chars.data.size()) - done);
            body.data.append(chars.data.mid(done, take));
            done += take;
        }
    }
    // Always emits the last record, so even a workbook without texts has the first record, with
    // counts 0 and 0.
    flush();
    return out;
}

double serialOf(const QDateTime &value)
{
    static const QDate base(1899, 12, 30);
    const qint64 days = base.daysTo(value.date());
    // Example: 01.01.1900 12:00 gives 2 + 0.5 = 2.5. Date and time are taken as the value holds
    // them, with no conversion between time zones.
    return double(days) + value.time().msecsSinceStartOfDay() / 86400000.0;
}
} // namespace

XlsWorkbook::XlsWorkbook(const QString &sheetName) : m_sheetName(sheetName.left(31)) {}

bool XlsWorkbook::inside(int row, int column) const
{
    return row >= 0 && row < MaxRows && column >= 0 && column < MaxColumns;
}

bool XlsWorkbook::SetNumber(int row, int column, double value)
{
    if (!inside(row, column))
        return false;
    m_cells[{row, column}] = Cell{Kind::Number, value, {}};
    return true;
}

bool XlsWorkbook::SetText(int row, int column, const QString &text)
{
    if (!inside(row, column))
        return false;
    m_cells[{row, column}] = Cell{Kind::Text, 0, text.left(kMaxTextLength)};
    return true;
}

bool XlsWorkbook::SetDateTime(int row, int column, const QDateTime &value)
{
    if (!inside(row, column) || !value.isValid())
        return false;
    m_cells[{row, column}] = Cell{Kind::DateTime, serialOf(value), {}};
    return true;
}

void XlsWorkbook::buildStreams(QByteArray &strings, QByteArray &sheet) const
{
    QStringList texts;
    QHash<QString, int> index;
    int references = 0;
    // Counts every text cell but stores each distinct text once. For example, cells "a", "b", "a"
    // give references 3, texts a and b, and indexes 0, 1, 0.
    for (const auto &[place, cell] : m_cells) {
        if (cell.kind != Kind::Text)
            continue;
        ++references;
        if (!index.contains(cell.text)) {
            index.insert(cell.text, int(texts.size()));
            texts.append(cell.text);
        }
    }

    // With no cells both stay -1, so the sheet declares 0 rows and 0 columns.
    int lastRow = -1, lastColumn = -1;
    for (const auto &[place, cell] : m_cells) {
        lastRow = qMax(lastRow, place.first);
        lastColumn = qMax(lastColumn, place.second);
    }
    sheet = bof(0x0010);
    sheet.append(
        record(0x0200, Bytes().u32(0).u32(quint32(lastRow + 1)).u16(0).u16(lastColumn + 1).u16(0).data));
    sheet.append(record(0x023E, Bytes().u16(0x06B6).u16(0).u16(0).u16(64).u16(0).u16(0).u16(0).u32(0).data));
    // The map's order writes cells row by row, left to right.
    for (const auto &[place, cell] : m_cells) {
        Bytes b;
        b.u16(place.first).u16(place.second);
        if (cell.kind == Kind::Text) {
            b.u16(kCellXf).u32(quint32(index.value(cell.text)));
            sheet.append(record(0x00FD, b.data));
        } else {
            // A date-time is a number cell that differs only in using the date format.
            b.u16(cell.kind == Kind::DateTime ? kDateXf : kCellXf).f64(cell.number);
            sheet.append(record(0x0203, b.data));
        }
    }
    sheet.append(record(0x000A));
    strings = sharedStrings(texts, references);
}

QByteArray XlsWorkbook::Save() const
{
    QByteArray globals = bof(0x0005);
    globals.append(record(0x0042, Bytes().u16(1200).data)); // texts are UTF-16
    globals.append(record(
        0x003D,
        Bytes().u16(0).u16(0).u16(0x3A5C).u16(0x23BE).u16(0x0038).u16(0).u16(0).u16(1).u16(0x0258).data));
    globals.append(record(0x0022, Bytes().u16(0).data)); // dates count from 1900
    for (int i = 0; i < 4; ++i)
        globals.append(font());
    const QString dateFormat = QStringLiteral("dd.mm.yyyy hh:mm:ss");
    globals.append(
        record(0x041E, Bytes().u16(kDateFormat).u16(int(dateFormat.size())).u8(1).utf16(dateFormat).data));
    for (int i = 0; i < 15; ++i)
        globals.append(xf(0, true));
    globals.append(xf(0, false));           // kCellXf
    globals.append(xf(kDateFormat, false)); // kDateXf
    globals.append(record(0x0293, Bytes().u16(0x8000).u8(0).u8(0xFF).data));

    // The sheet's place in the stream is known once the globals are laid out.
    const QByteArray sheetName = Bytes().u8(int(m_sheetName.size())).u8(1).utf16(m_sheetName).data;
    // A 4-byte header, then 4 bytes for the offset and 2 for the two option bytes, then the name.
    const int boundSheetSize = 4 + 6 + int(sheetName.size());
    QByteArray strings, sheet;
    buildStreams(strings, sheet);
    const QByteArray eof = record(0x000A);
    // In the joined stream the sheet comes after the globals, this sheet record, the shared
    // strings and the globals' end record. Any record appended to globals after this point would
    // shift that offset.
    const quint32 sheetOffset = quint32(globals.size() + boundSheetSize + strings.size() + eof.size());
    Bytes boundSheet;
    boundSheet.u32(sheetOffset).u8(0).u8(0);
    boundSheet.data.append(sheetName);
    globals.append(record(0x0085, boundSheet.data));
    globals.append(strings);
    globals.append(eof);
    return CompoundFileWithStream(QStringLiteral("Workbook"), globals + sheet);
}

bool XlsWorkbook::SaveToFile(const QString &fileName, QString *error) const
{
    // The whole file is built in memory before anything is written.
    return WriteFileReplacing(fileName, Save(), error);
}
