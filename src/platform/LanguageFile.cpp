/*
 * Loads language files: the bytes are read under a size limit, decoded as UTF-8 after a byte-order
 * mark or else as code page 1251, and parsed line by line into a language identifier, per-form
 * component texts and numbered strings. ReadLanguageID reads only up to the end of the [Language]
 * section, so a catalog scan can list many files cheaply. LanguageCatalog keeps index 0 for the
 * built-in language and appends one entry per new identifier. The current language is a
 * mutex-guarded shared pointer; setting it resets the string table and then fills it with the
 * file's strings.
 */
#include "platform/LanguageFile.h"

#include "platform/SmallFile.h"
#include "platform/StringTable.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <mutex>

// One pass: a backslash followed by n, r, t or a backslash becomes one character and consumes
// both. Example: "a\nb" gives a, line feed, b; "\q" stays as two characters.
QString LanguageFile::unescape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash that ends the text has no partner and is copied unchanged.
        if (c != QLatin1Char('\\') || i + 1 >= text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[i + 1];
        if (next == QLatin1Char('n'))
            out += QLatin1Char('\n');
        else if (next == QLatin1Char('r'))
            out += QLatin1Char('\r');
        else if (next == QLatin1Char('t'))
            out += QLatin1Char('\t');
        else if (next == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        else {
            // Unknown escapes stay as written, so paths keep their backslashes.
            out += c;
            // Skipping the ++i lets the character after the backslash be copied as an ordinary
            // character on the next turn.
            continue;
        }
        ++i;
    }
    return out;
}

bool LanguageFile::load(const QString &fileName, QString *error)
{
    QByteArray bytes;
    QString reason;
    // On failure the reason goes to *error only when a pointer was given, and the previous
    // contents and file name stay as they were.
    if (!ReadSmallFile(fileName, SmallFileLimit::Text, bytes, &reason)) {
        if (error)
            *error = reason;
        return false;
    }
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(bytes.mid(3));
    else
        text = FromCp1251(bytes);
    // The file name is taken only once the file was read.
    m_fileName = fileName;
    parse(text);
    return true;
}

int LanguageFile::ReadLanguageID(const QString &fileName)
{
    QFile file(fileName);
    // The same size limit that load applies, so a file listed by the catalog can also be loaded.
    if (!file.open(QIODevice::ReadOnly) || file.size() > SmallFileLimit::Text)
        return 0;
    constexpr qint64 kMaxLine = 64 * 1024;
    bool utf8 = false, first = true, inLanguage = false, seen = false;
    int id = 0;
    while (!file.atEnd()) {
        QByteArray bytes = file.readLine(kMaxLine);
        // Only the first line can carry the byte-order mark, and it decides the decoding of every
        // line.
        if (first && bytes.startsWith("\xEF\xBB\xBF")) {
            utf8 = true;
            bytes.remove(0, 3);
        }
        first = false;
        const QString trimmed = (utf8 ? QString::fromUtf8(bytes) : FromCp1251(bytes)).trimmed();
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            // Keys of any later [Language] section are not read.
            if (seen)
                break; // the section is over: the forms and strings are not needed here
            inLanguage = trimmed.mid(1, trimmed.size() - 2)
                             .trimmed()
                             .compare(QLatin1String("language"), Qt::CaseInsensitive) == 0;
            seen = inLanguage;
            continue;
        }
        const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
        // Lines outside the section, lines without "=" and comment lines are ignored.
        if (!inLanguage || eq < 0 || trimmed.startsWith(QLatin1Char(';')))
            continue;
        if (trimmed.left(eq).trimmed().compare(QLatin1String("LanguageID"), Qt::CaseInsensitive) == 0) {
            bool ok = false;
            // The value is unescaped and trimmed; "LanguageID= 1033 " gives 1033, "LanguageID=en"
            // gives 0, and a later LanguageID line overrides an earlier one.
            const int value = unescape(trimmed.mid(eq + 1)).trimmed().toInt(&ok);
            id = ok ? value : 0;
        }
    }
    return id;
}

