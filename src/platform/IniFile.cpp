/*
 * Keeps an INI file's lines in memory, decoded with FromCp1251 and split with SplitLines, and
 * answers reads from them. Reads call refresh, which reloads only when the file's size or
 * modification time has changed. Every write reloads first, edits the lines, and saves them
 * through WriteFileReplacing, with Rollback putting the lines back if the save fails. Section and
 * key names are matched without surrounding blanks and case-insensitively, and the first matching
 * section and its first matching key win. IniSections takes one snapshot of all sections for many
 * lookups by folded name.
 */
#include "platform/IniFile.h"

#include "platform/ReplaceFile.h"
#include "platform/SmallFile.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <limits>
#include <sys/stat.h>

namespace
{

// Blanks as the profile functions strip them: spaces and tabs.
QString stripBlanks(const QString &text)
{
    // Only spaces and tabs count, so a trailing carriage return is kept.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && (text[begin] == u' ' || text[begin] == u'\t'))
        ++begin;
    while (end > begin && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(begin, end - begin);
}

bool sameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// "[name]" (blanks allowed around and inside the brackets) gives the name; otherwise
// the line is no section header.
bool sectionHeader(const QString &line, QString *name)
{
    const QString text = stripBlanks(line);
    if (!text.startsWith(u'['))
        return false;
    // Anything after the first ']' is ignored, so "[Main] ; note" names "Main"; a line without ']'
    // is not a header.
    const qsizetype close = text.indexOf(u']');
    if (close < 0)
        return false;
    if (name)
        *name = stripBlanks(text.mid(1, close - 1));
    return true;
}

bool isComment(const QString &line)
{
    const QString text = stripBlanks(line);
    // Only ';' starts a comment.
    return text.startsWith(u';');
}

// A key line is any line of a section with "=" that is no comment; the key is the text
// before the first "=", without blanks.
bool keyLine(const QString &line, QString *key, QString *rawValue)
{
    if (isComment(line))
        return false;
    // The first '=' splits the line, so "A = b=c" gives key "A" and raw value " b=c".
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    if (key)
        *key = stripBlanks(line.left(eq));
    if (rawValue)
        *rawValue = line.mid(eq + 1);
    return true;
}

QString readValue(const QString &rawValue)
{
    QString value = stripBlanks(rawValue);
    // Quotes are removed after the blanks, and only as one matching pair, so blanks inside a
    // quoted value survive; mismatched quotes such as 'x" stay.
    if (value.size() >= 2) {
        const QChar first = value.front();
        if ((first == u'"' || first == u'\'') && value.back() == first)
            value = value.mid(1, value.size() - 2);
    }
    return value;
}

bool parseInteger(const QString &text, int *result)
{
    const QString t = stripBlanks(text);
    bool ok = false;
    qlonglong v = 0;
    // "$1F" and "0x1F" both give 31, and "-0x10" gives -16. A value beyond int's range, or any
    // text that is not a number, fails.
    if (t.startsWith(u'$'))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("-0x"), Qt::CaseInsensitive)) {
        v = -t.mid(3).toLongLong(&ok, 16);
    } else
        v = t.toLongLong(&ok, 10);
    if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    *result = int(v);
    return true;
}

// Puts the lines back when a write to the file fails, so memory and file stay alike.
class Rollback
{
public:
    // Copies the lines on construction. Unless commit runs, the destructor restores them, which is
    // what happens when save throws.
    explicit Rollback(QStringList &lines) : m_lines(lines), m_backup(lines) {}
    ~Rollback()
    {
        if (!m_committed)
            m_lines = m_backup;
    }
    void commit() { m_committed = true; }

private:
    QStringList &m_lines;
    QStringList m_backup;
    bool m_committed = false;
};

} // namespace

IniFileError::IniFileError(const QString &message) : std::runtime_error(message.toStdString()) {}

QString IniFileError::message() const
{
    return QString::fromStdString(what());
}

IniFile::IniFile(const QString &fileName) : m_fileName(fileName)
{
    // A missing file gives no lines. A file that exists but is too large or cannot be read throws
    // IniFileError from the constructor.
    load();
}

