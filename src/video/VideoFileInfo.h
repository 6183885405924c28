#pragma once
// What is known of an open video file: the picture size, the frame duration as scale /
// rate seconds and the length in frames, as the file's video stream header gives them;
// the frame arithmetic built on them; and the rows of the file-information dialog.
#include <QPair>
#include <QString>
#include <QVector>
#include <cstdint>

struct tVideoFileInfo {
    uint32_t dwWidth = 0;
    uint32_t dwHeight = 0;
    uint32_t dwScale = 0; // a frame lasts dwScale / dwRate seconds
    uint32_t dwRate = 0;
    uint32_t dwLength = 0;  // frames
    uint32_t dwStreams = 0; // streams of any kind in the file
};

// The frame rate rounded the program's way (RoundInt), counting a rate that rounds below
// 1 as 1, so that a step of "one second" is never 0 frames and nothing divides by 0.
int FramesPerSecond(const tVideoFileInfo &info);
// The exact time of frame n in seconds: n * scale / rate (0 without a rate).
double FrameTime(const tVideoFileInfo &info, int frame);
// The frame shown at a time in seconds: trunc(seconds / frame duration).
int FrameAtTime(const tVideoFileInfo &info, double seconds);
// The step a newly opened video gets: one second of frames, or 1 frame when the video is
// shorter than that.
int DefaultStep(const tVideoFileInfo &info);

// A time as minutes, seconds and three-digit milliseconds ("01:15.500"), with the hours
// in front when there are any ("1:02:03.004").
QString FormatVideoTime(double seconds);

// The rows of the file-information dialog: file name, file size (left out when the file
// cannot be found any more), resolution, duration, frame count and frames per second.
QVector<QPair<QString, QString>> VideoFileInfoRows(const tVideoFileInfo &info, const QString &fileName);
