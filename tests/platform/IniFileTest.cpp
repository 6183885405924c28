/*
 * Tests IniFile, which reads and writes profile-style files. Lookups ignore letter case and
 * surrounding blanks, the first matching section and key win, and values lose their blanks and a
 * pair of matching quotes. Each write changes only the lines it must, rewrites the file with CR LF
 * line ends and is seen at once by a second object on the same path or by an outside reader.
 * Failures to read or write throw IniFileError. IniSections reads all sections in one pass and
 * must agree with the per-name lookups. Files come from the TempFileTest fixture, whose read
 * helper returns the raw bytes.
 */
#include "platform/IniFile.h"

#include "common/TempFileTest.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

class IniFileTest : public TempFileTest
{
protected:
    // Returns the path TempFileTest::write gives for the bytes; tests that need only one file use
    // the default name.
    QString write(const QByteArray &bytes, const QString &name = QStringLiteral("test.ini"))
    {
        return TempFileTest::write(name, bytes);
    }
};

// Comments, blank lines, a line without "=", two sections of one name, a repeated key,
// lines ended by LF, CR LF and CR, and no line end at the very end.
const QByteArray kSample = "; settings of the sensors\r\n"
                           "[Main]\r\n"
                           "  Timeout = 5000  \r\n"
                           "Name=\"quoted value\"\n"
                           "Mixed='one\"\r"
                           "Empty=\r\n"
                           "timeout=7\r\n"
                           "just a line\r\n"
                           "\r\n"
                           "[\xC4\xE0\xF2\xF7\xE8\xEA]\r\n"                        // [Датчик]
                           "\xCA\xEB\xFE\xF7=\xE7\xED\xE0\xF7\xE5\xED\xE8\xE5\r\n" // Ключ=значение
                           "\r\n"
                           "[main]\r\n"
                           "Timeout=1\r\n"
                           "Other=2";

} // namespace

TEST_F(IniFileTest, ReadsLikeTheProfileFunctions)
{
    const IniFile ini(write(kSample));
    // Each case is a section, a key and the expected answer; "<default>" means the lookup found
    // nothing and returned the default it was given.
    struct Case {
        const char *section, *key, *expected;
    } cases[] = {
        {"Main", "Timeout", "5000"},      // blanks stripped, first of two matching keys
        {"MAIN", "TIMEOUT", "5000"},      // case-insensitive
        {"Main", "Name", "quoted value"}, // matching quotes removed
        {"Main", "Mixed", "'one\""},      // unmatched quotes stay
        {"Main", "Empty", ""},
        {"Main", "Other", "<default>"}, // only in the second [main]: first section wins
        {"датчик", "КЛЮЧ", "значение"}, // Cyrillic compares without case too
        {"Missing", "Timeout", "<default>"},
        {"Main", "just a line", "<default>"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                 QStringLiteral("<default>")),
                  QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    }
    // Sections are listed in file order with their spelling as written, and both same-named ones
    // appear, though lookups reach only the first.
    EXPECT_EQ(ini.sections(), (QStringList{"Main", "Датчик", "main"}));
    // Lists only the keys of the first matching section, in order, with the repeated timeout
    // listed again; "just a line" has no "=" and is not a key.
    EXPECT_EQ(ini.readSection(QStringLiteral("main")),
              (QStringList{"Timeout", "Name", "Mixed", "Empty", "timeout"}));
    // Each entry takes its value from a lookup of its key, so the second timeout shows 5000, the
    // value of the first match, not its own 7.
    EXPECT_EQ(ini.readSectionValues(QStringLiteral("Main")),
              (QStringList{"Timeout=5000", "Name=quoted value", "Mixed='one\"", "Empty=", "timeout=5000"}));
    // An empty value still counts as present.
    EXPECT_TRUE(ini.valueExists(QStringLiteral("MAIN"), QStringLiteral("empty")));
    // Other lives only in the second [main], which lookups never reach.
    EXPECT_FALSE(ini.valueExists(QStringLiteral("Main"), QStringLiteral("Other")));
    EXPECT_TRUE(ini.sectionExists(QStringLiteral("ДАТЧИК")));
}