void LanguageFile::parse(const QString &text)
{
    // Clearing first makes parse replace the contents rather than merge into them.
    m_languageID = 0;
    m_forms.clear();
    m_strings.clear();
    QString section;
    // Splitting on LF and chopping a trailing CR handles both LF and CR LF endings.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')))
            continue;
        if (trimmed.startsWith(QLatin1Char('[')) && trimmed.endsWith(QLatin1Char(']'))) {
            section = trimmed.mid(1, trimmed.size() - 2).trimmed().toLower();
            continue;
        }
        // The value is not trimmed, so leading and trailing blanks after "=" stay in the text;
        // key=value lines before any header are dropped.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || section.isEmpty())
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = unescape(line.mid(eq + 1));
        if (section == QLatin1String("language")) {
            if (key.compare(QLatin1String("LanguageID"), Qt::CaseInsensitive) == 0) {
                bool ok = false;
                const int id = value.trimmed().toInt(&ok);
                m_languageID = ok ? id : 0;
            }
        } else if (section == QLatin1String("strings")) {
            bool ok = false;
            // Keys that are not numbers are dropped; a repeated number keeps the later text.
            const int id = key.toInt(&ok);
            if (ok)
                m_strings.insert(id, value);
        } else {
            Entry entry;
            // Split at the last dot: "pnTop.btOk.Caption" gives component "pnTop.btOk" and
            // property "Caption"; a key without a dot belongs to the form itself.
            const qsizetype dot = key.lastIndexOf(QLatin1Char('.'));
            entry.component = dot < 0 ? QString() : key.left(dot);
            entry.property = dot < 0 ? key : key.mid(dot + 1);
            entry.text = value;
            m_forms[section].append(entry);
        }
    }
}

QList<LanguageFile::Entry> LanguageFile::formEntries(const QString &form) const
{
    // Form names are stored in lower case, so the lookup lowers too; an unknown form gives an
    // empty list.
    return m_forms.value(form.toLower());
}

LanguageCatalog::LanguageCatalog()
{
    m_languages.append(Language{});
}

void LanguageCatalog::scan(const QString &folder)
{
    m_languages.clear();
    m_languages.append(Language{});
    const QDir dir(folder);
    // Sorted by name without regard to case; this order decides which file of a repeated
    // identifier wins.
    const QStringList names =
        dir.entryList({QStringLiteral("*.lng")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        // Listing needs only each file's language: the file is read whole when chosen.
        const QString path = dir.filePath(name);
        const int id = LanguageFile::ReadLanguageID(path);
        // Files without an identifier, with the built-in one, or with one already listed are
        // passed over.
        if (id == 0 || id == LanguageFile::BuiltInLanguageID || indexOf(id) >= 0)
            continue;
        m_languages.append(Language{id, path});
    }
}

int LanguageCatalog::indexOf(int languageID) const
{
    for (int i = 0; i < m_languages.size(); ++i) {
        if (m_languages[i].id == languageID)
            return i;
    }
    return -1;
}

namespace
{
std::mutex g_languageMutex;
std::shared_ptr<const LanguageFile> g_language;
} // namespace

void SetCurrentLanguage(std::shared_ptr<const LanguageFile> language)
{
    {
        std::lock_guard<std::mutex> lock(g_languageMutex);
        // Only the pointer swap is locked; the string table is updated outside the lock.
        g_language = language;
    }
    // The table is reset on every change; a null language sets nothing more.
    ResetStringTable();
    if (!language)
        return;
    const QMap<int, QString> strings = language->strings();
    for (auto it = strings.cbegin(); it != strings.cend(); ++it)
        SetStr(it.key(), it.value());
}

std::shared_ptr<const LanguageFile> CurrentLanguage()
{
    std::lock_guard<std::mutex> lock(g_languageMutex);
    // Returns a copy of the pointer, so the caller's language stays alive even if another one is
    // set meanwhile.
    return g_language;
}
