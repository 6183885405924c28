/*
 * Parses S1/S2/S3 records into blocks keyed by address, checking each record's range, overlap and
 * checksum, and tracks the span and byte count. Memory gives the flat image. SourceFragmentPieces
 * walks the same blocks lazily, filling gaps with zeros when the span is small, and SourceFragment
 * joins its pieces. FirmwareChunks cuts the blocks into BOOT chunks, ending with a closing chunk.
 */
#include "shell/FirmwareImage.h"

#include "core/Exceptions.h"

#include <QFile>
#include <memory>

namespace
{
constexpr int kChunkBytes = 56;

Exception lineError(const char *format, int line)
{
    return Exception(QString::asprintf(format, line));
}

// Two or more hexadecimal digits at `position`; false when the line is too short or a
// digit is not hexadecimal.
bool hexAt(const QByteArray &line, int position, int digits, quint32 &value)
{
    if (position + digits > line.size())
        return false;
    bool ok = false;
    value = line.mid(position, digits).toUInt(&ok, 16);
    return ok;
}
// Whether [address, address + size) shares a byte with a block that starts elsewhere; the
// block at the same address is the one the record replaces.
bool overlapsAnotherBlock(const std::map<quint32, QByteArray> &blocks, quint32 address, quint32 size)
{
    // upper_bound skips a block at the same address, so the block being replaced is never counted.
    // With a 16-byte block at 0x100, a 16-byte record at 0xF8 overlaps because 0x100 - 0xF8 = 8 <
    // 16.
    auto next = blocks.upper_bound(address);
    if (next != blocks.end() && !next->second.isEmpty() && size > 0 && next->first - address < size)
        return true;
    // lower_bound and one step back give the last block starting below address. A record at 0x108
    // hits a 16-byte block at 0x100, since 0x108 - 0x100 = 8 < 16.
    auto previous = blocks.lower_bound(address);
    if (previous == blocks.begin())
        return false;
    --previous;
    return address - previous->first < quint32(previous->second.size());
}

// Bytes for the fragment's data lines, twelve to a line; the last line loses its comma.
class tFragmentLines
{
public:
    // Each byte adds six characters (" 0xAB,"), so a line passes 70 characters at its twelfth byte
    // (72). It is then held as pending and flushed only when another byte arrives, which tells
    // Finish whether it was the last line.
    void Add(const char *data, qsizetype size, QByteArray &out)
    {
        static const char digits[] = "0123456789ABCDEF";
        for (qsizetype i = 0; i < size; ++i) {
            const uchar byte = uchar(data[i]);
            if (m_pending) {
                out += m_line;
                out += "\r\n";
                m_line.clear();
                m_pending = false;
            }
            m_line += " 0x";
            m_line += digits[byte >> 4];
            m_line += digits[byte & 0xF];
            m_line += ',';
            if (m_line.size() > 70)
                m_pending = true; // ended at the next byte or at the end, keeping its comma
        }
    }
    void Finish(QByteArray &out)
    {
        if (m_line.isEmpty())
            return;
        // A full line still pending at the end keeps its comma; only a shorter last line has its
        // trailing comma removed.
        if (!m_pending)
            m_line.chop(1);
        out += m_line;
        out += "\r\n";
        m_line.clear();
        m_pending = false;
    }

private:
    QByteArray m_line;
    bool m_pending = false;
};

constexpr qsizetype kPieceBytes = 64 * 1024; // of image bytes per piece

} // namespace

void tFirmwareImage::Clear()
{
    // MinAddress starts at the limit and MaxAddress at 0, so the first data byte sets both through
    // qMin/qMax.
    MinAddress = AddressLimit;
    MaxAddress = 0;
    ByteCount = 0;
    Blocks.clear();
}

void tFirmwareImage::LoadSRecordFile(const QString &path)
{
    Clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Can't open input file %1\n").arg(path));
    LoadSRecords(file.readAll());
}

