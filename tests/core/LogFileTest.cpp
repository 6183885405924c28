/*
 * Checks the log file's writing rules. Without the switch (for example with only -LOG_MEASURE and
 * LOG on the command line) it creates no file and leaves an existing one untouched, while the /log
 * switch or a second constructor argument of true turns writing on. Each record is a locale time
 * stamp, a blank, the text in CP1251 and CR LF, and new records follow old content. Lines from two
 * threads stay whole, and a second writer on the same path is refused. The fixture gives each test
 * a temporary folder and resets the global command line after it, and texts() checks each stamp
 * before stripping it.
 */
#include "core/LogFile.h"

#include "core/AppParams.h"
#include "core/Exceptions.h"
#include "platform/TextCodec.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace
{

class LogFileTest : public ::testing::Test
{
protected:
    // The command line is global state, so whatever a test set is undone here before the next test
    // runs.
    void TearDown() override { ResetCommandLine(); }
    QString path() const { return m_dir.filePath(QStringLiteral("Veltrin.log")); }
    QByteArray contents() const
    {
        QFile file(path());
        if (!file.open(QIODevice::ReadOnly))
            return {};
        return file.readAll();
    }
    // The lines without their stamps; every line must be stamp, blank, text, CR LF.
    QList<QByteArray> texts() const
    {
        QList<QByteArray> result;
        QByteArray all = contents();
        EXPECT_TRUE(all.isEmpty() || all.endsWith("\r\n"));
        // A stamp of the current time gives the length to strip, which assumes each line's stamp
        // is as long as one taken now.
        const QByteArray stamp = ToCp1251(tLogFile::TimeStamp());
        for (const QByteArray &line : all.split('\n')) {
            if (line.isEmpty() || line == "\r")
                continue; // the empty line a text's own CR LF leaves
            EXPECT_TRUE(line.endsWith('\r'));
            // Same length as a stamp of now, and the time ends in seconds, a point and 3 digits.
            EXPECT_GT(line.size(), stamp.size());
            const QByteArray head = line.left(stamp.size());
            EXPECT_TRUE(QRegularExpression(QStringLiteral(":\\d\\d\\.\\d{3}"))
                            .match(QString::fromLatin1(head))
                            .hasMatch())
                << head.toStdString();
            EXPECT_EQ(line[stamp.size()], ' ');
            // Drops the stamp and the blank after it, then the trailing CR that split('\n') left
            // on the line.
            result.append(line.mid(stamp.size() + 1).chopped(1));
        }
        return result;
    }
    QTemporaryDir m_dir;
};

} // namespace

TEST_F(LogFileTest, WithoutTheSwitchNoFileIsTouched)
{
    // These arguments look like the switch but do not turn writing on, so the log must neither
    // create the file nor write to it.
    SetCommandLine({QStringLiteral("-LOG_MEASURE"), QStringLiteral("LOG")});
    {
        tLogFile log(path());
        log.Log(QStringLiteral("dropped"));
        EXPECT_FALSE(log.IsWriting());
    }
    EXPECT_FALSE(QFileInfo::exists(path()));

    // A file from an earlier run must keep both its bytes and its modification time when a log
    // without the switch is made over it.
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier run\r\n");
    old.close();
    const QDateTime modified = QFileInfo(path()).lastModified();
    {
        tLogFile log(path());
        log.Log(QStringLiteral("dropped"));
    }
    EXPECT_EQ(contents(), QByteArray("earlier run\r\n"));
    EXPECT_EQ(QFileInfo(path()).lastModified(), modified);
}

TEST_F(LogFileTest, TheSwitchCreatesTheFileWithExactlyTheLinesLogged)
{
    SetCommandLine({QStringLiteral("/log")});
    {
        tLogFile log(path());
        EXPECT_TRUE(log.IsWriting());
        log.Log(QStringLiteral("Запуск программы."));
        log.Log(QString());
        log.Log("ascii");
        log.Log(QByteArray("\x00\xFF\x01", 3)); // raw bytes go out unchanged
        // The CR LF inside the text is kept, so this record ends in two of them, which is what the
        // endsWith check below relies on.
        log.Log(QStringLiteral("Остановка программы.\r\n"));
    }
    const QByteArray all = contents();
    EXPECT_TRUE(
        all.contains(" \xC7\xE0\xEF\xF3\xF1\xEA \xEF\xF0\xEE\xE3\xF0\xE0\xEC\xEC\xFB.\r\n")); // CP1251
    EXPECT_TRUE(all.endsWith("\r\n\r\n")); // the last record's own CR LF leaves an empty line
    const QList<QByteArray> lines = texts();
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], ToCp1251(QStringLiteral("Запуск программы.")));
    EXPECT_EQ(lines[1], QByteArray());
    EXPECT_EQ(lines[2], QByteArray("ascii"));
    EXPECT_EQ(lines[3], QByteArray("\x00\xFF\x01", 3));
    EXPECT_EQ(lines[4], ToCp1251(QStringLiteral("Остановка программы.")));
}