namespace
{
// The file's size and modification time in nanoseconds, both -1 when it does not exist.
void fileStamp(const QString &fileName, qint64 *size, qint64 *modified)
{
    struct stat info;
    if (::stat(QFile::encodeName(fileName).constData(), &info) != 0) {
        *size = -1;
        *modified = -1;
        return;
    }
    *size = qint64(info.st_size);
    *modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
}
} // namespace

void IniFile::load() const
{
    qint64 size = -1;
    qint64 modified = -1;
    // The stamp is taken before reading, so a change during the read leaves a stamp that no longer
    // matches, and the next refresh reloads.
    fileStamp(m_fileName, &size, &modified);
    QStringList lines;
    QFile file(m_fileName);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly))
            throw IniFileError(
                QStringLiteral("Cannot open file \"%1\". %2").arg(m_fileName, file.errorString()));
        if (file.size() > SmallFileLimit::Text)
            throw IniFileError(QStringLiteral("File \"%1\" is too large: %2 bytes, at most %3.")
                                   .arg(m_fileName)
                                   .arg(file.size())
                                   .arg(SmallFileLimit::Text));
        const QByteArray bytes = file.readAll();
        if (file.error() != QFileDevice::NoError)
            throw IniFileError(
                QStringLiteral("Cannot read file \"%1\". %2").arg(m_fileName, file.errorString()));
        lines = SplitLines(FromCp1251(bytes));
    }
    // Members change only after every check has passed, so a throw keeps the earlier lines and
    // stamp.
    m_lines = lines;
    m_size = size;
    m_modified = modified;
}

void IniFile::refresh() const
{
    qint64 size = -1;
    qint64 modified = -1;
    fileStamp(m_fileName, &size, &modified);
    // A file that is still missing matches its stored -1 stamp and is not reloaded.
    if (size == m_size && modified == m_modified)
        return;
    // The stamp stays old on failure, so every later read tries to load again.
    try {
        load();
    } catch (const IniFileError &) {
        // A file that cannot be read now: reads answer from what was read before.
    }
}

// Names asked for lose their blanks like the names in the file, so " Main " finds [Main]
// and a write of "Key " replaces "Key=" instead of adding a second key that no read sees.
int IniFile::findSection(const QString &section) const
{
    const QString wanted = stripBlanks(section);
    QString name;
    for (int i = 0; i < m_lines.size(); ++i) {
        if (sectionHeader(m_lines[i], &name) && sameName(name, wanted))
            return i;
    }
    return -1;
}

int IniFile::findKey(int sectionLine, const QString &key) const
{
    const QString wanted = stripBlanks(key);
    QString name;
    // The search stops at the next header, so a key is found only in its own section; comment
    // lines never match.
    for (int i = sectionLine + 1; i < m_lines.size(); ++i) {
        if (sectionHeader(m_lines[i], nullptr))
            break;
        if (keyLine(m_lines[i], &name, nullptr) && sameName(name, wanted))
            return i;
    }
    return -1;
}

bool IniFile::sectionExists(const QString &section) const
{
    refresh();
    return findSection(section) >= 0;
}

bool IniFile::valueExists(const QString &section, const QString &key) const
{
    refresh();
    const int s = findSection(section);
    return s >= 0 && findKey(s, key) >= 0;
}

QStringList IniFile::sections() const
{
    refresh();
    QStringList result;
    QString name;
    for (const QString &line : m_lines) {
        if (sectionHeader(line, &name))
            result.append(name);
    }
    return result;
}

QStringList IniFile::readSection(const QString &section) const
{
    refresh();
    QStringList keys;
    const int s = findSection(section);
    if (s < 0)
        return keys;
    QString key;
    // Every key line is listed in file order, repeated keys included.
    for (int i = s + 1; i < m_lines.size() && !sectionHeader(m_lines[i], nullptr); ++i) {
        if (keyLine(m_lines[i], &key, nullptr))
            keys.append(key);
    }
    return keys;
}

QStringList IniFile::readSectionValues(const QString &section) const
{
    // Each key with the value that reading it by name gives, so a repeated key repeats
    // the first one's value.
    QStringList lines;
    for (const QString &key : readSection(section))
        lines.append(key + u'=' + readString(section, key));
    return lines;
}

