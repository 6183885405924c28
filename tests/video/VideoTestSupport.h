#pragma once
// Helpers of the video tests: frames that carry their index in their picture, the
// independent FFmpeg programs (ffmpeg, ffprobe) run with a time limit, and test videos
// made by them.
#include <QByteArray>
#include <QImage>
#include <QMap>
#include <QString>
#include <QStringList>

// A frame whose index reads back after lossy coding: bit b of the index is a black or
// white column block 16 pixels wide (up to width / 16 bits), below it a strip whose
// colours vary with x, y and the index, so that rows and byte order show.
QImage IndexedFrame(int index, QSize size = QSize(160, 48));
// The index that IndexedFrame drew, read from the centres of the blocks; -1 when a block
// is neither clearly dark nor clearly light.
int FrameIndexOf(const QImage &frame);

// Runs a program with arguments; its standard output, or an empty array with a failure
// recorded in the test when it does not end with code 0 within a minute.
QByteArray RunProgram(const QString &program, const QStringList &arguments);
// ffprobe's count of the first video stream: codec_name, width, height, r_frame_rate,
// nb_read_frames, pix_fmt.
QMap<QString, QString> ProbeVideo(const QString &path);
// The decoded frames as bgr24 bytes, top row first, rows unpadded.
QByteArray DecodeToBgr24(const QString &path);
// The picture as bgr24 bytes, top row first, rows unpadded.
QByteArray Bgr24Bytes(const QImage &frame);

// Makes an AVI of `frames` frames of IndexedFrame's block pattern (the bits only) with
// ffmpeg's synthetic source, at the rate (e.g. "25", "30000/1001", "1/5") and with the
// encoder arguments (e.g. {"-c:v", "mjpeg"}).
void MakeTestVideo(const QString &path, int frames, const QString &rate, const QStringList &codec,
                   QSize size = QSize(160, 48));

#include <functional>
// Runs the event loop until `done` holds or `timeoutMs` passed; whether it holds.
bool WaitFor(const std::function<bool()> &done, int timeoutMs = 5000);

#include <sys/resource.h>
// Limits the size of the files the process may write while it exists, so that writes fail
// as on a full disk.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

private:
    rlimit m_old{};
    void (*m_oldHandler)(int) = nullptr;
};
