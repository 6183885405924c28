// Starts the built program in a folder of its own, under the offscreen platform, and
// checks what it shows and logs. VELTRIN_AUTO_ANSWER makes its message boxes report
// themselves and close; VELTRIN_QUIT_AFTER_MS ends it once the main window is up.
#include "emulator/PtyEmulator.h"
#include "platform/SingleInstance.h"
#include "platform/StringTable.h"
#include "platform/TextCodec.h"
#include "shell/Application.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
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
        // Each test has its own runtime folder for the single-copy lock, so runs of other
        // tests are no second copy; the programs it starts inherit it.
        m_hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        m_oldRuntime = qgetenv("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_dir.path()));
    }
    void TearDown() override
    {
        if (m_hadRuntime)
            qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    QString program() const { return m_dir.filePath(QStringLiteral("Veltrin")); }
    QString beside(const char *name) const { return m_dir.filePath(QString::fromUtf8(name)); }
    void copySettings()
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(VELTRIN_BIN_DIR "/Veltrin.cfg"), beside("Veltrin.cfg")));
    }

    // Starts the program; it ends by itself `quitAfterMs` after its main window is up.
    void start(QProcess &process, const QStringList &args, int quitAfterMs,
               const QString &workingFolder = QStringLiteral("/"))
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VELTRIN_AUTO_ANSWER"), QStringLiteral("1"));
        env.insert(QStringLiteral("VELTRIN_QUIT_AFTER_MS"), QString::number(quitAfterMs));
        env.insert(QStringLiteral("TMPDIR"), m_temporaryFolder.isEmpty() ? m_dir.path() : m_temporaryFolder);
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(workingFolder);
        process.start(program(), args);
    }

    // Reads the program's error stream until it holds `text` (at most `ms`); all read so far.
    static QString readUntil(QProcess &process, const QString &text, QString &errors, int ms = 30000)
    {
        QElapsedTimer waited;
        waited.start();
        while (!errors.contains(text) && waited.elapsed() < ms && process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(100);
            errors += QString::fromUtf8(process.readAllStandardError());
        }
        errors += QString::fromUtf8(process.readAllStandardError());
        return errors;
    }

    static void stop(QProcess &process)
    {
        if (process.state() == QProcess::NotRunning)
            return;
        process.kill();
        process.waitForFinished(30000);
    }

    ProgramRun run(const QStringList &args, int quitAfterMs = 200,
                   const QString &workingFolder = QStringLiteral("/"))
    {
        QProcess process;
        start(process, args, quitAfterMs, workingFolder);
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
    QString m_temporaryFolder; // TMPDIR of the programs started; the test's folder when empty
    bool m_hadRuntime = false;
    QByteArray m_oldRuntime;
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

// What a start finds at the lock's path. Each case ends in exactly one running copy: the
// start brings up its main window and a second copy then only raises it (no window, no box,
// no log line), or the start says in the error box why it cannot go on.
enum class LockLeft {
    Nothing,
    KilledCopy,
    EmptyFile,
    RandomBytes,
    EmptyFolder,
    FolderWithFile,
    TmpdirMissing
};

struct LockCase {
    const char *name;
    LockLeft left;
};

void PrintTo(const LockCase &c, std::ostream *out)
{
    *out << c.name;
}

class ProgramLockTest : public ProgramStartTest, public ::testing::WithParamInterface<LockCase>
{
protected:
    QString lockFile() const { return SingleInstance(ProgramInstanceKey()).LockFileName(); }
    void leave(LockLeft left)
    {
        QFile file(lockFile());
        switch (left) {
        case LockLeft::Nothing:
            break;
        case LockLeft::KilledCopy: {
            QProcess copy;
            start(copy, {QStringLiteral("-LOG")}, 120000);
            QString errors;
            ASSERT_TRUE(readUntil(copy, QStringLiteral("MAIN WINDOW"), errors)
                            .contains(QStringLiteral("MAIN WINDOW")))
                << errors.toStdString();
            stop(copy);
            ASSERT_TRUE(file.exists());
            break;
        }
        case LockLeft::EmptyFile:
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            break;
        case LockLeft::RandomBytes: {
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            QByteArray noise(4096, '\0');
            for (char &byte : noise)
                byte = char(QRandomGenerator::global()->bounded(256));
            file.write(noise);
            break;
        }
        case LockLeft::FolderWithFile:
            ASSERT_TRUE(QDir().mkpath(lockFile() + QStringLiteral("/kept")));
            [[fallthrough]];
        case LockLeft::EmptyFolder:
            ASSERT_TRUE(QDir().mkpath(lockFile()));
            break;
        case LockLeft::TmpdirMissing:
            m_temporaryFolder = beside("no-such-folder");
            break;
        }
    }
};

TEST_P(ProgramLockTest, EndsInOneRunningCopy)
{
    QFile settings(beside("Veltrin.cfg"));
    ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
    settings.write("UseFTDI=0\r\n");
    settings.close();
    const LockLeft left = GetParam().left;
    leave(left);
    if (HasFatalFailure())
        return;

    if (left == LockLeft::FolderWithFile) {
        const ProgramRun refused = run({QStringLiteral("-LOG")});
        EXPECT_EQ(refused.exitCode, 0);
        const QString why = LoadStr(903) + LoadStr(1002) + QStringLiteral("Is a directory: ") + lockFile();
        EXPECT_TRUE(refused.errors.contains(QStringLiteral("MESSAGE BOX [Ошибка] ") + why))
            << refused.errors.toStdString();
        EXPECT_FALSE(refused.errors.contains(QStringLiteral("MAIN WINDOW")));
        EXPECT_TRUE(QFileInfo::exists(lockFile() + QStringLiteral("/kept")));
        return;
    }

    // The copies start from different working folders: the lock must not depend on it.
    QProcess first;
    start(first, {QStringLiteral("-LOG")}, 120000, m_dir.path());
    QString firstErrors;
    readUntil(first, QStringLiteral("MAIN WINDOW"), firstErrors);
    ASSERT_TRUE(firstErrors.contains(QStringLiteral("MAIN WINDOW [Велтрин] visible")))
        << firstErrors.toStdString();
    EXPECT_FALSE(firstErrors.contains(QStringLiteral("MESSAGE BOX"))) << firstErrors.toStdString();
    QFile log(beside("Veltrin.log"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray logBefore = log.readAll();
    log.close();

    const ProgramRun second = run({QStringLiteral("-LOG")}, 200);
    EXPECT_EQ(second.exitCode, 0);
    EXPECT_FALSE(second.errors.contains(QStringLiteral("MAIN WINDOW"))) << second.errors.toStdString();
    EXPECT_FALSE(second.errors.contains(QStringLiteral("MESSAGE BOX"))) << second.errors.toStdString();
    readUntil(first, QStringLiteral("MAIN WINDOW ACTIVATED"), firstErrors);
    EXPECT_TRUE(firstErrors.contains(QStringLiteral("MAIN WINDOW ACTIVATED"))) << firstErrors.toStdString();
    stop(first);
    // The second copy wrote nothing to the log.
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_EQ(log.readAll(), logBefore);
}

INSTANTIATE_TEST_SUITE_P(Cases, ProgramLockTest,
                         ::testing::Values(LockCase{"NoLock", LockLeft::Nothing},
                                           LockCase{"LockOfAKilledCopy", LockLeft::KilledCopy},
                                           LockCase{"EmptyLock", LockLeft::EmptyFile},
                                           LockCase{"RandomBytes", LockLeft::RandomBytes},
                                           LockCase{"EmptyFolderAtTheLockPath", LockLeft::EmptyFolder},
                                           LockCase{"FolderWithAFileAtTheLockPath", LockLeft::FolderWithFile},
                                           LockCase{"TmpdirMissing", LockLeft::TmpdirMissing}),
                         [](const ::testing::TestParamInfo<LockCase> &info) {
                             return std::string(info.param.name);
                         });
