#pragma once
// The firmware image read from a Motorola S-record file: its data blocks by start address,
// the lowest and highest address and the number of data bytes. It is written out as the C
// source fragment "firmware.inc" and sent to a device in chunks of 56 bytes.
#include <QByteArray>
#include <QString>
#include <map>
#include <vector>

class tFirmwareImage
{
public:
    static constexpr quint32 AddressLimit = 0x40000000;
    static constexpr int MaxLineLength = 511;

    quint32 MinAddress = AddressLimit;
    quint32 MaxAddress = 0;
    quint32 ByteCount = 0;
    std::map<quint32, QByteArray> Blocks; // one per data record, by its address

    void Clear();
    // Reads the file, clearing the image first. Throws Exception with the file's error or
    // the line of the first fault.
    void LoadSRecordFile(const QString &path);
    // The same from text already read.
    void LoadSRecords(const QByteArray &text);

    // The image from MinAddress to MaxAddress with each byte at its own offset; gaps
    // between blocks hold zeros.
    QByteArray Memory() const;
    // The "firmware.inc" text: Addr, then the bytes of Memory() twelve to a line.
    QByteArray SourceFragment() const;
};

// One BOOT request: the address and up to 56 bytes as hexadecimal digits.
struct tFirmwareChunk {
    int Address = 0;
    QString Hex;
    int Bytes() const { return int(Hex.size()) / 2; }
};

// The chunks that send the image: each block from its start in steps of 56 bytes, then the
// closing block, one byte 0 at address -1.
std::vector<tFirmwareChunk> FirmwareChunks(const tFirmwareImage &image);

// The program's one image, kept until the next flashing reads another file.
tFirmwareImage &FirmwareImage();