TEST_F(IniFileTest, NumbersAndFlags)
{
    // Covers a plain decimal, blanks around a sign, the 0x and $ hex prefixes, trailing letters,
    // an empty value and a number past the int range.
    const IniFile ini(write(
        "[N]\r\na=12\r\nb= -3 \r\nc=0x1F\r\nd=$10\r\ne=12abc\r\nf=\r\ng=99999999999\r\nt=1\r\nz=0\r\n"));
    struct Case {
        const char *key;
        int expected;
    } cases[] = {{"a", 12}, {"b", -3}, {"c", 31}, {"d", 16},
                 {"e", -1}, {"f", -1}, {"g", -1}, {"missing", -1}};
    for (const Case &c : cases)
        EXPECT_EQ(ini.readInteger(QStringLiteral("N"), QString::fromUtf8(c.key), -1), c.expected) << c.key;
    // t=1 reads true and z=0 reads false; a missing key returns the default it was given.
    EXPECT_TRUE(ini.readBool(QStringLiteral("N"), QStringLiteral("t"), false));
    EXPECT_FALSE(ini.readBool(QStringLiteral("N"), QStringLiteral("z"), true));
    EXPECT_TRUE(ini.readBool(QStringLiteral("N"), QStringLiteral("missing"), true));
}

TEST_F(IniFileTest, WritesChangeOnlyTheirLine)
{
    const QString path = write(kSample);
    IniFile ini(path);
    // The key is matched without regard to case and keeps its spelling Timeout in the file; only
    // the value changes.
    ini.writeString(QStringLiteral("MAIN"), QStringLiteral("TIMEOUT"), QStringLiteral("250"));
    ini.writeString(QStringLiteral("Датчик"), QStringLiteral("Новый"), QStringLiteral("да"));
    // A missing section is appended at the end after a blank line, and the sample's unterminated
    // last line gains its CR LF.
    ini.writeInteger(QStringLiteral("Added"), QStringLiteral("Count"), 3);
    // Every other line stays as it was; lines now all end in CR LF.
    const QByteArray expected = "; settings of the sensors\r\n"
                                "[Main]\r\n"
                                "Timeout=250\r\n"
                                "Name=\"quoted value\"\r\n"
                                "Mixed='one\"\r\n"
                                "Empty=\r\n"
                                "timeout=7\r\n"
                                "just a line\r\n"
                                "\r\n"
                                "[\xC4\xE0\xF2\xF7\xE8\xEA]\r\n"
                                "\xCA\xEB\xFE\xF7=\xE7\xED\xE0\xF7\xE5\xED\xE8\xE5\r\n"
                                "\xCD\xEE\xE2\xFB\xE9=\xE4\xE0\r\n" // Новый=да, before the blank line
                                "\r\n"
                                "[main]\r\n"
                                "Timeout=1\r\n"
                                "Other=2\r\n"
                                "\r\n"
                                "[Added]\r\n"
                                "Count=3\r\n";
    EXPECT_EQ(read(path), expected);
    // A fresh reader sees the same as the writer.
    const IniFile again(path);
    // A fresh reader gets the new value as an integer and finds the new key through different
    // letter case.
    EXPECT_EQ(again.readInteger(QStringLiteral("Main"), QStringLiteral("Timeout"), 0), 250);
    EXPECT_EQ(again.readString(QStringLiteral("датчик"), QStringLiteral("новый")), QStringLiteral("да"));
}

TEST_F(IniFileTest, NamesAskedForLoseTheirBlanks)
{
    const QString path = write("[Main]\r\nTimeout=5000\r\n");
    IniFile ini(path);
    // Blanks and tabs around the requested names are dropped before matching.
    EXPECT_EQ(ini.readString(QStringLiteral(" main "), QStringLiteral("\tTimeout ")), QStringLiteral("5000"));
    ini.writeString(QStringLiteral("Main "), QStringLiteral(" timeout"), QStringLiteral("250"));
    ini.writeString(QStringLiteral("Main"), QStringLiteral("New "), QStringLiteral("1"));
    // The trimmed names are what gets written: the section appears as [Added] and the key as k.
    ini.writeString(QStringLiteral(" Added "), QStringLiteral(" k "), QStringLiteral("v"));
    EXPECT_EQ(read(path), QByteArray("[Main]\r\nTimeout=250\r\nNew=1\r\n\r\n[Added]\r\nk=v\r\n"));
}

