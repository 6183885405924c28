/*
 * Walks the RIFF chunks after the 12-byte RIFF/WAVE preamble, taking the PCM format from "fmt "
 * and the frames' start and count from the first "data" chunk; other chunks are skipped by their
 * length. A bad format, data before a usable format, or running out of bytes gives false with
 * *format untouched.
 */
#include "generator/WaveFormat.h"

#include <QtEndian>

bool ReadWaveFormat(const QByteArray &image, tWaveFormat *format)
{
    const qint64 size = image.size();
    if (size < 12 || !image.startsWith("RIFF") || image.mid(8, 4) != "WAVE")
        return false;
    const char *bytes = image.constData();
    tWaveFormat found;
    bool haveFormat = false;
    qint64 at = 12;
    while (at + 8 <= size) {
        const QByteArray id = image.mid(at, 4);
        const qint64 length = qFromLittleEndian<quint32>(bytes + at + 4);
        const qint64 body = at + 8;
        if (id == "fmt ") {
            if (length < 16 || body + 16 > size || qFromLittleEndian<quint16>(bytes + body) != 1)
                return false;
            found.Channels = qFromLittleEndian<quint16>(bytes + body + 2);
            found.SampleRate = int(qFromLittleEndian<quint32>(bytes + body + 4));
            found.BitsPerSample = qFromLittleEndian<quint16>(bytes + body + 14);
            // A later "fmt " chunk re-decides haveFormat, and the check also keeps frameBytes at
            // least 1.
            haveFormat = found.Channels > 0 && found.SampleRate > 0 && found.BitsPerSample > 0 &&
                         found.BitsPerSample % 8 == 0;
        } else if (id == "data") {
            if (!haveFormat)
                return false;
            const qint64 frameBytes = qint64(found.Channels) * (found.BitsPerSample / 8);
            found.DataOffset = body;
            // Partial trailing frames are dropped: 2 channels of 16 bits with 10 bytes of data
            // give 10 / 4 = 2 frames.
            found.Frames = std::min(length, size - body) / frameBytes;
            *format = found;
            return true;
        }
        at = body + length + (length & 1); // chunks are padded to even sizes
    }
    return false;
}