TEST_F(LogFileTest, NewLinesFollowTheOldContent)
{
    QFile old(path());
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("earlier run\r\n");
    old.close();
    {
        // With true the log writes without any switch, and the earlier content stays at the front
        // of the file.
        tLogFile log(path(), true);
        log.Log(QStringLiteral("next"));
    }
    const QByteArray all = contents();
    EXPECT_TRUE(all.startsWith("earlier run\r\n"));
    EXPECT_TRUE(all.endsWith(" next\r\n"));
}

TEST_F(LogFileTest, StampIsTheCurrentLocalTime)
{
    const QString stamp = tLogFile::TimeStamp();
    const QLocale locale = QLocale::system();
    // Yesterday's date is accepted as well, for a run where midnight passes between taking the
    // stamp and reading the date.
    EXPECT_TRUE(stamp.startsWith(locale.toString(QDate::currentDate(), QLocale::ShortFormat)) ||
                stamp.startsWith(locale.toString(QDate::currentDate().addDays(-1), QLocale::ShortFormat)))
        << stamp.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral(":\\d\\d\\.\\d{3}")).match(stamp).hasMatch())
        << stamp.toStdString();
}

TEST_F(LogFileTest, StampFollowsTheRegionalFormats)
{
    // 14:07:09 and 45 ms on 5 March 2024: the time ends in a point and three digits, a
    // time-zone field goes (with its brackets), digits of other scripts come out as ASCII.
    const QDateTime time(QDate(2024, 3, 5), QTime(14, 7, 9, 45));
    struct Case {
        const char *locale, *stamp;
    } cases[] = {
        {"ru_RU", "05.03.2024 14:07:09.045"},
        {"en_US", "3/5/24 2:07:09.045 PM"},
        {"es_ES", "5/3/24 14:07:09.045"},
        {"fa_IR", "2024/3/5 14:07:09.045"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(tLogFile::TimeStamp(QLocale(QString::fromLatin1(c.locale)), time), QString::fromUtf8(c.stamp))
            << c.locale;
}

TEST_F(LogFileTest, TwoThreadsGiveWholeLines)
{
    // Each thread writes 1000 lines of 300 equal bytes; a line that mixes the two characters, or
    // is cut short, counts as torn.
    const QByteArray a(300, 'a');
    const QByteArray b(300, 'b');
    {
        tLogFile log(path(), true);
        auto writer = [&log](const QByteArray &text) {
            for (int i = 0; i < 1000; ++i)
                log.Log(text);
        };
        std::thread first(writer, a);
        std::thread second(writer, b);
        first.join();
        second.join();
    }
    int countA = 0, countB = 0;
    for (const QByteArray &line : texts()) {
        if (line == a)
            ++countA;
        else if (line == b)
            ++countB;
        else
            ADD_FAILURE() << "torn line: " << line.left(40).toStdString();
    }
    EXPECT_EQ(countA, 1000);
    EXPECT_EQ(countB, 1000);
}

TEST_F(LogFileTest, FileThatCannotBeOpenedRaises)
{
    // A folder that does not exist makes the constructor throw rather than give a log that drops
    // its lines.
    EXPECT_THROW(tLogFile(m_dir.filePath(QStringLiteral("no/such/folder.log")), true), Exception);
    tLogFile first(path(), true);
    // A second writer (another copy of the program) is kept out.
    EXPECT_THROW(tLogFile(path(), true), Exception);
}

TEST_F(LogFileTest, ProgramLogHelperIsSafeWithoutALog)
{
    // The global starts out null, and the helper must then do nothing; once it points at a log,
    // the helper writes through it.
    ASSERT_EQ(ProgramLog, nullptr);
    LogToProgramLog("nothing happens");
    tLogFile log(path(), true);
    ProgramLog = &log;
    LogToProgramLog(QStringLiteral("through the global"));
    // The global is reset before the log goes out of scope, so it never points at a destroyed
    // object.
    ProgramLog = nullptr;
    EXPECT_EQ(texts(), QList<QByteArray>{"through the global"});
}
