/*
 * Reads a linearization list from "name=value" lines. NamedValue finds a value by a
 * case-insensitive name. LoadFunctions builds the parallel caption and formula lists from the
 * prefixed keys and selects the default entry, and SetItemIndex and GetFunction check each index
 * against those lists.
 */
#include "processing/CheckFramesLinearization.h"

namespace
{

int IntegerOr(const QString &text, int fallback)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

} // namespace

QString NamedValue(const QStringList &lines, const QString &name)
{
    for (const QString &line : lines) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // The name is the text before the first "=" and the value keeps the rest, so "F=a=b" gives
        // "a=b"; a name followed by a space, as in "F =1", does not match.
        if (equals >= 0 && QStringView(line).left(equals).compare(name, Qt::CaseInsensitive) == 0)
            return line.mid(equals + 1);
    }
    return {};
}

void tLinearizationChoice::LoadFunctions(const QStringList &lines, const QString &prefix)
{
    m_captions.clear();
    m_functions.clear();
    const int count = IntegerOr(NamedValue(lines, prefix + QStringLiteral("_Count")), 0);
    for (int i = 0; i < count; ++i) {
        const QString stem = QStringLiteral("%1_%2_").arg(prefix).arg(i);
        m_functions.append(NamedValue(lines, stem + QStringLiteral("Function")));
        m_captions.append(NamedValue(lines, stem + QStringLiteral("Caption")));
    }
    m_index = -1;
    // _Def is checked against the new captions: with _Count 2, a _Def of 2, a missing one or "x"
    // all select -1.
    SetItemIndex(IntegerOr(NamedValue(lines, prefix + QStringLiteral("_Def")), -1));
}

void tLinearizationChoice::SetItemIndex(int index)
{
    m_index = index >= 0 && index < m_captions.size() ? index : -1;
}

QString tLinearizationChoice::GetFunction() const
{
    return m_index >= 0 && m_index < m_functions.size() ? m_functions[m_index] : QString();
}
