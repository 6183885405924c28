// Frame reader: on videos made by Debian's ffmpeg and by our writer, every frame asked for,
// in any order, is exactly that frame; the header's frame arithmetic; open failures.
#include "video/VideoFrameReader.h"

#include "VideoTestSupport.h"
#include "common/TempFileTest.h"
#include "core/Exceptions.h"
#include "platform/NumberFormat.h"
#include "shell/QtPrinters.h"
#include "video/AviWriter.h"
#include "video/FfmpegError.h"

#include <QFile>
#include <gtest/gtest.h>

#include <random>

extern "C" {
#include <libavutil/error.h>
}

namespace
{

class VideoFrameReaderTest : public TempFileTest
{
protected:
    // Our writer's uncompressed file of IndexedFrame pictures.
    QString writeIndexed(const QString &name, int frames, int periodMs)
    {
        const QString path = m_dir.filePath(name);
        auto writer = AviWriter::Open(path, periodMs);
        EXPECT_TRUE(writer);
        for (int i = 0; i < frames; ++i)
            EXPECT_EQ(writer->AddFrame(IndexedFrame(i)), AviResult::Ok);
        EXPECT_EQ(writer->Close(), AviResult::Ok);
        return path;
    }

    // Reads frames in a shuffled order with runs forward and jumps back, each exactly.
    void expectEveryFrameExact(VideoFrameReader &reader, int length)
    {
        std::vector<int> order;
        std::mt19937 random(17);
        for (int i = 0; i < 3 * length; ++i)
            order.push_back(int(random() % length));
        // Runs of single steps forward, and the ends.
        for (int i = 0; i < length; ++i)
            order.push_back(i);
        order.insert(order.end(), {length - 1, 0, length - 1, length - 2, 1, 1});
        for (int n : order)
            ASSERT_EQ(FrameIndexOf(reader.Frame(n)), n) << "frame " << n;
    }
};

TEST_F(VideoFrameReaderTest, EveryFrameOfFfmpegVideosIsExact)
{
    struct Case {
        const char *name;
        int frames;
        QString rate;
        QStringList codec;
        uint32_t scale, rate_;
    };
    const std::vector<Case> cases = {
        {"mjpeg.avi", 60, "25", {"-c:v", "mjpeg", "-q:v", "3"}, 1, 25},
        {"raw.avi", 20, "25", {"-c:v", "rawvideo", "-pix_fmt", "bgr24"}, 1, 25},
        {"ntsc.avi", 45, "30000/1001", {"-c:v", "mjpeg", "-q:v", "3"}, 1001, 30000},
        {"slow.avi", 5, "1/5", {"-c:v", "mjpeg", "-q:v", "3"}, 5, 1},
        // Key frames every 10 frames: the frames between are decoded from the key frame on.
        {"inter.avi", 60, "25", {"-c:v", "mpeg4", "-q:v", "2", "-g", "10"}, 1, 25},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = m_dir.filePath(c.name);
        MakeTestVideo(path, c.frames, c.rate, c.codec);
        VideoFrameReader reader;
        reader.Open(path);
        const tVideoFileInfo &info = reader.Info();
        EXPECT_EQ(info.dwWidth, 160u);
        EXPECT_EQ(info.dwHeight, 48u);
        EXPECT_EQ(info.dwScale, c.scale);
        EXPECT_EQ(info.dwRate, c.rate_);
        EXPECT_EQ(info.dwLength, uint32_t(c.frames));
        expectEveryFrameExact(reader, c.frames);
    }
}

TEST_F(VideoFrameReaderTest, OurWritersFramesComeBackUnchanged)
{
    const QString path = writeIndexed("ours.avi", 30, 100);
    VideoFrameReader reader;
    reader.Open(path);
    EXPECT_EQ(reader.Info().dwLength, 30u);
    EXPECT_DOUBLE_EQ(FrameTime(reader.Info(), 7), 0.7);
    expectEveryFrameExact(reader, 30);
    for (int n : {29, 3, 17})
        EXPECT_EQ(reader.Frame(n), IndexedFrame(n)) << n;
    for (int bad : {-1, 30, 1000})
        EXPECT_THROW(reader.Frame(bad), Exception) << bad;
    try {
        reader.Frame(30);
    } catch (const Exception &e) {
        EXPECT_EQ(e.message(), "Cannot get AVI frame");
    }
    reader.Close();
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_THROW(reader.Frame(0), Exception);
}

TEST(VideoFileInfo, FrameArithmetic)
{
    struct Case {
        uint32_t scale, rate, length;
        int fps, step;
        double time10; // time of frame 10
    };
    const std::vector<Case> cases = {
        {1, 25, 250, 25, 25, 0.4},
        {1, 25, 10, 25, 1, 0.4}, // shorter than a second: steps of 1 frame
        {1001, 30000, 300, 30, 30, 10 * 1001 / 30000.0},
        {100, 1000, 50, 10, 10, 1.0},
        {5, 1, 5, 1, 1, 50.0},                 // 0.2 fps counts as 1
        {200, 100, 5, 1, 1, 20.0},             // 0.5 fps rounds to 1
        {100, 249, 3, 3, 3, 100 * 10 / 249.0}, // 2.49 rounds up: the fraction is at least 0.49
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.scale << "/" << c.rate);
        tVideoFileInfo info;
        info.dwScale = c.scale;
        info.dwRate = c.rate;
        info.dwLength = c.length;
        EXPECT_EQ(FramesPerSecond(info), c.fps);
        EXPECT_EQ(DefaultStep(info), c.step);
        EXPECT_DOUBLE_EQ(FrameTime(info, 10), c.time10);
        for (int n : {0, 1, 3, 10, 299})
            EXPECT_EQ(FrameAtTime(info, FrameTime(info, n)), n) << n;
    }
    EXPECT_EQ(FramesPerSecond(tVideoFileInfo()), 1);
    EXPECT_EQ(FrameTime(tVideoFileInfo(), 5), 0);
}

