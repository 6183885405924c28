// Text files that are small by nature are refused beyond their size with a message naming
// the file, before they are read: each kind through the reader the program uses for it.
#include "ShellFixture.h"

#include "catalogue/CatalogueFile.h"
#include "catalogue/ExperimentCatalogue.h"
#include "catalogue/ScenarioReader.h"
#include "core/Exceptions.h"
#include "core/Settings.h"
#include "platform/IniFile.h"
#include "platform/LanguageFile.h"
#include "platform/SmallFile.h"
#include "platform/TextCodec.h"
#include "shell/ReportFM.h"
#include "shell/ReportFR.h"

#include <QTextEdit>
#include <functional>

namespace
{

// A file of the given size whose bytes are not stored (a sparse file): made at once.
void makeFile(const QString &path, qint64 size, const QByteArray &head = {})
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(head);
    if (size > head.size()) {
        ASSERT_TRUE(file.resize(size));
    }
}

// The reader's message for the file, or empty when it read the file.
using Reader = std::function<QString(const QString &path)>;

QString thrown(const std::function<void()> &read)
{
    try {
        read();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
    return {};
}

} // namespace

TEST(FileSizeLimits, EachKindOfSmallFileIsRefusedBeyondItsLimit)
{
    TestProgramFolder folder({"UseFTDI=0"});
    BoxRecorder boxes;
    const struct {
        const char *kind;
        const char *name;
        qint64 limit;
        QByteArray head; // what a good file of the kind begins with
        Reader read;
    } cases[] = {
        {"settings file", "big.cfg", SmallFileLimit::Text, "UseFTDI=0\r\n",
         [](const QString &path) { return thrown([&] { tSettings(path, false).Load(); }); }},
        {"catalogue file", "experiments.txt", SmallFileLimit::Text, "1=001scn.ini\r\n",
         [](const QString &path) {
             return thrown([&] {
                 CatalogueFile::Load(QFileInfo(path).absolutePath(), QFileInfo(path).fileName(),
                                     [](const QString &) {});
             });
         }},
        {"scenario file", "001scn.ini", SmallFileLimit::Text, "[General]\r\nName=Big\r\n",
         [](const QString &path) {
             tExperimentCatalogue catalogue;
             return ScenarioReader::ReadScenario(catalogue, 1, path);
         }},
        {"Generator.ini", "Generator.ini", SmallFileLimit::Text, "[Signal]\r\nSignalType=0\r\n",
         [](const QString &path) {
             return thrown([&] { IniFile(path).readInteger("Signal", "SignalType", 0); });
         }},
        {"language file", "English.lng", SmallFileLimit::Text, "[Language]\r\nLanguageID=1033\r\n",
         [](const QString &path) {
             LanguageFile file;
             QString error;
             return file.load(path, &error) ? QString() : error;
         }},
        {"calibration file", "table.txt", SmallFileLimit::Text, "1=2\r\n",
         [](const QString &path) {
             QString text, error;
             return ReadCp1251File(path, text, &error) ? QString() : error;
         }},
        {"report template", "Template.rtf", SmallFileLimit::ReportTemplate, "{\\rtf1 ",
         [](const QString &path) {
             BoxRecorder::boxes().clear();
             TfmReport report(nullptr, QFileInfo(path).fileName());
             report.FormActivate();
             EXPECT_TRUE(report.frReport1->Editor->document()->isEmpty());
             return BoxRecorder::boxes().isEmpty() ? QString() : BoxRecorder::boxes()[0].text;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind);
        const QString path = folder.path(QString::fromLatin1(c.name));
        // At the limit the file is read (its zeros are no harm to any reader); a report
        // template that size would only make the editor slow to fill.
        if (c.limit == SmallFileLimit::Text) {
            makeFile(path, c.limit, c.head);
            const QString atLimit = c.read(path);
            EXPECT_FALSE(atLimit.contains(QStringLiteral("велик")) ||
                         atLimit.contains(QStringLiteral("too large")))
                << atLimit.toStdString();
        }
        // ...one byte more and it is refused, naming the file.
        makeFile(path, c.limit + 1, c.head);
        const QString message = c.read(path);
        EXPECT_TRUE(message.contains(QStringLiteral("велик")) ||
                    message.contains(QStringLiteral("too large")))
            << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.name))) << message.toStdString();
    }
}

// Listing the languages reads each file's [Language] section only: a file whose header
// names its language is listed, a file too large to load is not.
TEST(FileSizeLimits, LanguagesAreListedFromTheHeaderOfEachFile)
{
    QTemporaryDir dir;
    makeFile(dir.filePath("English.lng"), 3 * 1024 * 1024,
             "[Language]\r\nLanguageID=1033\r\n[fmMain]\r\nacExit.Caption=Exit\r\n");
    makeFile(dir.filePath("Huge.lng"), SmallFileLimit::Text + 1, "[Language]\r\nLanguageID=1031\r\n");
    makeFile(dir.filePath("Late.lng"), 0, "[fmMain]\r\nx.Caption=y\r\n[ language ]\r\nlanguageid = 1036\r\n");
    makeFile(dir.filePath("None.lng"), 0, "[fmMain]\r\nLanguageID=1040\r\n");
    EXPECT_EQ(LanguageFile::ReadLanguageID(dir.filePath("English.lng")), 1033);
    EXPECT_EQ(LanguageFile::ReadLanguageID(dir.filePath("Late.lng")), 1036);
    EXPECT_EQ(LanguageFile::ReadLanguageID(dir.filePath("None.lng")), 0);
    EXPECT_EQ(LanguageFile::ReadLanguageID(dir.filePath("Huge.lng")), 0);
    LanguageCatalog catalog;
    catalog.scan(dir.path());
    ASSERT_EQ(catalog.count(), 3); // the built-in language first
    EXPECT_EQ(catalog.at(1).id, 1033);
    EXPECT_EQ(catalog.at(2).id, 1036);
}
