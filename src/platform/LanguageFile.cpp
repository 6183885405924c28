#include "platform/LanguageFile.h"

#include "platform/StringTable.h"
#include "platform/TextCodec.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <mutex>

QString LanguageFile::unescape(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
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
            continue;
        }
        ++i;
    }
    return out;
}

bool LanguageFile::load(const QString &fileName, QString *error)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QByteArray bytes = file.readAll();
    QString text;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(bytes.mid(3));
    else
        text = FromCp1251(bytes);
    m_fileName = fileName;
    parse(text);
    return true;
}

void LanguageFile::parse(const QString &text)
{
    m_languageID = 0;
    m_forms.clear();
    m_strings.clear();
    QString section;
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
            const int id = key.toInt(&ok);
            if (ok)
                m_strings.insert(id, value);
        } else {
            Entry entry;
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
    const QStringList names =
        dir.entryList({QStringLiteral("*.lng")}, QDir::Files | QDir::Readable, QDir::Name | QDir::IgnoreCase);
    for (const QString &name : names) {
        LanguageFile file;
        if (!file.load(dir.filePath(name)))
            continue;
        const int id = file.languageID();
        if (id == 0 || id == LanguageFile::BuiltInLanguageID || indexOf(id) >= 0)
            continue;
        m_languages.append(Language{id, file.fileName()});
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
        g_language = language;
    }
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
    return g_language;
}