QStringList IniFile::readSectionLines(const QString &section) const
{
    refresh();
    QStringList lines;
    const int s = findSection(section);
    if (s < 0)
        return lines;
    QString key;
    QString raw;
    for (int i = s + 1; i < m_lines.size() && !sectionHeader(m_lines[i], nullptr); ++i) {
        // Each line keeps its own value, so "A=1" and "A=2" both come back, where
        // readSectionValues gives "A=1" twice.
        if (keyLine(m_lines[i], &key, &raw))
            lines.append(key + u'=' + readValue(raw));
    }
    return lines;
}

QString IniFile::readString(const QString &section, const QString &key, const QString &defaultValue) const
{
    refresh();
    const int s = findSection(section);
    if (s < 0)
        return defaultValue;
    const int k = findKey(s, key);
    if (k < 0)
        return defaultValue;
    QString raw;
    keyLine(m_lines[k], nullptr, &raw);
    return readValue(raw);
}

int IniFile::readInteger(const QString &section, const QString &key, int defaultValue) const
{
    int value = defaultValue;
    // A missing key, an empty value or text such as "abc" all give the default.
    if (!parseInteger(readString(section, key), &value))
        return defaultValue;
    return value;
}

bool IniFile::readBool(const QString &section, const QString &key, bool defaultValue) const
{
    // Any non-zero number is true; "yes" is not a number and gives the default.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString &section, const QString &key, const QString &value)
{
    // Reloaded unconditionally, so the edit starts from the file as it is now rather than from
    // lines kept by an earlier refresh.
    load();
    Rollback rollback(m_lines);
    int s = findSection(section);
    if (s < 0) {
        s = addSection(section);
        m_lines.append(stripBlanks(key) + u'=' + value);
        save();
        rollback.commit();
        return;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        QString existing;
        keyLine(m_lines[k], &existing, nullptr);
        // The existing key keeps its spelling without its blanks, so " Key = x" becomes
        // "Key=<value>". The value is written as given, without quotes.
        m_lines[k] = existing + u'=' + value;
    } else {
        m_lines.insert(sectionEnd(s), stripBlanks(key) + u'=' + value);
    }
    save();
    rollback.commit();
}

// A new section goes to the end, after a blank line when the file has content.
int IniFile::addSection(const QString &section)
{
    if (!m_lines.isEmpty() && !stripBlanks(m_lines.back()).isEmpty())
        m_lines.append(QString());
    m_lines.append(u'[' + stripBlanks(section) + u']');
    return int(m_lines.size()) - 1;
}

// After the last non-blank line of the section, so blank lines that separate it from the
// next section stay where they are.
int IniFile::sectionEnd(int sectionLine) const
{
    int last = sectionLine;
    for (int i = sectionLine + 1; i < m_lines.size() && !sectionHeader(m_lines[i], nullptr); ++i) {
        if (!stripBlanks(m_lines[i]).isEmpty())
            last = i;
    }
    return last + 1;
}

void IniFile::writeSectionLines(const QString &section, const QStringList &lines)
{
    load();
    // Loaded fresh like every write; with nothing to write, a missing section is not created.
    int s = findSection(section);
    if (s < 0 && lines.isEmpty())
        return;
    Rollback rollback(m_lines);
    if (s < 0)
        s = addSection(section);
    // Where each key stands in the section, in file order.
    QHash<QString, QList<int>> places;
    QString key;
    QString raw;
    // Key lines are grouped by folded name with their positions, so the nth given line of a key
    // replaces the nth line of that key in the file.
    for (int i = s + 1; i < m_lines.size() && !sectionHeader(m_lines[i], nullptr); ++i) {
        if (keyLine(m_lines[i], &key, nullptr))
            places[IniSections::Key(key)].append(i);
    }
    QHash<QString, int> taken; // lines of each key written so far
    QStringList added;
    bool changed = false;
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        // A line without '=' is a key with an empty value.
        const QString name = stripBlanks(eq < 0 ? line : line.left(eq));
        const QString value = eq < 0 ? QString() : line.mid(eq + 1);
        const QString folded = IniSections::Key(name);
        const int n = taken[folded]++;
        const QList<int> at = places.value(folded);
        // Occurrences beyond those in the file are appended at the section's end, in the given
        // order.
        if (n >= at.size()) {
            added.append(name + u'=' + value);
            continue;
        }
        keyLine(m_lines[at[n]], &key, &raw);
        // Values are compared decoded, so a file line with a quoted "x" and a given "x" count as
        // equal, and the file's form is kept.
        if (readValue(raw) == readValue(value))
            continue;
        // Only the value changes, and the key keeps the file's spelling. Existing keys absent from
        // the given lines are left in place.
        m_lines[at[n]] = key + u'=' + value;
        changed = true;
    }
    int end = sectionEnd(s);
    for (const QString &line : added)
        m_lines.insert(end++, line);
    // When nothing changed there is no save, and the file keeps its stamp.
    if (!changed && added.isEmpty())
        return;
    save();
    rollback.commit();
}

