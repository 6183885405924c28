// Starts the built program in a folder of its own under the offscreen platform.
// VELTRIN_AUTO_ANSWER makes its message boxes report themselves and close;
// VELTRIN_QUIT_AFTER_MS ends it once its window is up. Without a sound card (as on CI) the
// window reports its one mixer warning; with one, none.
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QDir>
#include <QTemporaryDir>
#include <unistd.h>
#include <gtest/gtest.h>

namespace
{

const QString kMixerWarning =
    QStringLiteral("MESSAGE BOX [Ошибка] Невозможно определить текущие установки громкости.");

class GeneratorProgramTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELTRIN_BIN_DIR "/Generator"), program()));
    }
    QString program() const { return m_dir.filePath(QStringLiteral("Generator")); }

    void start(QProcess &process, int quitAfterMs, const QString &tempFolder = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VELTRIN_AUTO_ANSWER"), QStringLiteral("1"));
        env.insert(QStringLiteral("VELTRIN_QUIT_AFTER_MS"), QString::number(quitAfterMs));
        // The lock and the socket live in the user's runtime folder: each test has its own.
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        env.insert(QStringLiteral("TMPDIR"), tempFolder.isEmpty() ? m_dir.path() : tempFolder);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(QStringLiteral("/"));
        process.start(program(), {});
    }

    // Runs the program to its end; its standard error stream.
    QString run(int quitAfterMs, const QString &tempFolder = {})
    {
        QProcess process;
        start(process, quitAfterMs, tempFolder);
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "the program did not end";
        }
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 0);
        return QString::fromUtf8(process.readAllStandardError());
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(GeneratorProgramTest, SecondCopyBringsTheFirstUpAndEndsWithoutAWindow)
{
    QProcess first;
    start(first, 4000);
    QString firstErrors;
    QElapsedTimer waited;
    waited.start();
    while (!firstErrors.contains(QStringLiteral("MAIN WINDOW [")) && waited.elapsed() < 30000) {
        first.waitForReadyRead(100);
        firstErrors += QString::fromUtf8(first.readAllStandardError());
    }
    ASSERT_TRUE(firstErrors.contains(QStringLiteral("MAIN WINDOW [Генератор] visible")))
        << firstErrors.toStdString();
    EXPECT_LE(firstErrors.count(QStringLiteral("MESSAGE BOX")), 1);
    if (firstErrors.contains(QStringLiteral("MESSAGE BOX"))) {
        EXPECT_TRUE(firstErrors.contains(kMixerWarning)) << firstErrors.toStdString();
    }

    const QString second = run(200);
    EXPECT_FALSE(second.contains(QStringLiteral("MAIN WINDOW"))) << second.toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("MESSAGE BOX"))) << second.toStdString();

    // The first copy hears of it while it still runs, then ends on its own.
    waited.restart();
    while (!firstErrors.contains(QStringLiteral("MAIN WINDOW ACTIVATED")) && waited.elapsed() < 30000) {
        first.waitForReadyRead(100);
        firstErrors += QString::fromUtf8(first.readAllStandardError());
    }
    EXPECT_TRUE(firstErrors.contains(QStringLiteral("MAIN WINDOW ACTIVATED"))) << firstErrors.toStdString();
    ASSERT_TRUE(first.waitForFinished(60000));
    EXPECT_EQ(first.exitCode(), 0);
}

TEST_F(GeneratorProgramTest, LockThatCannotBeMadeIsASystemError)
{
    // A folder holding a file where the lock belongs: no lock can be made there, and the
    // folder is nobody's abandoned lock to take over.
    const QString lock = m_dir.filePath(
        QStringLiteral("Generator-{DDEF2438-F3D0-4F97-9A8C-B9799D4DA0AE}-%1.lock").arg(::getuid()));
    ASSERT_TRUE(QDir().mkpath(lock + QStringLiteral("/kept")));
    const QString errors = run(200);
    EXPECT_TRUE(errors.contains(
        QStringLiteral("MESSAGE BOX [Ошибка] Системная ошибка: Невозможно создать обьект синхронизации.\r\n"
                       "Система сообщает: ")))
        << errors.toStdString();
    EXPECT_FALSE(errors.contains(QStringLiteral("MAIN WINDOW")));
}
