// Starts the built program in a folder of its own, under the offscreen platform, and
// checks what it shows and logs. VELTRIN_AUTO_ANSWER makes its message boxes report
// themselves and close; VELTRIN_QUIT_AFTER_MS ends it once the main window is up.
#include "emulator/PtyEmulator.h"
#include "platform/StringTable.h"
#include "platform/TextCodec.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

struct ProgramRun {
    int exitCode = -1;
    QString errors; // the program's standard error stream
};

class ProgramStartTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELTRIN_BIN_DIR "/Veltrin"), program()));
    }
    QString program() const { return m_dir.filePath(QStringLiteral("Veltrin")); }
    QString beside(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    void copySettings()
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELTRIN_BIN_DIR "/Veltrin.cfg"), beside("Veltrin.cfg")));
    }

    // Starts the program; it ends by itself `quitAfterMs` after its main window is up.
    void start(QProcess &process, const QStringList &args, int quitAfterMs)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VELTRIN_AUTO_ANSWER"), QStringLiteral("1"));
        env.insert(QStringLiteral("VELTRIN_QUIT_AFTER_MS"), QString::number(quitAfterMs));
        // Each test has its own temporary folder, so runs of other tests are no second copy.
        env.insert(QStringLiteral("TMPDIR"), m_dir.path());
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(QStringLiteral("/"));
        process.start(program(), args);
    }

    ProgramRun run(const QStringList &args, int quitAfterMs = 200)
    {
        QProcess process;
        start(process, args, quitAfterMs);
        ProgramRun result;
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
            ADD_FAILURE() << "the program did not end";
            return result;
        }
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.errors = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

    // The texts of the log's lines (stamp and blank cut off), "" for the empty line that a
    // text's own CR LF leaves.
    QStringList logTexts()
    {
        QFile file(beside("Veltrin.log"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        const QString all = FromCp1251(file.readAll());
        EXPECT_TRUE(all.endsWith(QStringLiteral("\r\n")));
        QStringList texts;
        const QRegularExpression stamp(QStringLiteral("^.*\\d:\\d\\d\\.\\d{3}\\S* (.*)$"));
        for (const QString &line : all.split(QStringLiteral("\r\n"))) {
            const QRegularExpressionMatch match = stamp.match(line);
            texts.append(match.hasMatch() ? match.captured(1) : line);
        }
        texts.removeLast(); // after the final CR LF
        return texts;
    }

    QTemporaryDir m_dir;
};

} // namespace

TEST_F(ProgramStartTest, WithoutSettingsFileShowsString1004AndEnds)
{
    const ProgramRun result = run({QStringLiteral("-LOG")});
    EXPECT_EQ(result.exitCode, 0);
    const QString message = FormatStr(LoadStr(1004), {beside("Veltrin.cfg")});
    EXPECT_TRUE(result.errors.contains(QStringLiteral("MESSAGE BOX [Ошибка] ") + message))
        << result.errors.toStdString();
    EXPECT_FALSE(result.errors.contains(QStringLiteral("MAIN WINDOW")));
    // The log has the start and the error that ended it.
    const QStringList texts = logTexts();
    ASSERT_GE(texts.size(), 2);
    EXPECT_EQ(texts[0], LoadStr(5000));
    EXPECT_TRUE(texts[1].contains(beside("Veltrin.cfg")));
    EXPECT_FALSE(texts.contains(LoadStr(5001)));
}

TEST_F(ProgramStartTest, WithSettingsFileShowsTheMainWindowAndLogsStartAndStop)
{
    copySettings();
    const ProgramRun result = run({QStringLiteral("/log")});
    EXPECT_EQ(result.exitCode, 0);
    EXPECT_TRUE(result.errors.contains(QStringLiteral("MAIN WINDOW [Велтрин] visible")))
        << result.errors.toStdString();
    EXPECT_FALSE(result.errors.contains(QStringLiteral("MESSAGE BOX")));
    EXPECT_EQ(logTexts(), (QStringList{LoadStr(5000), LoadStr(5001), QString()}));

    // A second run appends to the same log.
    EXPECT_EQ(run({QStringLiteral("-Log")}).exitCode, 0);
    EXPECT_EQ(logTexts(), (QStringList{LoadStr(5000), LoadStr(5001), QString(), LoadStr(5000), LoadStr(5001),
                                       QString()}));
}

