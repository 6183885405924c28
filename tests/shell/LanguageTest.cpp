// Language files: reading, the list of languages of a folder, and applying texts to a form
// and to the string table.
#include "platform/LanguageFile.h"
#include "platform/LanguageName.h"
#include "platform/StringTable.h"
#include "platform/TextCodec.h"
#include "platform/widgets/FormTranslator.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

namespace
{

// Writes the text as the bytes that ToCp1251 gives, so a file read back by a test goes through the
// single-byte code-page path and not through UTF-8.
void writeCp1251(const QString &path, const QString &text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(ToCp1251(text));
}

// The sample text mixes the cases the reader must cope with: a comment line, CRLF ends, blanks
// around "=", the same component spelled acExit and ACEXIT, lists whose items are joined by a
// literal backslash-n, a component that no test form has, and a [Strings] key that is not a
// number. The [fmTest] section holds 8 entries.
const char *kEnglish = "; English texts\r\n"
                       "[Language]\r\n"
                       "LanguageID = 1033\r\n"
                       "[fmTest]\r\n"
                       "Caption=Test form\r\n"
                       "acExit.Caption=E&xit...\r\n"
                       "ACEXIT.hint=Leave the program\r\n"
                       "lbName.Caption=Name: \r\n"
                       "miFile.Caption=&File\r\n"
                       "cbMode.Items=Time\\nManual\r\n"
                       "lvList.Columns=No.\\nName\r\n"
                       "nothing.Caption=ignored\r\n"
                       "[Strings]\r\n"
                       "5003=Quit?\\r\\nReally\r\n"
                       "x=not a number\r\n";

} // namespace

TEST(LanguageFile, ReadsIdentifierFormTextsAndStrings)
{
    LanguageFile file;
    // Parses text held in memory, so no file or encoding is involved.
    file.parse(QString::fromUtf8(kEnglish));
    // "LanguageID = 1033" still reads as 1033, so the blanks around "=" do not get in the way of
    // the number.
    EXPECT_EQ(file.languageID(), 1033);
    // The section is written [fmTest] but is asked for as "FMTEST", and all 8 entries come back,
    // so section names match without regard to case.
    const QList<LanguageFile::Entry> entries = file.formEntries(QStringLiteral("FMTEST"));
    ASSERT_EQ(entries.size(), 8);
    // A key without a dot, such as "Caption", gives an empty component and the whole key as the
    // property; that empty component stands for the form itself.
    EXPECT_EQ(entries[0].component, QString());
    EXPECT_EQ(entries[0].property, QStringLiteral("Caption"));
    // Entry 3 is lbName.Caption; its value keeps the blank at its end.
    EXPECT_EQ(entries[3].text, QStringLiteral("Name: ")); // trailing blank kept
    // The key "x" is not a number and is dropped, so 5003 is the only string left.
    EXPECT_EQ(file.strings().size(), 1);
    // The written \r\n inside the value becomes a real carriage return and line feed.
    EXPECT_EQ(file.strings().value(5003), QStringLiteral("Quit?\r\nReally"));
}