void tFirmwareImage::LoadSRecords(const QByteArray &text)
{
    Clear();
    int number = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        if (end < 0)
            end = text.size();
        QByteArray line = text.mid(start, end - start);
        // start moves past the newline, so text ending in '\n' ends the loop without an extra
        // empty line. number counts lines from 1 for the error messages.
        start = end + 1;
        ++number;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > MaxLineLength)
            throw lineError("S-record parse error at line %d\n", number);
        if (line.size() < 2 || line[0] != 'S')
            continue;
        const char type = line[1];
        // A termination record (S7, S8, S9) ends the reading and anything after it is ignored; S0,
        // S5 and other types are skipped.
        if (type == '7' || type == '8' || type == '9')
            break;
        if (type != '1' && type != '2' && type != '3')
            continue;
        // Address width: S1 has 4 digits (2 bytes), S2 has 6 and S3 has 8.
        const int addressDigits = (type - '1' + 2) * 2;
        quint32 count = 0, address = 0;
        if (!hexAt(line, 2, 2, count) || !hexAt(line, 4, addressDigits, address) || count > 255 ||
            int(count) < addressDigits / 2 + 1)
            throw lineError("S-record parse error at line %d\n", number);
        // The count covers address, data and checksum bytes. An S1 line with count 0x13 (19) has
        // 19 - 2 - 1 = 16 data bytes.
        const int dataBytes = int(count) - (addressDigits / 2 + 1);
        // Written as a subtraction so that address + dataBytes cannot wrap around 32 bits; the
        // last data byte must lie below AddressLimit.
        if (address >= AddressLimit || AddressLimit - address < quint32(dataBytes))
            throw lineError("Address out of range at line %d\n", number);
        if (overlapsAnotherBlock(Blocks, address, quint32(dataBytes)))
            throw lineError("S-record overlaps an earlier record at line %d\n", number);
        quint32 sum =
            count + (address >> 24) + ((address >> 16) & 0xFF) + ((address >> 8) & 0xFF) + (address & 0xFF);
        // Blocks[address] creates the block or reuses the one at that address, cleared so the
        // record replaces it. A record with no data leaves an empty block.
        QByteArray &block = Blocks[address];
        block.clear();
        const int dataStart = 4 + addressDigits;
        for (int i = 0; i < dataBytes; ++i) {
            quint32 byte = 0;
            if (!hexAt(line, dataStart + i * 2, 2, byte))
                throw lineError("S-record data parse error at line %d\n", number);
            block.append(char(byte));
            sum += byte;
            ++ByteCount;
            const quint32 at = address + quint32(i);
            MinAddress = qMin(MinAddress, at);
            MaxAddress = qMax(MaxAddress, at);
        }
        quint32 checksum = 0;
        // The record is valid when the low byte of checksum plus the sum of count, address and
        // data bytes is 0xFF, i.e. the checksum is the ones' complement of that low byte.
        if (!hexAt(line, dataStart + dataBytes * 2, 2, checksum) || checksum > 255 ||
            (checksum + sum) % 256 != 0xFF)
            throw lineError("S-record checksum error at line %d\n", number);
    }
    if (ByteCount == 0)
        throw Exception(QStringLiteral("S-record contains no valid data!\n"));
}

QByteArray tFirmwareImage::Memory() const
{
    if (ByteCount == 0)
        return {};
    // One byte per address from MinAddress to MaxAddress. Blocks at 0x100 (2 bytes) and 0x104 (1
    // byte) give 5 bytes, with zeros at offsets 2 and 3.
    QByteArray memory(qsizetype(MaxAddress - MinAddress + 1), '\0');
    for (const auto &[address, bytes] : Blocks)
        memory.replace(qsizetype(address - MinAddress), bytes.size(), bytes);
    return memory;
}

bool tFirmwareImage::FillsGaps() const
{
    return ByteCount == 0 || MaxAddress - MinAddress < MaxFilledSpan;
}

QByteArray tFirmwareImage::SourceFragment() const
{
    QByteArray text;
    const std::function<QByteArray()> next = SourceFragmentPieces();
    // The first piece always carries the header, so it is never empty. The loop stops at the empty
    // piece that follows the closing one.
    for (QByteArray piece = next(); !piece.isEmpty(); piece = next())
        text += piece;
    return text;
}

