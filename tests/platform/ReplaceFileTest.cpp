// Whole-file replacement: a file made piece by piece, the permissions of a new file from
// the process's mask, and that mask read without ever being changed.
#include "platform/ReplaceFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace
{

class ScopedUmask
{
public:
    explicit ScopedUmask(mode_t mask) : m_old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(m_old); }

private:
    mode_t m_old;
};

mode_t modeOf(const QString &path)
{
    struct stat info {
    };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
    return info.st_mode & 07777;
}

} // namespace

TEST(ReplaceFile, PiecesMakeTheFileWithTheModeTheMaskGives)
{
    QTemporaryDir dir;
    ScopedUmask mask(027);
    EXPECT_EQ(ProcessUmask(), mode_t(027));
    const QString path = dir.filePath("pieces.txt");
    int calls = 0;
    QString error;
    ASSERT_TRUE(WriteFileReplacing(
        path,
        [&calls]() -> QByteArray {
            ++calls;
            return calls <= 3 ? QByteArray(70000, char('a' + calls)) : QByteArray();
        },
        &error))
        << error.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(70000, 'b') + QByteArray(70000, 'c') + QByteArray(70000, 'd'));
    EXPECT_EQ(modeOf(path), mode_t(0640));
}

// Reading the mask never opens a moment in which a file made by another thread gets
// other permissions than the mask gives.
TEST(ReplaceFile, ReadingTheMaskLeavesOtherThreadsFilesAlone)
{
    QTemporaryDir dir;
    ScopedUmask mask(022);
    std::atomic<bool> done{false};
    std::atomic<int> wrongModes{0}, made{0};
    std::thread maker([&] {
        const QByteArray path = QFile::encodeName(dir.filePath("other"));
        while (!done) {
            const int fd = ::open(path.constData(), O_CREAT | O_EXCL | O_WRONLY, 0666);
            if (fd < 0)
                continue;
            struct stat info {
            };
            if (::fstat(fd, &info) == 0 && (info.st_mode & 07777) != 0644)
                ++wrongModes;
            ::close(fd);
            ::unlink(path.constData());
            ++made;
        }
    });
    for (int i = 0; i < 20000 || (made < 100 && i < 2000000); ++i)
        ASSERT_EQ(ProcessUmask(), mode_t(022));
    done = true;
    maker.join();
    EXPECT_EQ(wrongModes, 0) << "of " << made << " files";
}
