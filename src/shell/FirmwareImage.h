#pragma once
// The firmware image read from a Motorola S-record file: its data blocks by start address,
// the lowest and highest address and the number of data bytes. It is written out as the C
// source fragment "firmware.inc" and sent to a device in chunks of 56 bytes. Records must
// not overlap one another (one at the same address replaces the earlier one) and must end
// below the address limit.
#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <vector>

class tFirmwareImage
{
public:
    static constexpr quint32 AddressLimit = 0x40000000;
    static constexpr int MaxLineLength = 511;
    // The fragment fills gaps between blocks with zeros up to this span from the lowest to
    // the highest address; a wider image has its blocks written one after another.
    static constexpr quint32 MaxFilledSpan = 1u << 20;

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
    // Whether the fragment fills the gaps (the span is within MaxFilledSpan).
    bool FillsGaps() const;
    // The "firmware.inc" text: Addr, then the bytes twelve to a line (those of Memory()
    // when FillsGaps(), else those of the blocks in address order).
    QByteArray SourceFragment() const;
    // The same text a piece at a time, for writing a file without holding it whole: each
    // call gives the next piece, an empty one at the end. The image must outlive it and
    // stay unchanged.
    std::function<QByteArray()> SourceFragmentPieces() const;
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
