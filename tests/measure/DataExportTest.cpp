// Saving text and pictures: the bytes of the text file, a BMP another reader opens, and
// a failed save that leaves the old file and says why.
#include "measure/DataExport.h"
#include "common/TempFileTest.h"
#include "core/Exceptions.h"

#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace
{

class DataExportTest : public TempFileTest
{
};

TEST_F(DataExportTest, TextIsCp1251WithCrLfAfterEveryLine)
{
    const QString path = m_dir.filePath("data.txt");
    SaveLinesToFile({"t, с\tU, В", "0,5\t1,25", "", "1\t"}, path);
    EXPECT_EQ(read(path), QByteArray("t, \xF1\tU, \xC2\r\n0,5\t1,25\r\n\r\n1\t\r\n"));

    SaveLinesToFile({}, path); // an empty list makes an empty file
    EXPECT_EQ(read(path), QByteArray());
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList{"data.txt"}); // no temporary left
}

// Files may grow only so far while it lives; writing beyond that fails as a full disk does.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit limit = m_saved;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_saved{};
    void (*m_signal)(int);
};

TEST_F(DataExportTest, FailedSaveLeavesTheOldFile)
{
    const QString text = write("data.txt", "old\r\n");
    const QString picture = write("picture.bmp", "old picture");
    {
        FileSizeLimit limit(64);
        try {
            SaveLinesToFile(QStringList(100, QString(40, u'x')), text);
            ADD_FAILURE() << "the save succeeded";
        } catch (const EFCreateError &error) {
            EXPECT_TRUE(
                error.message().startsWith("Невозможно сохранить файл '" + text + "'.\r\nСистема сообщает: "))
                << error.message().toStdString();
        }
    }
    EXPECT_EQ(read(text), "old\r\n");
    EXPECT_THROW(SaveImageToBmp(QImage(), picture), EFCreateError); // nothing to write
    EXPECT_EQ(read(picture), "old picture");
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList({"data.txt", "picture.bmp"}));

    EXPECT_THROW(SaveLinesToFile({"a"}, m_dir.filePath("missing/data.txt")), EFCreateError);
}

TEST_F(DataExportTest, PictureIsA24BitBmp)
{
    QLabel widget("Picture");
    widget.setAutoFillBackground(true);
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, QColor(0, 128, 255));
    widget.setPalette(palette);
    widget.resize(61, 33); // a row length that needs padding to 4 bytes
    const QString path = m_dir.filePath("window.bmp");
    SaveWidgetPicture(&widget, path);

    const QByteArray bytes = read(path);
    ASSERT_GE(bytes.size(), 54);
    EXPECT_EQ(bytes.left(2), "BM");
    EXPECT_EQ(quint8(bytes[28]) | quint8(bytes[29]) << 8, 24); // bits per pixel
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), "bmp");
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull()) << reader.errorString().toStdString();
    EXPECT_EQ(image.size(), QSize(61, 33));
    EXPECT_EQ(image.pixelColor(1, 1), QColor(0, 128, 255));
    EXPECT_EQ(image.pixelColor(60, 32), QColor(0, 128, 255));
}

} // namespace
