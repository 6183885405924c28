#include "shell/FirmwareImage.h"

#include "core/Exceptions.h"

#include <QFile>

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
} // namespace

void tFirmwareImage::Clear()
{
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
        start = end + 1;
        ++number;
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.size() > MaxLineLength)
            throw lineError("S-record parse error at line %d\n", number);
        if (line.size() < 2 || line[0] != 'S')
            continue;
        const char type = line[1];
        if (type == '7' || type == '8' || type == '9')
            break;
        if (type != '1' && type != '2' && type != '3')
            continue;
        const int addressDigits = (type - '1' + 2) * 2;
        quint32 count = 0, address = 0;
        if (!hexAt(line, 2, 2, count) || !hexAt(line, 4, addressDigits, address) || count > 255 ||
            int(count) < addressDigits / 2 + 1)
            throw lineError("S-record parse error at line %d\n", number);
        if (address >= AddressLimit)
            throw lineError("Address out of range at line %d\n", number);
        quint32 sum =
            count + (address >> 24) + ((address >> 16) & 0xFF) + ((address >> 8) & 0xFF) + (address & 0xFF);
        QByteArray &block = Blocks[address];
        block.clear();
        const int dataBytes = int(count) - (addressDigits / 2 + 1);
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
    QByteArray memory(qsizetype(MaxAddress - MinAddress + 1), '\0');
    for (const auto &[address, bytes] : Blocks)
        memory.replace(qsizetype(address - MinAddress), bytes.size(), bytes);
    return memory;
}

QByteArray tFirmwareImage::SourceFragment() const
{
    QByteArray text = "static DWORD Addr = 0x" +
                      QByteArray::number(MinAddress, 16).toUpper().rightJustified(4, '0') +
                      ";\r\nstatic BYTE Data[] = {\r\n";
    QByteArray line;
    for (const char byte : Memory()) {
        line += " 0x" + QByteArray::number(uchar(byte), 16).toUpper().rightJustified(2, '0') + ',';
        if (line.size() > 70) {
            text += line + "\r\n";
            line.clear();
        }
    }
    if (!line.isEmpty()) {
        line.chop(1);
        text += line + "\r\n";
    }
    return text + "};\r\n";
}

std::vector<tFirmwareChunk> FirmwareChunks(const tFirmwareImage &image)
{
    std::vector<tFirmwareChunk> chunks;
    for (const auto &[address, bytes] : image.Blocks) {
        for (qsizetype offset = 0; offset < bytes.size(); offset += kChunkBytes)
            chunks.push_back({int(address + quint32(offset)),
                              QString::fromLatin1(bytes.mid(offset, kChunkBytes).toHex().toUpper())});
    }
    chunks.push_back({-1, QStringLiteral("00")});
    return chunks;
}

tFirmwareImage &FirmwareImage()
{
    static tFirmwareImage image;
    return image;
}
