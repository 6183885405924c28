// AVI writer: the files it makes, read by Debian's ffprobe and ffmpeg; refused frames; the
// failure that stops it; replacing an existing file only with a complete new one.
#include "video/AviWriter.h"

#include "VideoTestSupport.h"
#include "common/TempFileTest.h"
#include "shell/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

namespace
{

// The fixture writes into the temporary folder m_dir of TempFileTest. open reports a failed Open
// through EXPECT but still returns the null writer, so each caller must ASSERT on it before use.
class AviWriterTest : public TempFileTest
{
protected:
    // periodMs is the time per frame, so the default 100 ms gives the frame rate 10/1 and 40 ms
    // gives 25/1, as the probes below expect. An empty compressor name writes uncompressed frames.
    std::unique_ptr<AviWriter> open(const QString &name, int periodMs = 100, const QString &compressor = {})
    {
        QString error;
        auto writer = AviWriter::Open(m_dir.filePath(name), periodMs, &error, compressor);
        EXPECT_TRUE(writer) << error.toStdString();
        return writer;
    }
    // Every file in the folder, hidden ones too.
    QStringList files() const { return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden); }
};

TEST_F(AviWriterTest, UncompressedFramesReadBackByteForByteTheRightWayUp)
{
    // An odd width, so that the rows of the file are padded to four bytes.
    const QSize size(35, 40);
    auto writer = open("raw.avi");
    ASSERT_TRUE(writer);
    QByteArray expected;
    // Seven distinct frames; their BGR24 bytes, joined in order, are what decoding the finished
    // file must give back.
    for (int i = 0; i < 7; ++i) {
        const QImage frame = IndexedFrame(i, size);
        ASSERT_EQ(writer->AddFrame(frame), AviResult::Ok);
        expected += Bgr24Bytes(frame);
    }
    EXPECT_EQ(writer->FrameCount(), 7);
    // The new file is at the target path only after Close (see the replacement test), so probing
    // has to come after it.
    ASSERT_EQ(writer->Close(), AviResult::Ok) << writer->ErrorText().toStdString();

    const QString path = m_dir.filePath("raw.avi");
    const auto probe = ProbeVideo(path);
    EXPECT_EQ(probe["codec_name"], "rawvideo");
    EXPECT_EQ(probe["pix_fmt"], "bgr24");
    // Each row holds 35 × 3 = 105 bytes of pixels, padded in the file to 108.
    EXPECT_EQ(probe["width"], "35");
    EXPECT_EQ(probe["height"], "40");
    EXPECT_EQ(probe["r_frame_rate"], "10/1");
    EXPECT_EQ(probe["nb_read_frames"], "7");
    EXPECT_EQ(DecodeToBgr24(path), expected);
    // A device-independent bitmap stream: BI_RGB, 24 bits, positive (bottom-up) height.
    const QByteArray file = read(path);
    // The first "strf" tag starts the stream format chunk. Its 4-byte tag and 4-byte size put the
    // bitmap header at strf + 8.
    const qsizetype strf = file.indexOf("strf");
    ASSERT_GT(strf, 0);
    const auto le32 = [&file](qsizetype at) { return qFromLittleEndian<qint32>(file.constData() + at); };
    const auto le16 = [&file](qsizetype at) { return qFromLittleEndian<qint16>(file.constData() + at); };
    // Offsets inside the header: biSize 0, biWidth 4, biHeight 8, biPlanes 12, biBitCount 14,
    // biCompression 16.
    EXPECT_EQ(le32(strf + 8 + 4), 35);  // biWidth
    EXPECT_EQ(le32(strf + 8 + 8), 40);  // biHeight
    EXPECT_EQ(le16(strf + 8 + 14), 24); // biBitCount
    EXPECT_EQ(le32(strf + 8 + 16), 0);  // biCompression
}

TEST_F(AviWriterTest, FrameRates)
{
    struct Case {
        int scale, rate;
        const char *frameRate;
    };
    // The frame rate is rate/scale: 1000/100 = 10, 30000/1001 kept as a fraction, 1/5 is one frame
    // every five seconds, and 1000/40 = 25. This overload of Open takes scale and rate directly
    // instead of a period.
    for (const Case &c : {Case{100, 1000, "10/1"}, Case{1001, 30000, "30000/1001"}, Case{5, 1, "1/5"},
                          Case{40, 1000, "25/1"}}) {
        const QString path = m_dir.filePath(QStringLiteral("rate%1.avi").arg(c.rate));
        QString error;
        auto writer = AviWriter::Open(path, c.scale, c.rate, &error);
        ASSERT_TRUE(writer) << error.toStdString();
        for (int i = 0; i < 3; ++i)
            ASSERT_EQ(writer->AddFrame(IndexedFrame(i, QSize(32, 32))), AviResult::Ok);
        ASSERT_EQ(writer->Close(), AviResult::Ok);
        EXPECT_EQ(ProbeVideo(path)["r_frame_rate"], c.frameRate);
    }
}

