/*
 * Keeps one id-to-text table for the whole process, built from the built-in rows on first use and
 * guarded by one reader-writer lock. LoadStr reads under a shared lock, while SetStr and
 * ResetStringTable change the table under an exclusive one. FormatStr works on any pattern and
 * never touches the table.
 */
#include "platform/StringTable.h"

#include "platform/StringTableData.h"

#include <QHash>
#include <mutex>
#include <shared_mutex>

namespace
{

std::shared_mutex g_mutex;

QHash<int, QString> builtInTexts()
{
    QHash<int, QString> texts;
    for (std::size_t i = 0; i < kStringTableRowCount; ++i)
        texts.insert(kStringTableRows[i].id, QString::fromUtf8(kStringTableRows[i].text));
    return texts;
}

QHash<int, QString> &table()
{
    static QHash<int, QString> texts = builtInTexts();
    return texts;
}

} // namespace

QString LoadStr(int id)
{
    std::shared_lock<std::shared_mutex> lock(g_mutex);
    return table().value(id);
}

void SetStr(int id, const QString &text)
{
    std::unique_lock<std::shared_mutex> lock(g_mutex);
    table().insert(id, text);
}

void ResetStringTable()
{
    std::unique_lock<std::shared_mutex> lock(g_mutex);
    table() = builtInTexts();
}

// Example: the pattern "%s of %d%%" with arguments 3 and 5 gives "3 of 5%". A placeholder with no
// argument left gives nothing, and extra arguments go unused. Any other "%x", and a "%" at the
// very end, stay as they are.
QString FormatStr(const QString &pattern, const QStringList &args)
{
    QString result;
    result.reserve(pattern.size());
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == u'%' && i + 1 < pattern.size()) {
            const QChar kind = pattern[i + 1];
            if (kind == u'%') {
                result.append(u'%');
                ++i;
                continue;
            }
            if (kind == u's' || kind == u'd') {
                if (next < args.size())
                    result.append(args[next]);
                ++next;
                ++i;
                continue;
            }
        }
        result.append(pattern[i]);
    }
    return result;
}
