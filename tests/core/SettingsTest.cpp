/*
 * Exercises tSettings, a list of name=value lines read from and written to a file, through
 * TempFileTest's temporary folder and its write/read helpers. A whole-file store keeps every line
 * as an entry, finds names case-insensitively at their first match, and writes all lines back with
 * CR LF endings. A section store loads and saves only the entries under one bracketed header and
 * merges its changes into the rest of the file. Failed loads and saves throw and leave the entries
 * and file name unchanged. AssignTo and the locking constructor argument are checked for deep
 * copies, self-assignment and access from two threads.
 */
#include "core/Settings.h"

#include "common/TempFileTest.h"

#include "core/Exceptions.h"
#include "platform/StringTable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <thread>

namespace
{

// Adds nothing: each test uses the base's m_dir, write() and read().
class SettingsTest : public TempFileTest
{
};

// Blanks belong to names and values, "=" may be in a value, one line has no "=", a name
// repeats in another letter case, the last line has no line end.
const QByteArray kWholeFile = "Alpha=1\r\nbeta =2\nGamma=a=b\rEmpty=\r\nNoEquals\r\nALPHA=second\r\nLast=x";

} // namespace

TEST_F(SettingsTest, ReadsNamesAndValuesAsWritten)
{
    // Lone CR, lone LF and CR LF each end a line, so the seven lines of kWholeFile give seven
    // entries, "NoEquals" among them.
    tSettings settings(write("v.cfg", kWholeFile), false);
    settings.Load();
    ASSERT_EQ(settings.GetCount(), 7);
    struct Case {
        const char *name, *value;
    } cases[] = {
        {"Alpha", "1"},   {"aLPHA", "1"}, // first of two, any letter case
        {"beta", ""},     {"beta ", "2"}, // the blank is part of the name
        {"Gamma", "a=b"}, {"Empty", ""},  {"Missing", ""}, {"Last", "x"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(settings.GetSettingByName(QString::fromUtf8(c.name)), QString::fromUtf8(c.value)) << c.name;
    // Lookup ignores letter case and stops at the first match, so "alpha" finds index 0 and never
    // the "ALPHA=second" line.
    EXPECT_EQ(settings.IndexOfName(QStringLiteral("alpha")), 0);
    EXPECT_EQ(settings.IndexOfName(QStringLiteral("missing")), -1);
    EXPECT_EQ(settings.GetNameByIndex(1), QStringLiteral("beta "));
    EXPECT_EQ(settings.GetNameByIndex(4), QString());              // no "=": empty name
    EXPECT_EQ(settings.GetSettingByIndex(5), QStringLiteral("1")); // the first line's value
}

TEST_F(SettingsTest, ChangesActOnTheFirstMatchingLine)
{
    tSettings settings(write("v.cfg", kWholeFile), false);
    settings.Load();
    settings.SetSettingByName(QStringLiteral("ALPHA"), QStringLiteral("9")); // caller's case
    settings.SetSettingByName(QStringLiteral("gamma"), QString());           // deletes
    settings.SetSettingByName(QStringLiteral("Absent"), QString());          // nothing
    settings.SetSettingByName(QStringLiteral("New"), QStringLiteral("n"));   // appended
    // Deleting "Gamma" shifted "Empty" from index 3 to 2; AddName finds it there and rewrites its
    // name in the caller's letter case.
    EXPECT_EQ(settings.AddName(QStringLiteral("empty"), QString()), 2);      // kept with "="
    // After the delete and the append of "New" there are 7 lines (0 to 6), so "Blank" lands at
    // index 7.
    EXPECT_EQ(settings.AddName(QStringLiteral("Blank"), QString()), 7);
    // Index 5 was "Last" after the deletion shifted every later line up by one.
    settings.SetSettingByIndex(5, QStringLiteral("y")); // "Last"
    const QString out = m_dir.filePath(QStringLiteral("out.cfg"));
    settings.Save(out);
    EXPECT_EQ(read(out), QByteArray("ALPHA=9\r\nbeta =2\r\nempty=\r\nNoEquals\r\nALPHA=second\r\nLast=y\r\n"
                                    "New=n\r\nBlank=\r\n"));
    // Both one below and one past the valid range must throw rather than clamp.
    for (int bad : {-1, settings.GetCount()}) {
        EXPECT_THROW(settings.GetNameByIndex(bad), EListError);
        EXPECT_THROW(settings.GetSettingByIndex(bad), EListError);
        EXPECT_THROW(settings.SetSettingByIndex(bad, QStringLiteral("v")), EListError);
    }
}

TEST_F(SettingsTest, MissingFileRaisesString1004AndLeavesTheStoreAlone)
{
    const QString existing = write("a.cfg", "Key=1\r\n");
    tSettings settings(existing, false);
    settings.Load();
    const QString cwd = QDir::currentPath();
    // The relative name resolves against the current folder; the folder is restored below so later
    // tests are not affected.
    QDir::setCurrent(m_dir.path());
    try {
        settings.Load(QStringLiteral("missing.cfg"));
        ADD_FAILURE() << "no error";
    } catch (const EFOpenError &e) {
        // The name as given, not expanded to a full path.
        EXPECT_EQ(
            e.message(),
            QStringLiteral("Невозможно прочитать настройки из 'missing.cfg'.\r\nПричина: Файл не найден."));
    }
    QDir::setCurrent(cwd);
    // The failed load neither switched the file name nor cleared the entries loaded before.
    EXPECT_EQ(settings.GetFileName(), existing);
    EXPECT_EQ(settings.GetSettingByName(QStringLiteral("Key")), QStringLiteral("1"));
    tSettings section(m_dir.filePath(QStringLiteral("none.ini")), QStringLiteral("S"), false);
    EXPECT_THROW(section.Load(), EFOpenError); // section mode checks too
    // A folder where the file should be is no file either: the same message, both modes.
    const QString folder = m_dir.filePath(QStringLiteral("folder.cfg"));
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const QString &sectionName : {QString(), QStringLiteral("S")}) {
        tSettings store(folder, sectionName, false);
        try {
            store.Load();
            ADD_FAILURE() << "no error";
        } catch (const EFOpenError &e) {
            // The message is string 1004 of the string table with the path filled in.
            EXPECT_EQ(e.message(), FormatStr(LoadStr(1004), {folder}));
        }
    }
}

TEST_F(SettingsTest, FileNameFollowsASuccessfulLoadOrSave)
{
    const QString first = write("first.cfg", "A=1\r\n");
    const QString second = write("second.cfg", "B=2");
    tSettings settings(first, false);
    // A successful load with an explicit name makes that name the store's file, so the plain Save
    // below writes to second.cfg.
    settings.Load(second);
    EXPECT_EQ(settings.GetFileName(), second);
    EXPECT_EQ(settings.GetSettingByName(QStringLiteral("B")), QStringLiteral("2"));
    settings.SetSettingByName(QStringLiteral("C"), QStringLiteral("3"));
    settings.Save();
    EXPECT_EQ(read(second), QByteArray("B=2\r\nC=3\r\n")); // the last line gets its CR LF
    EXPECT_EQ(read(first), QByteArray("A=1\r\n"));
    // A save that cannot create its file throws and keeps the earlier file name.
    EXPECT_THROW(settings.Save(m_dir.filePath(QStringLiteral("no/such/folder.cfg"))), EFCreateError);
    EXPECT_EQ(settings.GetFileName(), second);
}

TEST_F(SettingsTest, WholeFileRoundTripsByteForByte)
{
    QByteArray bytes;
    // Every byte value except CR and LF, which would split the line.
    for (int b = 0; b < 256; ++b) {
        if (b != '\r' && b != '\n')
            bytes.append(char(b));
    }
    // The trailing empty line must survive as its own entry so the saved bytes match exactly.
    bytes = "Name=" + bytes + "\r\n\xCA\xEB\xFE\xF7=\xE7\xED\xE0\xF7\xE5\xED\xE8\xE5\r\n\r\n";
    const QString path = write("bytes.cfg", bytes);
    tSettings settings(path, false);
    settings.Load();
    EXPECT_EQ(settings.GetSettingByName(QStringLiteral("ключ")), QStringLiteral("значение"));
    settings.Save();
    EXPECT_EQ(read(path), bytes);
    tSettings empty(write("empty.cfg", ""), false);
    empty.Load();
    EXPECT_EQ(empty.GetCount(), 0);
}

TEST_F(SettingsTest, SectionModeReadsAndSavesOneSection)
{
    const QByteArray file =
        "; sensors\r\n[Other]\r\nKeep=1\r\n\r\n[Sensor_1]\r\n Units = \"V\" \r\nRange=10\r\n"
        "Extra=stays\r\n\r\n[Last]\r\nX=y\r\n";
    const QString path = write("w.ini", file);
    // The section name matches case-insensitively; the three entries are Units, Range and Extra,
    // with blanks around names and the quotes around values removed.
    tSettings settings(path, QStringLiteral("sensor_1"), false);
    settings.Load();
    ASSERT_EQ(settings.GetCount(), 3);
    EXPECT_EQ(settings.GetNameByIndex(0), QStringLiteral("Units"));
    EXPECT_EQ(settings.GetSettingByName(QStringLiteral("units")), QStringLiteral("V"));

    // An unloaded section store still merges on save: "range" updates the file's "Range" line with
    // its spelling kept, "New" goes after the section's last entry, and the other sections and the
    // unchanged "Units" line stay byte for byte.
    tSettings one(path, QStringLiteral("Sensor_1"), false);
    one.SetSettingByName(QStringLiteral("range"), QStringLiteral("20"));
    one.SetSettingByName(QStringLiteral("New"), QStringLiteral("n"));
    one.Save();
    EXPECT_EQ(read(path),
              QByteArray("; sensors\r\n[Other]\r\nKeep=1\r\n\r\n[Sensor_1]\r\n Units = \"V\" \r\nRange=20\r\n"
                         "Extra=stays\r\nNew=n\r\n\r\n[Last]\r\nX=y\r\n"));

    // A section absent from the file loads as empty rather than throwing.
    tSettings missing(path, QStringLiteral("NoSuchSection"), false);
    missing.Load();
    EXPECT_EQ(missing.GetCount(), 0);
    // Saving to a file that does not exist writes the section header first.
    tSettings created(m_dir.filePath(QStringLiteral("new.ini")), QStringLiteral("S"), false);
    created.SetSettingByName(QStringLiteral("k"), QStringLiteral("v"));
    created.Save();
    EXPECT_EQ(read(created.GetFileName()), QByteArray("[S]\r\nk=v\r\n"));
}

TEST_F(SettingsTest, AssignToCopiesDeeplyAndToItselfDoesNotBlock)
{
    // Both without and with the lock: self-assignment must neither block on the lock nor lose the
    // entries.
    for (bool useLock : {false, true}) {
        tSettings source(QStringLiteral("f.ini"), QStringLiteral("Sec"), useLock);
        source.SetSettingByName(QStringLiteral("A"), QStringLiteral("1"));
        tSettings target(useLock);
        source.AssignTo(&target);
        source.SetSettingByName(QStringLiteral("A"), QStringLiteral("2"));
        EXPECT_EQ(target.GetSettingByName(QStringLiteral("A")), QStringLiteral("1"));
        EXPECT_EQ(target.GetSection(), QStringLiteral("Sec"));
        EXPECT_EQ(target.GetFileName(), QStringLiteral("f.ini"));
        source.AssignTo(&source);
        EXPECT_EQ(source.GetCount(), 1);
        EXPECT_EQ(source.GetSettingByName(QStringLiteral("a")), QStringLiteral("2"));
    }
}

TEST_F(SettingsTest, LockedStoreTakesChangesFromSeveralThreads)
{
    // Both threads add 300 distinct names each (a0 to a299, b0 to b299), so 600 entries show no
    // change was lost.
    tSettings settings(true);
    auto writer = [&settings](const QString &prefix) {
        for (int i = 0; i < 300; ++i) {
            settings.SetSettingByName(prefix + QString::number(i), QStringLiteral("v"));
            settings.GetSettingByName(prefix + QString::number(i / 2));
        }
    };
    std::thread a(writer, QStringLiteral("a"));
    std::thread b(writer, QStringLiteral("b"));
    a.join();
    b.join();
    EXPECT_EQ(settings.GetCount(), 600);
}
