#pragma once
// Language files "*.lng": texts that replace the built-in texts of the forms and of the
// string table. The file is ini-like text in code page 1251 (UTF-8 when it begins with a
// byte-order mark):
//
//   ; comment
//   [Language]
//   LanguageID=1033                 Windows language identifier, decimal
//   [fmMain]                        a form, by its object name
//   Caption=Veltrin                 the form's own caption
//   acFileExit.Caption=E&xit...     component.Property=text
//   acFileExit.Hint=Close the program
//   [Strings]
//   5003=Do you really want to quit?
//
// Section, component and property names compare without regard to letter case; the text
// is taken exactly as written after "=", with the escapes \r, \n, \t and \\.
// Properties: Caption, Hint, Text, Items and Columns (the last two: "\n"-separated lists).
#include <QList>
#include <QMap>
#include <QString>
#include <memory>

class LanguageFile
{
public:
    // The language of the built-in texts.
    static constexpr int BuiltInLanguageID = 1049;

    struct Entry {
        QString component; // empty: the form itself
        QString property;
        QString text;
    };

    // Reads the file; false (with the reason in *error) when it cannot be read.
    bool load(const QString &fileName, QString *error = nullptr);
    // The LanguageID of the file's [Language] section, reading no further than that section
    // (0 when there is none, or the file cannot be read or is too large to load).
    static int ReadLanguageID(const QString &fileName);
    // Same from text already in memory (tests, embedded texts).
    void parse(const QString &text);

    QString fileName() const { return m_fileName; }
    int languageID() const { return m_languageID; } // 0 when the file names none
    QList<Entry> formEntries(const QString &form) const;
    QMap<int, QString> strings() const { return m_strings; }

    static QString unescape(const QString &text);

private:
    QString m_fileName;
    int m_languageID = 0;
    QMap<QString, QList<Entry>> m_forms; // key: form name in lower case
    QMap<int, QString> m_strings;
};

// The languages the program offers: index 0 is the built-in language, then one index per
// language file of the folder whose identifier is set and differs from the built-in one
// (files in name order; a second file of an already known identifier is passed over).
class LanguageCatalog
{
public:
    struct Language {
        int id = LanguageFile::BuiltInLanguageID;
        QString fileName; // empty for the built-in language
    };

    LanguageCatalog();
    void scan(const QString &folder); // "*.lng" in the folder itself, not in sub-folders
    int count() const { return int(m_languages.size()); }
    Language at(int index) const { return m_languages.value(index); }
    int indexOf(int languageID) const; // -1 when unknown

private:
    QList<Language> m_languages;
};

// The language in use: its form texts are applied to every form made from now on, and its
// strings replace those of the string table. Null (the default) is the built-in language.
void SetCurrentLanguage(std::shared_ptr<const LanguageFile> language);
std::shared_ptr<const LanguageFile> CurrentLanguage();