TEST(VideoFileInfo, TimeFormat)
{
    const std::vector<std::pair<double, QString>> cases = {
        {0, "00:00.000"},        {1.005, "00:01.005"},      {75.5, "01:15.500"},     {59.9996, "01:00.000"},
        {3599.999, "59:59.999"}, {3723.004, "1:02:03.004"}, {36000, "10:00:00.000"},
    };
    for (const auto &[seconds, text] : cases)
        EXPECT_EQ(FormatVideoTime(seconds), text) << seconds;
}

TEST_F(VideoFrameReaderTest, FileInformationRows)
{
    const QString path = writeIndexed("info.avi", 25, 40);
    VideoFrameReader reader;
    reader.Open(path);
    const auto rows = VideoFileInfoRows(reader.Info(), path);
    const QString size =
        QString::number(QFile(path).size() / 1024.0, 'f', 1).replace('.', DecimalSeparator());
    using Rows = QVector<QPair<QString, QString>>;
    EXPECT_EQ(rows, (Rows{{"Имя файла", path},
                          {"Размер файла", size + " Кб"},
                          {"Разрешение", "160x48"},
                          {"Длительность, сек", "00:01.000"},
                          {"Количество кадров", "25"},
                          {"Кадров в секунду", "25"}}));
    // A file deleted since it was opened has no size row.
    QFile::remove(path);
    const auto gone = VideoFileInfoRows(reader.Info(), path);
    ASSERT_EQ(gone.size(), 5);
    EXPECT_EQ(gone[1].first, "Разрешение");
    // The duration of a slow video comes from its exact rate: 3 frames of 5 s.
    tVideoFileInfo slow;
    slow.dwScale = 5;
    slow.dwRate = 1;
    slow.dwLength = 3;
    EXPECT_EQ(VideoFileInfoRows(slow, path)[2].second, "00:15.000");
}

// A stream header whose length reads 0xFFFFFFFF: the frames the file holds are the count.
TEST_F(VideoFrameReaderTest, UnknownStreamLengthIsNoFrameCount)
{
    const QString path = writeIndexed("unknown.avi", 12, 100);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    QByteArray bytes = file.readAll();
    // "strh", its size, then fccType, fccHandler, flags, priority and language, initial
    // frames, scale, rate and start before the length.
    const qsizetype strh = bytes.indexOf("strh");
    ASSERT_GE(strh, 0);
    bytes.replace(strh + 8 + 32, 4, QByteArray(4, char(0xFF)));
    const qsizetype avih = bytes.indexOf("avih"); // the main header's total frames too
    ASSERT_GE(avih, 0);
    bytes.replace(avih + 8 + 16, 4, QByteArray(4, char(0xFF)));
    file.seek(0);
    ASSERT_EQ(file.write(bytes), bytes.size());
    file.close();

    VideoFrameReader reader;
    reader.Open(path);
    EXPECT_EQ(reader.Info().dwLength, 12u);
    EXPECT_EQ(reader.Frame(11), IndexedFrame(11));
    EXPECT_THROW(reader.Frame(12), Exception);
}

TEST_F(VideoFrameReaderTest, OpenFailures)
{
    const QString audio = m_dir.filePath("sound.wav");
    RunProgram("ffmpeg", {"-v", "error", "-f", "lavfi", "-i", "sine=d=0.2", audio});
    struct Case {
        const char *name;
        QString path;
        const char *message;
    };
    const std::vector<Case> cases = {
        {"missing file", m_dir.filePath("none.avi"), "A disk error occurred while opening the file."},
        {"no video file", write("junk.avi", QByteArray(4000, 'x')), "The file couldnot be read"},
        {"empty file", write("empty.avi", QByteArray()), "The file couldnot be read"},
        {"no video stream", audio, "Get AVI Video Stream error."},
    };
    for (const Case &c : cases) {
        VideoFrameReader reader;
        try {
            reader.Open(c.path);
            ADD_FAILURE() << c.name << " opened";
        } catch (const Exception &e) {
            EXPECT_EQ(e.message(), c.message) << c.name;
        }
        EXPECT_FALSE(reader.IsOpen()) << c.name;
    }
    // A reader keeps nothing of a file it failed to open after a good one.
    VideoFrameReader reader;
    reader.Open(writeIndexed("good.avi", 2, 100));
    EXPECT_THROW(reader.Open(m_dir.filePath("none.avi")), Exception);
    EXPECT_FALSE(reader.IsOpen());
    EXPECT_EQ(reader.Info().dwLength, 0u);
}

TEST(VideoOpenErrorMessage, Codes)
{
    const std::vector<std::pair<int, QString>> cases = {
        {AVERROR_DEMUXER_NOT_FOUND, "Error: Class not registred."},
        {AVERROR_INVALIDDATA, "The file couldnot be read"},
        {AVERROR(ENOMEM), "The file could not be opened because of insufficient memory."},
        {AVERROR(EIO), "A disk error occurred while reading the file."},
        {AVERROR(ENOENT), "A disk error occurred while opening the file."},
        {AVERROR(EACCES), "A disk error occurred while opening the file."},
        {-12345, "Unknown AVI file error. Error code: -12345"},
    };
    for (const auto &[code, message] : cases)
        EXPECT_EQ(VideoOpenErrorMessage(code), message) << code;
}

} // namespace
