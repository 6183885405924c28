/*
 * Builds the video tests' inputs and checks. IndexedFrame paints a frame's index as dark or light
 * 16-pixel column blocks, and FrameIndexOf reads the index back from the block centres.
 * MakeTestVideo has ffmpeg draw the same block pattern, so files made outside the code under test
 * can be checked by index too. RunProgram runs the ffmpeg and ffprobe helpers and records a test
 * failure instead of throwing. WaitFor spins the Qt event loop for timer-driven results, and
 * FileSizeLimit lowers the file-size limit only while it exists.
 */
#include "VideoTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QPainter>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>

namespace
{
// Width of one bit block, in pixels.
constexpr int kBlock = 16;
constexpr int kBitsHeight = 32; // rows of the bit blocks; the strip lies below them
} // namespace

QImage IndexedFrame(int index, QSize size)
{
    QImage frame(size, QImage::Format_RGB888);
    for (int y = 0; y < size.height(); ++y) {
        uchar *row = frame.scanLine(y);
        for (int x = 0; x < size.width(); ++x) {
            uchar *p = row + 3 * x;
            if (y < kBitsHeight) {
                // Block x/16 shows bit x/16 of the index: for index 5 (binary 101), blocks 0 and 2
                // are white.
                const uchar v = (index >> (x / kBlock)) & 1 ? 255 : 0;
                p[0] = p[1] = p[2] = v;
            } else {
                // The strip differs by row, column and index. Swapped rows or channels therefore
                // change the bytes.
                p[0] = uchar(x * 7 + index);
                p[1] = uchar(y * 13);
                p[2] = uchar(x ^ y);
            }
        }
    }
    return frame;
}

int FrameIndexOf(const QImage &frame)
{
    const QImage rgb = frame.convertToFormat(QImage::Format_RGB888);
    int index = 0;
    // A 160-pixel frame holds 10 blocks. The cap of 30 keeps the shift within an int.
    for (int b = 0; b < rgb.width() / kBlock && b < 30; ++b) {
        // Samples the centre of each block. Taking min() keeps the sample inside frames that are
        // shorter than 32 rows.
        const QColor c = rgb.pixelColor(b * kBlock + kBlock / 2, std::min(kBitsHeight, rgb.height()) / 2);
        const int v = (c.red() + c.green() + c.blue()) / 3;
        // Above 192 counts as a 1 and below 64 as a 0; anything between means the block is
        // unreadable.
        if (v > 192)
            index |= 1 << b;
        else if (v >= 64)
            return -1;
    }
    return index;
}

QByteArray RunProgram(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // After a minute the process is killed and waited for a little longer, so it does not outlive
    // the call.
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(5000);
        ADD_FAILURE() << program.toStdString() << " did not end: " << process.errorString().toStdString();
        return {};
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(' ').toStdString() << " failed:\n"
                      << process.readAllStandardError().toStdString();
        return {};
    }
    return process.readAllStandardOutput();
}

QMap<QString, QString> ProbeVideo(const QString &path)
{
    const QByteArray out =
        RunProgram("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                               "stream=codec_name,width,height,r_frame_rate,nb_read_frames,pix_fmt", "-of",
                               "default=nw=1", path});
    QMap<QString, QString> values;
    for (const QByteArray &line : out.split('\n')) {
        const int eq = line.indexOf('=');
        // Lines without a key before '=' are skipped.
        if (eq > 0)
            values[QString::fromUtf8(line.left(eq))] = QString::fromUtf8(line.mid(eq + 1)).trimmed();
    }
    return values;
}

QByteArray DecodeToBgr24(const QString &path)
{
    return RunProgram("ffmpeg", {"-v", "error", "-i", path, "-f", "rawvideo", "-pix_fmt", "bgr24", "-"});
}

QByteArray Bgr24Bytes(const QImage &frame)
{
    const QImage bgr = frame.convertToFormat(QImage::Format_BGR888);
    QByteArray bytes;
    // Copying width × 3 bytes per row drops QImage's scan-line padding.
    for (int y = 0; y < bgr.height(); ++y)
        bytes.append(reinterpret_cast<const char *>(bgr.constScanLine(y)), bgr.width() * 3);
    return bytes;
}

void MakeTestVideo(const QString &path, int frames, const QString &rate, const QStringList &codec, QSize size)
{
    // geq sets each pixel to 255 × bit floor(X/16) of frame number N, which is IndexedFrame's
    // block rule over the whole height.
    const QString source =
        QStringLiteral(
            "color=c=black:s=%1x%2:r=%3,format=gray,geq=lum='255*mod(floor(N/pow(2,floor(X/%4))),2)'")
            .arg(size.width())
            .arg(size.height())
            .arg(rate)
            .arg(kBlock);
    RunProgram("ffmpeg", QStringList{"-v", "error", "-y", "-f", "lavfi", "-i", source, "-frames:v",
                                     QString::number(frames)} +
                             codec + QStringList{path});
}

bool WaitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        const qint64 left = timeoutMs - clock.elapsed();
        if (left <= 0)
            return false;
        // Waits at most 50 ms per round, so `done` is checked again even when no event arrives.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, int(std::min<qint64>(left, 50)));
    }
    return true;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    getrlimit(RLIMIT_FSIZE, &m_old);
    // SIGXFSZ is ignored, so a write past the limit fails instead of ending the process. Only the
    // soft limit is changed.
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    // Restores the limit, then the handler.
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
}
