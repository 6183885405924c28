/*
 * Writes a compound file in this order: a header sector, the stream's sectors, one directory
 * sector, the allocation-table sectors and any extra table-index sectors. Sectors are numbered
 * from the first one after the header, and the stream's chain is simply sectors 0 to n-1. A loop
 * finds the smallest allocation table that also covers its own sectors and the index sectors. The
 * header lists the first 109 table sectors, and the rest go into index sectors chained by their
 * last entry.
 */
#include "platform/CompoundFile.h"

#include <QtEndian>
#include <vector>

namespace
{
constexpr int kSector = 512;
constexpr int kEntriesPerSector = kSector / 4;
constexpr int kHeaderDifat = 109;
constexpr quint32 kFree = 0xFFFFFFFF;
constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFatSector = 0xFFFFFFFD;
constexpr quint32 kDifatSector = 0xFFFFFFFC;
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr int kMiniStreamCutoff = 4096;

void put32(QByteArray &out, int offset, quint32 value)
{
    qToLittleEndian(value, out.data() + offset);
}

void put16(QByteArray &out, int offset, quint16 value)
{
    qToLittleEndian(value, out.data() + offset);
}

// One 128-byte directory entry.
QByteArray directoryEntry(const QString &name, quint8 type, quint32 child, quint32 start, quint32 size)
{
    QByteArray entry(128, '\0');
    if (type == 0) {
        put32(entry, 68, kNoStream);
        put32(entry, 72, kNoStream);
        put32(entry, 76, kNoStream);
        return entry;
    }
    const QString cut = name.left(31);
    for (int i = 0; i < cut.size(); ++i)
        put16(entry, i * 2, cut[i].unicode());
    // The name length is in bytes and includes the terminating null: "Root Entry" has 10
    // characters, so 22.
    put16(entry, 64, quint16((cut.size() + 1) * 2));
    entry[66] = char(type);
    entry[67] = 1; // black
    put32(entry, 68, kNoStream);
    put32(entry, 72, kNoStream);
    put32(entry, 76, child);
    put32(entry, 116, start);
    put32(entry, 120, size);
    return entry;
}
} // namespace

QByteArray CompoundFileWithStream(const QString &streamName, const QByteArray &stream)
{
    QByteArray data = stream;
    // The padding counts in the recorded stream size, so a reader sees at least 4096 bytes.
    if (data.size() < kMiniStreamCutoff)
        data.append(QByteArray(kMiniStreamCutoff - data.size(), '\0'));
    // A 100-byte stream, padded to 4096, takes 8 sectors.
    const int streamSectors = (int(data.size()) + kSector - 1) / kSector;
    data.append(QByteArray(streamSectors * kSector - data.size(), '\0'));

    // Sectors: the stream, one directory sector, then the allocation table and its index.
    const int directorySector = streamSectors;
    int fatSectors = 1;
    int difatSectors = 0;
    for (;;) {
        // Each index sector holds 127 table-sector numbers and a link, so this is (F - 109) / 127
        // rounded up.
        difatSectors = fatSectors > kHeaderDifat
                           ? (fatSectors - kHeaderDifat + kEntriesPerSector - 2) / (kEntriesPerSector - 1)
                           : 0;
        // With 8 stream sectors, 8 + 1 + 1 + 0 = 10 sectors fit in the 128 entries of one table
        // sector, so the loop stops at once.
        const int total = streamSectors + 1 + fatSectors + difatSectors;
        if (total <= fatSectors * kEntriesPerSector)
            break;
        ++fatSectors;
    }
    const int firstFat = directorySector + 1;
    const int firstDifat = firstFat + fatSectors;

    std::vector<quint32> fat(size_t(fatSectors) * kEntriesPerSector, kFree);
    for (int i = 0; i < streamSectors; ++i)
        fat[i] = i + 1 < streamSectors ? quint32(i + 1) : kEndOfChain;
    fat[directorySector] = kEndOfChain;
    for (int i = 0; i < fatSectors; ++i)
        fat[firstFat + i] = kFatSector;
    for (int i = 0; i < difatSectors; ++i)
        fat[firstDifat + i] = kDifatSector;

    QByteArray header(kSector, '\0');
    const uchar signature[] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};
    memcpy(header.data(), signature, sizeof signature);
    put16(header, 24, 0x003E); // minor version
    put16(header, 26, 0x0003); // major version: 512-byte sectors
    put16(header, 28, 0xFFFE); // little-endian
    put16(header, 30, 9);      // sector size 2^9
    put16(header, 32, 6);      // small sector size 2^6
    put32(header, 44, quint32(fatSectors));
    put32(header, 48, quint32(directorySector));
    put32(header, 56, kMiniStreamCutoff);
    put32(header, 60, kEndOfChain); // no small-sector table
    put32(header, 68, difatSectors ? quint32(firstDifat) : kEndOfChain);
    put32(header, 72, quint32(difatSectors));
    for (int i = 0; i < kHeaderDifat; ++i)
        put32(header, 76 + i * 4, i < fatSectors ? quint32(firstFat + i) : kFree);

    // The root's child is entry 1, the stream. The root's start and size stay empty because no
    // small-stream data exists. Two empty entries fill the 512-byte directory sector.
    QByteArray directory = directoryEntry(QStringLiteral("Root Entry"), 5, 1, kEndOfChain, 0);
    directory.append(directoryEntry(streamName, 2, kNoStream, 0, quint32(data.size())));
    directory.append(directoryEntry(QString(), 0, 0, 0, 0));
    directory.append(directoryEntry(QString(), 0, 0, 0, 0));

    QByteArray fatBytes(int(fat.size()) * 4, '\0');
    for (size_t i = 0; i < fat.size(); ++i)
        put32(fatBytes, int(i) * 4, fat[i]);

    QByteArray difat(difatSectors * kSector, '\0');
    for (int s = 0; s < difatSectors; ++s) {
        for (int i = 0; i < kEntriesPerSector - 1; ++i) {
            // Index sector s continues where the header's 109 slots stop, with 127 entries each,
            // so sector 0 covers table sectors 109 to 235.
            const int fatIndex = kHeaderDifat + s * (kEntriesPerSector - 1) + i;
            put32(difat, s * kSector + i * 4, fatIndex < fatSectors ? quint32(firstFat + fatIndex) : kFree);
        }
        put32(difat, s * kSector + (kEntriesPerSector - 1) * 4,
              s + 1 < difatSectors ? quint32(firstDifat + s + 1) : kEndOfChain);
    }
    // Concatenated in the order that the sector numbers assume.
    return header + data + directory + fatBytes + difat;
}