// A section written back as a list: each line of a repeated key goes over that key's line
// of the same rank, so the first stays the one a read finds; what a read gave back leaves
// the file as it was, to the byte (LF ends, blanks, quotes and all).
TEST_F(IniFileTest, SectionLinesGoOverTheLinesOfTheirRank)
{
    // Has LF ends, a blank-padded key, a quoted value, a repeat of F in another case, a comment,
    // and a second [Main] that lookups never reach.
    const QByteArray text = "[Main]\nF = a\nG='1'\nf=b\n; note\n\n[Main]\nF=c\n[Other]\nF=d";
    const QString path = write(text);
    IniFile ini(path);
    // Writing back what was read leaves the bytes untouched, LF ends included, and the name main
    // still finds the first section.
    ini.writeSectionLines(QStringLiteral("main"), ini.readSectionLines(QStringLiteral("Main")));
    EXPECT_EQ(read(path), text);

    // Trace: F=a matches the first F line and leaves "F = a" as it was. F=x goes over the second F
    // line and keeps its key spelling, giving f=x. F=y and H=1 have no line of their rank and go
    // at the end of the section, before its blank line. G is not listed and keeps its line.
    ini.writeSectionLines(QStringLiteral("Main"), {QStringLiteral("F=a"), QStringLiteral("F=x"),
                                                   QStringLiteral("F=y"), QStringLiteral("H=1")});
    EXPECT_EQ(read(path), QByteArray("[Main]\r\nF = a\r\nG='1'\r\nf=x\r\n; note\r\nF=y\r\nH=1\r\n\r\n"
                                     "[Main]\r\nF=c\r\n[Other]\r\nF=d\r\n"));
    // The first F still reads a, so the write keeps the answer a read gives.
    EXPECT_EQ(ini.readString(QStringLiteral("Main"), QStringLiteral("F")), QStringLiteral("a"));

    // Both k lines survive, in order, as a fresh reader shows.
    ini.writeSectionLines(QStringLiteral("New"), {QStringLiteral("k=1"), QStringLiteral("k=2")});
    EXPECT_EQ(IniFile(path).readSectionLines(QStringLiteral("New")), QStringList({"k=1", "k=2"}));
}

TEST_F(IniFileTest, TwoObjectsOnOneFileKeepEachOthersWrites)
{
    // A scenario file open in one object while another object (or program) writes it.
    const QString path = write("[Sensor]\r\nID=1\r\n");
    IniFile first(path);
    IniFile second(path);
    // first must see second's write, so its lookup cannot answer from what it read at
    // construction.
    second.writeString(QStringLiteral("Process"), QStringLiteral("Syncronized"), QStringLiteral("1"));
    EXPECT_EQ(first.readString(QStringLiteral("Process"), QStringLiteral("Syncronized")), QStringLiteral("1"));
    first.writeString(QStringLiteral("Sensor"), QStringLiteral("Name"), QStringLiteral("S11"));
    // Every write starts from the file as it now is: first's later write of Freq must not bring
    // back the ID that second deleted.
    second.deleteKey(QStringLiteral("Sensor"), QStringLiteral("ID"));
    first.writeString(QStringLiteral("Sensor"), QStringLiteral("Freq"), QStringLiteral("100"));
    EXPECT_EQ(read(path), QByteArray("[Sensor]\r\nName=S11\r\nFreq=100\r\n\r\n[Process]\r\nSyncronized=1\r\n"));
    EXPECT_FALSE(second.valueExists(QStringLiteral("Sensor"), QStringLiteral("ID")));
    // second sees first's Freq and its own deletion, through any letter case.
    EXPECT_EQ(second.readString(QStringLiteral("sensor"), QStringLiteral("freq")), QStringLiteral("100"));
}

TEST_F(IniFileTest, DeleteKeyAndEraseSectionKeepTheRest)
{
    const QString path = write("[A]\r\nx=1\r\ny=2\r\n\r\n[B]\r\nz=3\r\n[C]\r\nw=4\r\n");
    IniFile ini(path);
    ini.deleteKey(QStringLiteral("a"), QStringLiteral("X"));
    // Erasing [B] removes its header and z=3, and the blank line above it stays where it was.
    ini.eraseSection(QStringLiteral("b"));
    // Deleting a key from a section that does not exist leaves the file unchanged.
    ini.deleteKey(QStringLiteral("none"), QStringLiteral("x"));
    EXPECT_EQ(read(path), QByteArray("[A]\r\ny=2\r\n\r\n[C]\r\nw=4\r\n"));
}

TEST_F(IniFileTest, MissingFileIsEmptyAndCreatedByTheFirstWrite)
{
    const QString path = m_dir.filePath(QStringLiteral("new.ini"));
    // A path with no file behind it opens as an empty file instead of throwing.
    IniFile ini(path);
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")),
              QStringLiteral("d"));
    ini.writeBool(QStringLiteral("S"), QStringLiteral("k"), true);
    // writeBool stores true as 1, and the first write creates the file with the new section and no
    // blank line before it.
    EXPECT_EQ(read(path), QByteArray("[S]\r\nk=1\r\n"));
}

TEST_F(IniFileTest, FailedWriteThrowsAndKeepsMemoryAsTheFile)
{
    const QString folder = m_dir.filePath(QStringLiteral("gone"));
    ASSERT_TRUE(QDir().mkpath(folder));
    IniFile ini(folder + QStringLiteral("/x.ini"));
    // Removing the folder after construction makes the write fail when it creates the file.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    EXPECT_THROW(ini.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")),
                 IniFileError);
    // After the throw, the section the write would have added is not in memory either, so memory
    // still matches the file.
    EXPECT_FALSE(ini.sectionExists(QStringLiteral("S")));
}

