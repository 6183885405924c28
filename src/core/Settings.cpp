/*
 * Implements tSettings as a list of name=value lines behind an optional reader/writer lock. Public
 * methods take the lock and call the Unlocked helpers, which assume it is already held. Whether a
 * section name is set decides whether Load and Save use whole-file CP1251 text or one ini section.
 * Lookup is a linear, case-insensitive scan for the first line whose text before the first '='
 * matches.
 */
#include "core/Settings.h"

#include "core/Exceptions.h"
#include "platform/IniFile.h"
#include "platform/MultiReadExclusiveWriteLock.h"
#include "platform/SmallFile.h"
#include "platform/StringTable.h"
#include "platform/TextCodec.h"

#include "platform/ReplaceFile.h"
#include <QFile>
#include <QFileInfo>

namespace
{

QString nameOf(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    // A line without '=' has an empty name and value; everything after the first '=' is the value,
    // so "a=b=c" has name "a" and value "b=c".
    return eq < 0 ? QString() : line.left(eq);
}

QString valueOf(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1);
}

bool sameName(const QString &a, const QString &b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

} // namespace

tSettings::tSettings(bool useLock)
{
    Init(useLock);
}

tSettings::tSettings(const QString &fileName, bool useLock) : m_fileName(fileName)
{
    Init(useLock);
}

tSettings::tSettings(const QString &fileName, const QString &section, bool useLock)
    : m_section(section), m_fileName(fileName)
{
    Init(useLock);
}

tSettings::~tSettings()
{
    tSettings::Cleanup();
}

void tSettings::Init(bool useLock)
{
    if (useLock)
        m_lock = std::make_unique<MultiReadExclusiveWriteLock>();
    m_lines = std::make_unique<QStringList>();
}

void tSettings::Cleanup()
{
    m_lines.reset();
    m_lock.reset();
}

void tSettings::Load(const QString &fileName)
{
    WriteLocker locker(m_lock.get());
    const QString file = fileName.isEmpty() ? m_fileName : fileName;
    // A folder of that name is no settings file either.
    if (!QFileInfo(file).isFile())
        throw EFOpenError(FormatStr(LoadStr(1004), {file}));
    // The lines are read into a local list and copied in only after the whole read succeeded, so a
    // failed Load leaves the store as it was.
    QStringList lines;
    if (m_section.isEmpty()) {
        QByteArray bytes;
        QString error;
        if (!ReadSmallFile(file, SmallFileLimit::Text, bytes, &error))
            throw EFOpenError(error);
        lines = SplitLines(FromCp1251(bytes));
    } else {
        try {
            lines = IniFile(file).readSectionValues(m_section);
        } catch (const IniFileError &e) {
            throw EFOpenError(e.message());
        }
    }
    *m_lines = lines;
    if (!fileName.isEmpty())
        m_fileName = fileName;
}

void tSettings::Save(const QString &fileName)
{
    WriteLocker locker(m_lock.get());
    const QString file = fileName.isEmpty() ? m_fileName : fileName;
    if (m_section.isEmpty()) {
        QByteArray bytes;
        for (const QString &line : *m_lines) {
            bytes.append(ToCp1251(line));
            // CR LF follows every line, the last one included.
            bytes.append("\r\n");
        }
        // A temporary file renamed over the old one: a failed save never leaves half a file.
        QString error;
        if (!WriteFileReplacing(file, bytes, &error))
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(file, error));
    } else {
        try {
            IniFile ini(file);
            for (const QString &line : *m_lines) {
                const QString name = nameOf(line);
                // Nameless lines are skipped in section mode, and a name that appears twice is
                // written twice with its first line's value.
                if (!name.isEmpty())
                    ini.writeString(m_section, name, valueOfNameUnlocked(name));
            }
        } catch (const IniFileError &e) {
            throw EFCreateError(e.message());
        }
    }
    if (!fileName.isEmpty())
        m_fileName = fileName;
}

