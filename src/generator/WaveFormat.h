#pragma once
// Reads the format and the place of the frames from a WAV image.
#include <QByteArray>

struct tWaveFormat {
    int Channels = 0;
    int SampleRate = 0;
    int BitsPerSample = 0;
    qint64 DataOffset = 0; // where the frames start
    qint64 Frames = 0;     // whole frames present in the image
};

// True for a RIFF/WAVE image with a PCM "fmt " chunk and a "data" chunk; a data chunk
// that claims more than the image holds counts only the frames present.
bool ReadWaveFormat(const QByteArray &image, tWaveFormat *format);