TEST_F(IniFileTest, UnreadableFileThrows)
{
    const QString path = write("[S]\r\n");
    // Clearing every permission bit makes the file unreadable, unless the process reads
    // regardless, which the check below detects.
    QFile::setPermissions(path, QFileDevice::Permissions());
    if (QFile(path).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "running with rights that read any file";
    // The file is read in the constructor, so construction itself throws.
    EXPECT_THROW(IniFile{path}, IniFileError);
}

// Another ini reader must see what ours wrote: Python's configparser on a plain file.
TEST_F(IniFileTest, IndependentReaderAgrees)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        GTEST_SKIP() << "python3 not found";
    const QString path =
        write("; plain file\r\n[Main]\r\nTimeout=5000\r\nName=old\r\n\r\n[Sensor]\r\nUnits=V\r\n");
    {
        IniFile ini(path);
        // Writes a non-Latin value, a new integer key and a new section with backslashes, then
        // deletes a key; the object goes out of scope before Python reads the file.
        ini.writeString(QStringLiteral("main"), QStringLiteral("name"), QStringLiteral("Велтрин"));
        ini.writeInteger(QStringLiteral("Sensor"), QStringLiteral("Range"), 20);
        ini.writeString(QStringLiteral("Extra"), QStringLiteral("Path"), QStringLiteral("C:\\Data\\x.txt"));
        ini.deleteKey(QStringLiteral("Main"), QStringLiteral("Timeout"));
    }
    QProcess process;
    // Interpolation is off so values are taken literally, the file is read as cp1251, and the JSON
    // goes out as UTF-8 bytes.
    process.start(
        python,
        {QStringLiteral("-c"),
         QStringLiteral("import configparser, json, sys\n"
                        "p = configparser.ConfigParser(interpolation=None)\n"
                        "p.read(sys.argv[1], encoding='cp1251')\n"
                        "out = {s: dict(p[s]) for s in p.sections()}\n"
                        "sys.stdout.buffer.write(json.dumps(out, ensure_ascii=False).encode('utf-8'))\n"),
         path});
    // Waits up to 30 seconds; on a nonzero exit the failure message carries Python's error output.
    ASSERT_TRUE(process.waitForFinished(30000));
    ASSERT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
    const QJsonObject theirs = QJsonDocument::fromJson(process.readAllStandardOutput()).object();

    const IniFile ours(path);
    QJsonObject mine;
    // Builds our own view of the same file in the shape of configparser's output.
    for (const QString &section : ours.sections()) {
        QJsonObject keys;
        for (const QString &key : ours.readSection(section))
            keys.insert(key.toLower(), ours.readString(section, key)); // configparser lower-cases keys
        mine.insert(section, keys);
    }
    // Compares whole objects: same sections, same lower-cased keys, same values.
    EXPECT_EQ(theirs, mine) << QJsonDocument(theirs).toJson().toStdString();
    EXPECT_EQ(theirs.value("Main").toObject().value("name").toString(), QStringLiteral("Велтрин"));
    EXPECT_FALSE(theirs.value("Main").toObject().contains("timeout"));
}

// The one-pass reader answers every name as the name lookups of the file do: letter case
// (Cyrillic too), blanks, the first of two sections of one name, missing sections.
TEST_F(IniFileTest, SectionsReadInOnePassAgreeWithLookups)
{
    // Adds a section with blanks inside its brackets and one with an empty name, so trimming and
    // the empty name are compared too.
    const IniFile ini(write(kSample + "\r\n[ Spaced ]\r\nA=1\r\n[]\r\nB=2\r\n"));
    const IniSections sections(ini);
    for (const QString &name :
         {QStringLiteral("Main"), QStringLiteral("MAIN"), QStringLiteral(" main\t"), QStringLiteral("Датчик"),
          QStringLiteral("ДАТЧИК"), QStringLiteral("Spaced"), QString(), QStringLiteral("Missing")}) {
        EXPECT_EQ(sections.contains(name), ini.sectionExists(name)) << name.toStdString();
        // lines() must equal readSectionLines for every name, including a missing section and the
        // empty name.
        EXPECT_EQ(sections.lines(name), ini.readSectionLines(name)) << name.toStdString();
    }
    // Unlike readSectionValues, lines keep each line's own value, so the second timeout shows 7.
    EXPECT_EQ(sections.lines(QStringLiteral("main")),
              QStringList({"Timeout=5000", "Name=quoted value", "Mixed='one\"", "Empty=", "timeout=7"}));
    EXPECT_FALSE(sections.contains(QStringLiteral("Missing")));
}