TEST_F(AviWriterTest, RefusedFramesLeaveTheWriterUsable)
{
    auto writer = open("refused.avi");
    ASSERT_TRUE(writer);
    const QSize size(32, 40);
    const QImage frame0 = IndexedFrame(0, size);
    // Before the first frame a missing picture is refused without fixing anything.
    EXPECT_EQ(writer->AddFrame(QImage()), AviResult::BadParam);
    ASSERT_EQ(writer->AddFrame(frame0), AviResult::Ok);
    const QImage frame1 = IndexedFrame(1, size);
    struct Case {
        const char *name;
        QImage frame;
    };
    // Each case differs from frame0 in one respect: no picture, width, height or bit depth. The
    // size and depth set by the first accepted frame are checked against every later one.
    const std::vector<Case> refused = {
        {"no picture", QImage()},
        {"wider", IndexedFrame(9, QSize(48, 40))},
        {"lower", IndexedFrame(9, QSize(32, 39))},
        {"other depth", frame1.convertToFormat(QImage::Format_RGB32)},
    };
    for (const Case &c : refused) {
        // A refusal sets ErrorText but, unlike a write failure, does not stop the writer.
        EXPECT_EQ(writer->AddFrame(c.frame), AviResult::BadParam) << c.name;
        EXPECT_FALSE(writer->ErrorText().isEmpty()) << c.name;
    }
    // The next proper frame goes where the refused ones would have gone.
    ASSERT_EQ(writer->AddFrame(frame1), AviResult::Ok);
    // Another format of the same depth is the same picture.
    ASSERT_EQ(writer->AddFrame(IndexedFrame(2, size).convertToFormat(QImage::Format_BGR888)), AviResult::Ok);
    ASSERT_EQ(writer->Close(), AviResult::Ok);
    // After Close the writer is finished, so further Close and AddFrame calls both give BadHandle.
    EXPECT_EQ(writer->Close(), AviResult::BadHandle);
    EXPECT_EQ(writer->AddFrame(frame0), AviResult::BadHandle);
    const QString path = m_dir.filePath("refused.avi");
    EXPECT_EQ(ProbeVideo(path)["nb_read_frames"], "3");
    // The decoded stream holds exactly the three accepted frames, and the BGR888 frame decodes to
    // the same bytes as its source.
    EXPECT_EQ(DecodeToBgr24(path),
              Bgr24Bytes(frame0) + Bgr24Bytes(frame1) + Bgr24Bytes(IndexedFrame(2, size)));
}

TEST_F(AviWriterTest, ExistingFileIsReplacedOnlyByACompleteOne)
{
    // The old content is plain text, not a video, so an AVI found at path afterwards can only come
    // from this writer.
    const QString path = write("old.avi", "the old recording");
    auto writer = open("old.avi");
    ASSERT_TRUE(writer);
    ASSERT_EQ(writer->AddFrame(IndexedFrame(1, QSize(16, 16))), AviResult::Ok);
    EXPECT_EQ(read(path), "the old recording"); // still there while the new one grows
    ASSERT_EQ(writer->Close(), AviResult::Ok);
    EXPECT_EQ(ProbeVideo(path)["nb_read_frames"], "1");
    // files() lists hidden files too, so this also shows that no file used while writing is left
    // behind.
    EXPECT_EQ(files(), QStringList{"old.avi"}); // no leftovers

    // A writer that gets no frame, or is dropped unfinished, leaves the old file alone.
    const QString other = write("other.avi", "kept");
    auto empty = open("other.avi");
    // With no frame added, Close gives NoFrames with a reason, and the old file stays.
    EXPECT_EQ(empty->Close(), AviResult::NoFrames);
    EXPECT_FALSE(empty->ErrorText().isEmpty());
    auto dropped = open("other.avi");
    ASSERT_EQ(dropped->AddFrame(IndexedFrame(1, QSize(16, 16))), AviResult::Ok);
    // Destroying a writer that was never closed discards its frames.
    dropped.reset();
    EXPECT_EQ(read(other), "kept");
    EXPECT_EQ(files(), (QStringList{"old.avi", "other.avi"}));
}

