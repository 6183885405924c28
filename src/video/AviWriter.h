#pragma once
// Writes a sequence of pictures as an AVI file with one video stream. Without a compressor
// the frames are uncompressed 24-bit device-independent bitmaps (bottom-up rows padded to
// four bytes), one key frame each; with one, they go through that encoder. Frame n stands
// at n * scale / rate seconds.
//
// The file is written under a temporary name beside the target and takes the target's
// name only when it was finished without a fault, so an existing file is replaced only by
// a complete new one and survives every failure.
#include <QImage>
#include <QString>
#include <QStringList>
#include <memory>

enum class AviResult {
    Ok,
    BadHandle, // no writer
    BadParam,  // the frame is no picture or differs in size or depth from the first; nothing written
    Error,     // a write failed before: the writer takes no more frames
    Failed,    // this call failed to write; from now on the writer takes no more frames
    NoFrames,  // closed without a frame: no file was made
};

class AviWriter
{
public:
    // The entry of the compressor list that means uncompressed frames.
    static const QString NoCompressor;

    // Opens a writer of frames lasting `periodMs` milliseconds (scale = period, rate = 1000),
    // or of frames lasting scale / rate seconds. `compressor` is an entry of Compressors();
    // an empty name, NoCompressor or a name that is not in the list write uncompressed
    // frames. Null, with `error` set to the user's message, when the file cannot be created.
    static std::unique_ptr<AviWriter> Open(const QString &fileName, int periodMs, QString *error = nullptr,
                                           const QString &compressor = QString());
    static std::unique_ptr<AviWriter> Open(const QString &fileName, int scale, int rate, QString *error,
                                           const QString &compressor = QString());
    // The encoders the AVI file format takes, by name, sorted.
    static QStringList Compressors();

    ~AviWriter(); // without Close the unfinished file is removed
    AviWriter(const AviWriter &) = delete;
    AviWriter &operator=(const AviWriter &) = delete;

    // Appends one frame. The first frame fixes the stream's size and depth.
    AviResult AddFrame(const QImage &frame);
    // Finishes the file and gives it its name. Ok, NoFrames, or the failure (also the
    // earlier one that stopped the frames), in which case no file was made. Further calls
    // give BadHandle.
    AviResult Close();

    // The user's message for the last result other than Ok.
    QString ErrorText() const { return m_errorText; }
    int FrameCount() const { return m_frameIndex; }
    QString FileName() const { return m_fileName; }

private:
    struct Context;
    AviWriter();
    AviResult fail(AviResult result, const QString &text);
    bool writeFailed(int averror, const QString &what); // records a failed write; false
    bool startStream(const QImage &frame);
    bool writeRaw(const QImage &frame);
    bool encode(const QImage *frame);
    void discard();

    std::unique_ptr<Context> m_c;
    QString m_fileName;
    QString m_tempName;
    QString m_errorText;
    QString m_failure; // the write failure that stopped the writer
    int m_scale = 1;
    int m_rate = 1;
    int m_frameIndex = 0;
    QSize m_size;
    int m_depth = 0;
    bool m_failed = false;
    bool m_closed = false;
};