TEST_F(ProgramStartTest, WithoutTheSwitchNoLogFileIsMade)
{
    copySettings();
    const ProgramRun started = run({QStringLiteral("LOG"), QStringLiteral("-LOG_MEASURE")});
    EXPECT_EQ(started.exitCode, 0);
    EXPECT_TRUE(started.errors.contains(QStringLiteral("MAIN WINDOW")));
    EXPECT_FALSE(QFileInfo::exists(beside("Veltrin.log")));
    QFile::remove(beside("Veltrin.cfg"));
    const ProgramRun failed = run({});
    EXPECT_TRUE(failed.errors.contains(QStringLiteral("MESSAGE BOX")));
    EXPECT_FALSE(QFileInfo::exists(beside("Veltrin.log")));
}

TEST_F(ProgramStartTest, WithLogTheSearchTrafficIsLoggedBetweenStartAndStop)
{
    emu::PtyEmulator hub;
    ASSERT_TRUE(hub.Start());
    QFile settings(beside("Veltrin.cfg"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("UseFTDI=0\r\nUseCDC=1\r\nTimeout=0\r\nSerialPorts=" + hub.Path().toUtf8() + "\r\n");
    settings.close();

    const ProgramRun result = run({QStringLiteral("-LOG")}, 4000);
    EXPECT_EQ(result.exitCode, 0);
    const QStringList texts = logTexts();
    ASSERT_GE(texts.size(), 4);
    EXPECT_EQ(texts.first(), LoadStr(5000));
    EXPECT_EQ(texts.mid(texts.size() - 2), (QStringList{LoadStr(5001), QString()}));
    // The detector's INFO request and the hub's answer, then the listing of its ports.
    EXPECT_TRUE(texts.filter(QRegularExpression(QStringLiteral("^SEND: "))).size() >= 2)
        << texts.join('\n').toStdString();
    EXPECT_TRUE(texts.filter(QRegularExpression(QStringLiteral("^RECV: "))).size() >= 2);
    EXPECT_GE(hub.Engine().RequestCount("INFO"), 2);
    EXPECT_EQ(hub.Engine().RequestCount("LIST"), 1);
}

TEST_F(ProgramStartTest, SecondCopyBringsTheFirstUpAndEndsWithoutLogging)
{
    QFile settings(beside("Veltrin.cfg"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("UseFTDI=0\r\n");
    settings.close();

    QProcess first;
    start(first, {QStringLiteral("-LOG")}, 6000);
    QString firstErrors;
    QElapsedTimer waited;
    waited.start();
    while (!firstErrors.contains(QStringLiteral("MAIN WINDOW")) && waited.elapsed() < 30000) {
        first.waitForReadyRead(100);
        firstErrors += QString::fromUtf8(first.readAllStandardError());
    }
    ASSERT_TRUE(firstErrors.contains(QStringLiteral("MAIN WINDOW"))) << firstErrors.toStdString();

    const ProgramRun second = run({QStringLiteral("-LOG")}, 200);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_FALSE(second.errors.contains(QStringLiteral("MAIN WINDOW"))) << second.errors.toStdString();
    EXPECT_FALSE(second.errors.contains(QStringLiteral("MESSAGE BOX")));

    ASSERT_TRUE(first.waitForFinished(60000));
    firstErrors += QString::fromUtf8(first.readAllStandardError());
    EXPECT_TRUE(firstErrors.contains(QStringLiteral("MAIN WINDOW ACTIVATED"))) << firstErrors.toStdString();
    // Only the first copy wrote to the log: one start, one stop.
    const QStringList texts = logTexts();
    EXPECT_EQ(texts.count(LoadStr(5000)), 1) << texts.join('\n').toStdString();
    EXPECT_EQ(texts.count(LoadStr(5001)), 1);
}