TEST_F(AviWriterTest, FileThatCannotBeCreatedGivesNoWriter)
{
    QString error;
    // A path inside a missing folder cannot be created, and the error names that path. A period of
    // 0 ms is refused as well.
    EXPECT_FALSE(AviWriter::Open(m_dir.filePath("missing/folder.avi"), 100, &error));
    EXPECT_TRUE(error.contains("missing/folder.avi")) << error.toStdString();
    EXPECT_FALSE(AviWriter::Open(m_dir.filePath("zero.avi"), 0, &error));
}

TEST_F(AviWriterTest, WriteFailureStopsTheWriterAndKeepsTheOldFile)
{
    const QString path = write("full.avi", "the old recording");
    auto writer = open("full.avi");
    ASSERT_TRUE(writer);
    AviResult result = AviResult::Ok;
    int written = 0;
    {
        // limit lasts until the closing brace. Each 160 × 120 frame is 160 × 120 × 3 = 57 600
        // bytes, so about four frames fit in 256 × 1024 = 262 144 bytes and the loop stops well
        // before 40.
        FileSizeLimit limit(256 * 1024);
        const QImage frame = IndexedFrame(3, QSize(160, 120)); // 57 KB a frame
        // written also counts the failing call, because ++written runs before the condition is
        // checked again.
        for (; written < 40 && result == AviResult::Ok; ++written)
            result = writer->AddFrame(frame);
        EXPECT_EQ(result, AviResult::Failed);
        EXPECT_LT(written, 40);
        const QString reason = writer->ErrorText();
        EXPECT_FALSE(reason.isEmpty());
        // From now on every frame is refused with the same reason, whatever it is.
        EXPECT_EQ(writer->AddFrame(frame), AviResult::Error);
        EXPECT_EQ(writer->AddFrame(QImage()), AviResult::BadParam);
        EXPECT_EQ(writer->AddFrame(frame), AviResult::Error);
        EXPECT_EQ(writer->ErrorText(), reason);
        EXPECT_EQ(writer->Close(), AviResult::Error);
        EXPECT_EQ(writer->ErrorText(), reason);
    }
    // The failed writer leaves the old file as it was, with no partial file beside it.
    EXPECT_EQ(read(path), "the old recording");
    EXPECT_EQ(files(), QStringList{"full.avi"});
}

TEST_F(AviWriterTest, Compressors)
{
    const QStringList names = AviWriter::Compressors();
    EXPECT_TRUE(names.contains("mjpeg"));
    EXPECT_TRUE(names.contains("mpeg4"));
    // rawvideo is not offered as a name; uncompressed output is reached through an empty or
    // unknown name.
    EXPECT_FALSE(names.contains("rawvideo"));
    for (const QString codec : {"mjpeg", "mpeg4", "ffv1"}) {
        SCOPED_TRACE(codec.toStdString());
        ASSERT_TRUE(names.contains(codec));
        // 40 ms per frame gives the 25/1 rate checked below.
        auto writer = open(codec + ".avi", 40, codec);
        ASSERT_TRUE(writer);
        for (int i = 0; i < 12; ++i)
            ASSERT_EQ(writer->AddFrame(IndexedFrame(i * 37)), AviResult::Ok)
                << writer->ErrorText().toStdString();
        ASSERT_EQ(writer->Close(), AviResult::Ok) << writer->ErrorText().toStdString();
        const auto probe = ProbeVideo(m_dir.filePath(codec + ".avi"));
        EXPECT_EQ(probe["codec_name"], codec);
        EXPECT_EQ(probe["r_frame_rate"], "25/1");
        EXPECT_EQ(probe["nb_read_frames"], "12");
    }
    // A name that is no compressor writes uncompressed frames.
    auto writer = open("unknown.avi", 100, "no such codec");
    ASSERT_EQ(writer->AddFrame(IndexedFrame(1)), AviResult::Ok);
    ASSERT_EQ(writer->Close(), AviResult::Ok);
    EXPECT_EQ(ProbeVideo(m_dir.filePath("unknown.avi"))["codec_name"], "rawvideo");
}

} // namespace