std::function<QByteArray()> tFirmwareImage::SourceFragmentPieces() const
{
    // Walks the blocks in address order; with gaps filled, the zeros before a block are
    // produced as they are reached, never as one buffer of the whole span.
    struct tState {
        std::map<quint32, QByteArray>::const_iterator block;
        qsizetype offset = 0;    // within the current block
        quint32 zerosBefore = 0; // still to write before the current block
        quint32 nextAddress = 0; // the address the fragment has reached
        bool headerDone = false, finished = false;
        tFragmentLines lines;
    };
    // The state lives in a shared_ptr, so the returned function and every copy of it advance the
    // same walk.
    auto state = std::make_shared<tState>();
    state->block = Blocks.begin();
    state->nextAddress = MinAddress;
    const bool fill = FillsGaps();
    return [this, state, fill]() -> QByteArray {
        tState &s = *state;
        QByteArray out;
        if (!s.headerDone) {
            s.headerDone = true;
            out = "static DWORD Addr = 0x" +
                  QByteArray::number(MinAddress, 16).toUpper().rightJustified(4, '0') +
                  ";\r\nstatic BYTE Data[] = {\r\n";
        }
        if (s.finished)
            return out;
        static const QByteArray zeros(kPieceBytes, '\0');
        // The budget counts zeros and data bytes alike, so each piece covers at most 64 KiB of
        // image bytes, plus the header or closing text.
        qsizetype budget = kPieceBytes;
        while (budget > 0 && s.block != Blocks.end()) {
            const QByteArray &bytes = s.block->second;
            // Gap zeros are scheduled only at a block's start. Blocks at 0x100 (4 bytes) and 0x110
            // (2 bytes) give 4 bytes, then 12 zeros (0x110 - 0x104), then 2 bytes: 18 in all, as
            // in Memory().
            if (s.offset == 0 && fill && s.zerosBefore == 0 && s.block->first > s.nextAddress) {
                s.zerosBefore = s.block->first - s.nextAddress;
                s.nextAddress = s.block->first;
            }
            if (s.zerosBefore > 0) {
                const qsizetype n = qMin<qsizetype>(budget, s.zerosBefore);
                s.lines.Add(zeros.constData(), n, out);
                s.zerosBefore -= quint32(n);
                budget -= n;
                // A budget used up by zeros ends the piece, and the rest of the gap comes in the
                // next call.
                continue;
            }
            const qsizetype n = qMin(budget, bytes.size() - s.offset);
            s.lines.Add(bytes.constData() + s.offset, n, out);
            s.offset += n;
            budget -= n;
            if (s.offset >= bytes.size()) {
                // qMax keeps nextAddress from moving back. An empty block is passed here at once,
                // because offset 0 already equals its size.
                s.nextAddress = qMax(s.nextAddress, s.block->first + quint32(bytes.size()));
                ++s.block;
                s.offset = 0;
            }
        }
        // Closing happens in the same call that consumes the last block. Later calls return an
        // empty piece, since the header is done and finished is set.
        if (s.block == Blocks.end()) {
            s.lines.Finish(out);
            out += "};\r\n";
            s.finished = true;
        }
        return out;
    };
}

std::vector<tFirmwareChunk> FirmwareChunks(const tFirmwareImage &image)
{
    std::vector<tFirmwareChunk> chunks;
    for (const auto &[address, bytes] : image.Blocks) {
        // A 120-byte block at 0x1000 gives chunks at 0x1000, 0x1038 and 0x1070 of 56, 56 and 8
        // bytes, as uppercase hexadecimal.
        for (qsizetype offset = 0; offset < bytes.size(); offset += kChunkBytes)
            chunks.push_back({int(address + quint32(offset)),
                              QString::fromLatin1(bytes.mid(offset, kChunkBytes).toHex().toUpper())});
    }
    // Appended even for an empty image, so the list is never empty.
    chunks.push_back({-1, QStringLiteral("00")});
    return chunks;
}

tFirmwareImage &FirmwareImage()
{
    static tFirmwareImage image;
    return image;
}