TEST(LanguageFile, Unescape)
{
    // Each pair is written as C source, so "\\n" is a backslash and an n. Backslash with n, r, t
    // or another backslash is replaced. A lone backslash at the end, or one before any other
    // letter, stays as it is. For example, \\.\COM becomes \.\COM: the doubled backslash turns
    // into one, and \C is left alone.
    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"a\\nb", "a\nb"},          {"\\r\\n", "\r\n"}, {"tab\\t", "tab\t"}, {"\\\\", "\\"},
        {"\\\\.\\COM", "\\.\\COM"}, {"end\\", "end\\"}, {"\\x", "\\x"},
    };
    // The streamed input names the case that did not match.
    for (const auto &c : cases)
        EXPECT_EQ(LanguageFile::unescape(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST(LanguageFile, Cp1251AndUtf8WithMark)
{
    QTemporaryDir dir;
    const QString cp = dir.filePath(QStringLiteral("uk.lng"));
    // This file has no byte-order mark and only LF line ends, so it must be read as Windows-1251.
    writeCp1251(cp, QStringLiteral("[Language]\nLanguageID=1058\n[Strings]\n20000=Помилка\n"));
    LanguageFile a;
    ASSERT_TRUE(a.load(cp));
    EXPECT_EQ(a.strings().value(20000), QStringLiteral("Помилка"));

    const QString utf = dir.filePath(QStringLiteral("be.lng"));
    QFile f(utf);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file begins with the UTF-8 byte-order mark EF BB BF, and the text after it must be read
    // as UTF-8, not as the code page.
    f.write("\xEF\xBB\xBF[Language]\nLanguageID=1059\n[Strings]\n20000=");
    f.write(QStringLiteral("Памылка").toUtf8());
    f.close();
    LanguageFile b;
    ASSERT_TRUE(b.load(utf));
    EXPECT_EQ(b.languageID(), 1059);
    EXPECT_EQ(b.strings().value(20000), QStringLiteral("Памылка"));

    LanguageFile missing;
    QString error;
    // Loading a file that does not exist returns false and fills the error text that was passed
    // in.
    EXPECT_FALSE(missing.load(dir.filePath(QStringLiteral("none.lng")), &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST(LanguageCatalog, BuiltInFirstThenFilesWithOwnIdentifiers)
{
    QTemporaryDir dir;
    writeCp1251(dir.filePath(QStringLiteral("b_english.lng")),
                QStringLiteral("[Language]\nLanguageID=1033\n"));
    writeCp1251(dir.filePath(QStringLiteral("a_russian.lng")),
                QStringLiteral("[Language]\nLanguageID=1049\n"));
    writeCp1251(dir.filePath(QStringLiteral("c_noid.lng")), QStringLiteral("[fmMain]\nCaption=x\n"));
    writeCp1251(dir.filePath(QStringLiteral("d_english2.lng")),
                QStringLiteral("[Language]\nLanguageID=1033\n"));
    writeCp1251(dir.filePath(QStringLiteral("e_kazakh.lng")),
                QStringLiteral("[Language]\nLanguageID=1087\n"));
    writeCp1251(dir.filePath(QStringLiteral("f_other.txt")), QStringLiteral("[Language]\nLanguageID=1058\n"));
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    writeCp1251(dir.filePath(QStringLiteral("sub/g.lng")), QStringLiteral("[Language]\nLanguageID=1058\n"));

    LanguageCatalog catalog;
    // Before any scan, the catalog already holds one entry, the built-in language.
    EXPECT_EQ(catalog.count(), 1);
    catalog.scan(dir.path());
    // Only 3 entries remain. a_russian repeats the built-in 1049, d_english2 repeats the 1033 of
    // b_english, which comes first in name order, and c_noid has no identifier. f_other.txt is not
    // a .lng file, and sub/g.lng lies in a subfolder that is not searched.
    ASSERT_EQ(catalog.count(), 3);
    EXPECT_EQ(catalog.at(0).id, 1049);
    // The built-in entry has no file, and that is how it is told apart from the ones loaded from
    // the folder.
    EXPECT_TRUE(catalog.at(0).fileName.isEmpty());
    EXPECT_EQ(catalog.at(1).id, 1033);
    EXPECT_TRUE(catalog.at(1).fileName.endsWith(QStringLiteral("b_english.lng")));
    EXPECT_EQ(catalog.at(2).id, 1087);
    EXPECT_EQ(catalog.indexOf(1087), 2);
    // 1058 appears only in the .txt file and the subfolder, so indexOf finds nothing and returns
    // -1.
    EXPECT_EQ(catalog.indexOf(1058), -1);

    LanguageCatalog empty;
    // Scanning a folder that does not exist leaves just the built-in entry.
    empty.scan(dir.filePath(QStringLiteral("sub/none")));
    EXPECT_EQ(empty.count(), 1);
}

TEST(LanguageName, WindowsIdentifiers)
{
    EXPECT_EQ(LanguageName(1049), QStringLiteral("Russian (Russia)"));
    EXPECT_EQ(LanguageName(1033), QStringLiteral("English (United States)"));
    // 0x0C09 has no row of its own, but it shares the primary language 0x09 with 1033 (0x0409), so
    // it is named by that primary language. An identifier that is not known at all, such as 4242,
    // is written as its decimal number.
    EXPECT_EQ(LanguageName(0x0C09), QStringLiteral("English")); // a sub-language without its own row
    EXPECT_EQ(LanguageName(4242), QStringLiteral("4242"));
}

TEST(FormTranslator, AppliesTextsByObjectNameAndStrings)
{
    QWidget form;
    form.setObjectName(QStringLiteral("fmTest"));
    form.setWindowTitle(QStringLiteral("Тест"));
    // The widgets start with Russian texts so that each applied text can be seen to change them.
    auto *exit = new QAction(QStringLiteral("Выход..."), &form);
    exit->setObjectName(QStringLiteral("acExit"));
    auto *label = new QLabel(QStringLiteral("Имя: "), &form);
    label->setObjectName(QStringLiteral("lbName"));
    auto *menu = new QMenu(QStringLiteral("&Файл"), &form);
    menu->setObjectName(QStringLiteral("miFile"));
    auto *combo = new QComboBox(&form);
    combo->setObjectName(QStringLiteral("cbMode"));
    // The combo has three items but the file gives two, so item 2 keeps its own text, and the
    // current index 1 must survive the replacement.
    combo->addItems({QStringLiteral("Время"), QStringLiteral("Вручную"), QStringLiteral("Третий")});
    combo->setCurrentIndex(1);
    auto *list = new QTreeWidget(&form);
    list->setObjectName(QStringLiteral("lvList"));
    // The header has three columns against the file's two, and column 2 keeps its label.
    list->setHeaderLabels({QStringLiteral("№"), QStringLiteral("Название"), QStringLiteral("Версия")});

    LanguageFile english;
    english.parse(QString::fromUtf8(kEnglish));
    // Seven of the 8 entries are applied, because no child is named "nothing". ACEXIT.hint reaches
    // the action acExit, so object names also match without regard to case.
    EXPECT_EQ(ApplyFormTexts(&form, english), 7); // the unknown component is passed over
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Test form"));
    EXPECT_EQ(exit->text(), QStringLiteral("E&xit..."));
    // One hint fills both the tool tip and the status tip.
    EXPECT_EQ(exit->toolTip(), QStringLiteral("Leave the program"));
    EXPECT_EQ(exit->statusTip(), QStringLiteral("Leave the program"));
    EXPECT_EQ(label->text(), QStringLiteral("Name: "));
    EXPECT_EQ(menu->title(), QStringLiteral("&File"));
    EXPECT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(0), QStringLiteral("Time"));
    EXPECT_EQ(combo->itemText(2), QStringLiteral("Третий"));
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(list->headerItem()->text(1), QStringLiteral("Name"));
    EXPECT_EQ(list->headerItem()->text(2), QStringLiteral("Версия"));

    // The current language: its strings replace the table's until the built-in one returns.
    const QString builtIn = LoadStr(20000);
    auto current = std::make_shared<LanguageFile>();
    current->parse(
        QStringLiteral("[Language]\nLanguageID=1033\n[Strings]\n20000=Error\n[fmOther]\nCaption=Other\n"));
    // Installs the language for the whole program; LoadStr now takes string 20000 from its
    // [Strings] section.
    SetCurrentLanguage(current);
    EXPECT_EQ(LoadStr(20000), QStringLiteral("Error"));
    QWidget other;
    other.setObjectName(QStringLiteral("fmOther"));
    // TranslateForm takes the current language by itself and applies the single entry of
    // [fmOther].
    EXPECT_EQ(TranslateForm(&other), 1);
    EXPECT_EQ(other.windowTitle(), QStringLiteral("Other"));
    // Passing nullptr goes back to the built-in table, and after that TranslateForm has nothing to
    // apply.
    SetCurrentLanguage(nullptr);
    EXPECT_EQ(LoadStr(20000), builtIn);
    EXPECT_EQ(TranslateForm(&other), 0);
}
