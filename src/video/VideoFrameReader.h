#pragma once
// Reads the frames of a video file one by one, exactly: frame n is found by going to the
// key frame at or before it and decoding forward to it, so the picture is always the frame
// asked for, whatever the coding. Going forward from the last frame read decodes on
// without a jump when no key frame lies between.
#include "video/VideoFileInfo.h"

#include <QImage>
#include <QString>
#include <memory>

class VideoFrameReader
{
public:
    VideoFrameReader();
    ~VideoFrameReader();
    VideoFrameReader(const VideoFrameReader &) = delete;
    VideoFrameReader &operator=(const VideoFrameReader &) = delete;

    // Opens the file's first video stream for decoding (closing any file open before);
    // raises Exception with the user's message when it cannot.
    void Open(const QString &fileName);
    void Close();
    bool IsOpen() const;
    QString FileName() const { return m_fileName; }
    const tVideoFileInfo &Info() const { return m_info; }

    // Frame n (0 <= n < length) as a 24-bit RGB picture; raises Exception "Cannot get AVI
    // frame" when it cannot be decoded.
    QImage Frame(int n);

private:
    struct Context;
    bool decodeForwardTo(int n);
    bool seekBefore(int n);
    int keyFrameAtOrBefore(int n) const;

    std::unique_ptr<Context> m_c;
    QString m_fileName;
    tVideoFileInfo m_info;
    int m_current = -1; // the frame the decoder gave last, -1 when not known
    QImage m_picture;
    int m_pictureIndex = -1; // the frame m_picture shows
};