void IniFile::writeInteger(const QString &section, const QString &key, int value)
{
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString &section, const QString &key, bool value)
{
    writeString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void IniFile::deleteKey(const QString &section, const QString &key)
{
    load();
    const int s = findSection(section);
    if (s < 0)
        return;
    const int k = findKey(s, key);
    if (k < 0)
        return;
    Rollback rollback(m_lines);
    // Only the first matching line is removed; later repeats of the key stay.
    m_lines.removeAt(k);
    save();
    rollback.commit();
}

void IniFile::eraseSection(const QString &section)
{
    load();
    const int s = findSection(section);
    if (s < 0)
        return;
    int end = s + 1;
    // Removes the section's header, keys, comments and blank lines up to the next header, and only
    // for the first section of that name.
    while (end < m_lines.size() && !sectionHeader(m_lines[end], nullptr))
        ++end;
    Rollback rollback(m_lines);
    m_lines.erase(m_lines.begin() + s, m_lines.begin() + end);
    save();
    rollback.commit();
}

void IniFile::save()
{
    QByteArray bytes;
    for (const QString &line : m_lines) {
        bytes.append(ToCp1251(line));
        // Every line, the last included, ends with CR LF.
        bytes.append("\r\n");
    }
    // Written to a temporary file and renamed, so a failed write never leaves half a file.
    QString error;
    if (!WriteFileReplacing(m_fileName, bytes, &error))
        throw IniFileError(QStringLiteral("Cannot write file \"%1\". %2").arg(m_fileName, error));
    // The new stamp is kept so that the next refresh does not reload the file just written.
    fileStamp(m_fileName, &m_size, &m_modified);
}

IniSections::IniSections(const IniFile &ini)
{
    ini.refresh();
    qsizetype current = -1; // index of the section being read; -1: lines skipped
    QString name;
    QString key;
    QString raw;
    // Lines before the first header and in repeated sections are skipped. Within a section, all
    // key lines are kept, repeats included, with their values decoded.
    for (const QString &line : ini.m_lines) {
        if (sectionHeader(line, &name)) {
            // A later section of a name already seen is not read, like by name lookups.
            const QString wanted = Key(name);
            current = -1;
            if (!m_index.contains(wanted)) {
                current = qsizetype(m_lines.size());
                m_index.insert(wanted, current);
                m_lines.emplace_back();
            }
        } else if (current >= 0 && keyLine(line, &key, &raw)) {
            m_lines[size_t(current)].append(key + u'=' + readValue(raw));
        }
    }
}

QString IniSections::Key(const QString &name)
{
    // Folded one character at a time, as the case-insensitive comparison does.
    QString key;
    const QString text = stripBlanks(name);
    key.reserve(text.size());
    // "  Main " becomes "main"; the same key groups lines in writeSectionLines.
    for (const char32_t c : text.toUcs4()) {
        const char32_t folded = QChar::toCaseFolded(c);
        if (QChar::requiresSurrogates(folded)) {
            key.append(QChar(QChar::highSurrogate(folded)));
            key.append(QChar(QChar::lowSurrogate(folded)));
        } else {
            key.append(QChar(char16_t(folded)));
        }
    }
    return key;
}

bool IniSections::contains(const QString &section) const
{
    return m_index.contains(Key(section));
}

QStringList IniSections::lines(const QString &section) const
{
    const auto found = m_index.constFind(Key(section));
    // An unknown section gives an empty list.
    return found == m_index.constEnd() ? QStringList() : m_lines[size_t(found.value())];
}