void tSettings::AssignTo(tSettings *target)
{
    if (!target)
        return;
    ReadLocker reading(m_lock.get());
    WriteLocker writing(target->m_lock.get());
    if (target == this)
        return;
    // Section, file name and lines are copied, but the target keeps its own lock setting.
    target->m_section = m_section;
    target->m_fileName = m_fileName;
    *target->m_lines = *m_lines;
}

void tSettings::SetSection(const QString &section)
{
    WriteLocker locker(m_lock.get());
    m_section = section;
}

QString tSettings::GetSection() const
{
    ReadLocker locker(m_lock.get());
    return m_section;
}

void tSettings::SetFileName(const QString &fileName)
{
    WriteLocker locker(m_lock.get());
    m_fileName = fileName;
}

QString tSettings::GetFileName() const
{
    ReadLocker locker(m_lock.get());
    return m_fileName;
}

int tSettings::indexOfNameUnlocked(const QString &name) const
{
    for (int i = 0; i < m_lines->size(); ++i) {
        if (sameName(nameOf(m_lines->at(i)), name))
            return i;
    }
    return -1;
}

QString tSettings::valueOfNameUnlocked(const QString &name) const
{
    const int index = indexOfNameUnlocked(name);
    return index < 0 ? QString() : valueOf(m_lines->at(index));
}

void tSettings::setUnlocked(const QString &name, const QString &value)
{
    const int index = indexOfNameUnlocked(name);
    // An empty value removes only the first matching line, so a later duplicate takes its place. A
    // non-empty value rewrites that line in place with the name spelled as given, or appends a new
    // line at the end.
    if (value.isEmpty()) {
        if (index >= 0)
            m_lines->removeAt(index);
    } else if (index >= 0) {
        (*m_lines)[index] = name + u'=' + value;
    } else {
        m_lines->append(name + u'=' + value);
    }
}

void tSettings::checkIndex(int index) const
{
    // Bounds are checked under the caller's lock, so the count and the access see the same list.
    if (index < 0 || index >= m_lines->size())
        throw EListError(QStringLiteral("List index out of bounds (%1)").arg(index));
}

QString tSettings::GetSettingByName(const QString &name) const
{
    ReadLocker locker(m_lock.get());
    return valueOfNameUnlocked(name);
}

void tSettings::SetSettingByName(const QString &name, const QString &value)
{
    WriteLocker locker(m_lock.get());
    setUnlocked(name, value);
}

int tSettings::IndexOfName(const QString &name) const
{
    ReadLocker locker(m_lock.get());
    return indexOfNameUnlocked(name);
}

int tSettings::AddName(const QString &name, const QString &value)
{
    WriteLocker locker(m_lock.get());
    const int index = indexOfNameUnlocked(name);
    if (index >= 0) {
        (*m_lines)[index] = name + u'=' + value;
        return index;
    }
    // Unlike SetSettingByName, an empty value is stored as "name=" instead of deleting the line.
    m_lines->append(name + u'=' + value);
    return int(m_lines->size() - 1);
}

int tSettings::GetCount() const
{
    ReadLocker locker(m_lock.get());
    return int(m_lines->size());
}

QString tSettings::GetNameByIndex(int index) const
{
    ReadLocker locker(m_lock.get());
    checkIndex(index);
    return nameOf(m_lines->at(index));
}

QString tSettings::GetSettingByIndex(int index) const
{
    ReadLocker locker(m_lock.get());
    checkIndex(index);
    // The value is looked up by this line's name, so for a repeated name it returns the first
    // line's value, not this line's.
    return valueOfNameUnlocked(nameOf(m_lines->at(index)));
}

void tSettings::SetSettingByIndex(int index, const QString &value)
{
    WriteLocker locker(m_lock.get());
    checkIndex(index);
    // The edit goes to the first line with that name, and an empty value removes it, shifting
    // later indexes down by one.
    setUnlocked(nameOf(m_lines->at(index)), value);
}
