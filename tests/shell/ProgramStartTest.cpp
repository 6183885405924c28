// Starts the built program in a folder of its own, under the offscreen platform, and
// checks what it shows and logs. VELTRIN_AUTO_ANSWER makes its message boxes report
// themselves and close; VELTRIN_QUIT_AFTER_MS ends it once the main window is up.
#include "platform/StringTable.h"
#include "platform/TextCodec.h"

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

    ProgramRun run(const QStringList &args)
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("VELTRIN_AUTO_ANSWER"), QStringLiteral("1"));
        env.insert(QStringLiteral("VELTRIN_QUIT_AFTER_MS"), QStringLiteral("200"));
        // Each run has its own temporary folder, so runs of other tests are no second copy.
        env.insert(QStringLiteral("TMPDIR"), m_dir.path());
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(QStringLiteral("/"));
        process.start(program(), args);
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
