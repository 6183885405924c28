#pragma once
// An ini file with the semantics of the Windows profile functions that the program's
// settings and scenario files rely on:
//  - section and key names compare case-insensitively (Cyrillic too);
//  - on read, blanks around keys and values are stripped and a value enclosed in
//    matching single or double quotes loses them;
//  - the first matching section and the first matching key win;
//  - a write replaces the first matching key in place (or appends it to the first matching
//    section, or appends the section at the end of the file) and keeps every other line,
//    key, section, comment and blank line as it was.
// The file is text in code page 1251; CR, LF and CR LF end lines; written lines end in CR LF.
// Writes go to the file at once (like the profile API); a failed write throws IniFileError.
// Like the profile API, every operation works on the file as it is now: a write reads the
// file again first, and a read does when the file changed since it was last read, so two
// objects (or programs) on one file never undo each other's writes.
#include <QHash>
#include <QString>
#include <QStringList>
#include <stdexcept>
#include <vector>

class IniFileError : public std::runtime_error {
public:
    explicit IniFileError(const QString &message);
    QString message() const;
};

class IniFile {
public:
    // Reads the file when it exists; a missing file is an empty ini file.
    // An existing file that cannot be read throws IniFileError.
    explicit IniFile(const QString &fileName);

    QString fileName() const { return m_fileName; }

    bool sectionExists(const QString &section) const;
    bool valueExists(const QString &section, const QString &key) const;
    QStringList sections() const;                             // in file order
    QStringList readSection(const QString &section) const;    // key names, file order, duplicates kept
    QStringList readSectionValues(const QString &section) const; // "key=value" lines, file order, duplicates kept
    // "key=value" lines, file order, each line with its own value (read like readString
    // reads one), so a repeated key keeps each of its values.
    QStringList readSectionLines(const QString &section) const;

    QString readString(const QString &section, const QString &key, const QString &defaultValue = {}) const;
    int readInteger(const QString &section, const QString &key, int defaultValue) const;
    bool readBool(const QString &section, const QString &key, bool defaultValue) const;

    void writeString(const QString &section, const QString &key, const QString &value);
    void writeInteger(const QString &section, const QString &key, int value);
    void writeBool(const QString &section, const QString &key, bool value);
    // Writes "key=value" lines (each value as writeString takes it) into the first section
    // of the name, with one write of the file. The n-th line of a key in the list takes the
    // place of the n-th line of that key in the section, so a repeated key keeps each of its
    // lines where it stands and a read still finds the first. A line that already reads as
    // the value it is given stays as it is; lines beyond those the section holds are added
    // after its last line (the section at the end of the file when it is missing); every
    // other line stays. Writing back what readSectionLines gave leaves the file as it was.
    void writeSectionLines(const QString &section, const QStringList &lines);
    void deleteKey(const QString &section, const QString &key);
    void eraseSection(const QString &section);

private:
    friend class IniSections;
    void load() const;             // reads the file as it is now (a missing one is empty)
    void refresh() const;          // load() when the file changed; keeps the lines on failure
    void save();
    int findSection(const QString &section) const;                // line index of the header, -1
    int findKey(int sectionLine, const QString &key) const;        // line index, -1
    int addSection(const QString &section);                        // header's line index
    int sectionEnd(int sectionLine) const;                         // after its last non-blank line

    QString m_fileName;
    mutable QStringList m_lines;
    // Size and modification time of the file when it was last read or written (-1: none).
    mutable qint64 m_size = -1;
    mutable qint64 m_modified = -1;
};

// Every section of an ini file read in one pass, each found by name in constant time: for
// readers that look up many sections of one file (a scenario with a long chain of sensor
// sections). A snapshot of the file as it was when made; names match as in IniFile.
class IniSections {
public:
    explicit IniSections(const IniFile &ini);

    bool contains(const QString &section) const;
    // The "key=value" lines of the first section of the name, as IniFile::readSectionLines
    // gives them; empty for a missing section.
    QStringList lines(const QString &section) const;

    // One form for all names that the file takes as the same name: blanks around it
    // stripped, letter case folded.
    static QString Key(const QString &name);

private:
    std::vector<QStringList> m_lines;
    QHash<QString, qsizetype> m_index; // Key(name) -> index into m_lines
};
