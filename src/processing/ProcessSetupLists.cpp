/*
 * Applies list edits for the processing set-up dialog. SetValue either appends a line or rebuilds
 * the whole list from its lines with one line replaced, and DropColumn renumbers column keys
 * through it. PresetRowText builds the quoted text of a preset row, and ModeName and ModeIndex map
 * between the mode box's index and the kModes names.
 */
#include "processing/ProcessSetupLists.h"

#include <QRegularExpression>
#include <array>

namespace ProcessSetupLists
{

namespace
{
const std::array<const char *, 5> kModes{"Append", "Rewrite", "Edit", "Rewrite_Append", "Rewrite_Multi"};
}

void SetValue(tNameValueList &list, const QString &name, const QString &value)
{
    const int index = list.IndexOfName(name);
    if (index < 0) {
        list.Add(name, value);
        return;
    }
    QStringList lines = list.Lines();
    // Keeps the name as it is stored, so a lookup in another letter case leaves the key's case
    // alone; e.g. SetValue(list, "fieldcount", "3") on "FieldCount=4" gives "FieldCount=3".
    lines[index] = list.Name(index) + u'=' + value;
    list = tNameValueList(lines);
}

void DropColumn(tNameValueList &list, int c, int fieldCount)
{
    static const QRegularExpression field(QStringLiteral("^Field(\\d+)_(.*)$"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption);
    // Values come from the list as it was, so every key ends with its next column's value
    // whatever order the lines stand in.
    const tNameValueList before = list;
    for (int i = 0; i < before.Count(); ++i) {
        const QRegularExpressionMatch match = field.match(before.Name(i));
        if (!match.hasMatch())
            continue;
        bool ok = false;
        const int n = match.captured(1).toInt(&ok);
        // Only columns after c move, and keys whose number does not parse are skipped; e.g.
        // dropping c=1 of 3 columns writes Field2_Name's value to Field1_Name, over the dropped
        // column's key, and FieldCount becomes 2.
        if (!ok || n <= c)
            continue;
        SetValue(list, QStringLiteral("Field%1_%2").arg(n - 1).arg(match.captured(2)), before.ValueAt(i));
    }
    SetValue(list, QStringLiteral("FieldCount"), QString::number(fieldCount - 1));
}

QString PresetRowText(const QStringList &items)
{
    QStringList parts;
    for (const QString &item : items) {
        // Only such items get their own quotes, and the outer pair is added without doubling; e.g.
        // the items a and b,c give the text "a,"b,c"".
        const bool quote = item.contains(u',') || item.contains(u'"');
        if (quote) {
            QString inner = item;
            inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
            parts << u'"' + inner + u'"';
        } else {
            parts << item;
        }
    }
    return u'"' + parts.join(u',') + u'"';
}

QString ModeName(int index)
{
    // An index outside the box falls back to Append, so the result is always one of the kModes
    // names.
    return index >= 0 && index < int(kModes.size()) ? QString::fromLatin1(kModes[std::size_t(index)])
                                                    : QString::fromLatin1(kModes[0]);
}

int ModeIndex(const QString &name)
{
    // Comparing upper-case copies makes "edit" and "EDIT" both give 2.
    const QString upper = name.toUpper();
    for (std::size_t i = 0; i < kModes.size(); ++i)
        if (upper == QString::fromLatin1(kModes[i]).toUpper())
            return int(i);
    return -1;
}

} // namespace ProcessSetupLists
