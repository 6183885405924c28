/*
 * Builds a fitted curve's legend by replacing the first occurrence of each placeholder in the
 * curve type's text, in the order A, B, Yo, Wo; each later search runs on the text the earlier
 * replacements left.
 */
#include "processing/ChartFitLegend.h"

namespace
{

void ReplaceFirst(QString &text, const QString &placeholder, const QString &value, bool signMerges)
{
    int at = text.indexOf(placeholder);
    if (at < 0 || value.isEmpty())
        return;
    int length = int(placeholder.size());
    // Taking in the "+" before the placeholder turns "Y=2.1·X+B" with B "-3" into "Y=2.1·X-3"
    // instead of "+-3"; A never merges.
    if (signMerges && value.startsWith(QLatin1Char('-')) && at > 0 && text[at - 1] == QLatin1Char('+')) {
        --at;
        ++length;
    }
    text.replace(at, length, value);
}

} // namespace

QString ChartFitLegend(const QString &type, const QString &aText, const QString &bText, const QString &yoText,
                       const QString &woText)
{
    QString legend = type;
    ReplaceFirst(legend, QStringLiteral("A"), aText, false);
    ReplaceFirst(legend, QStringLiteral("B"), bText, true);
    ReplaceFirst(legend, QStringLiteral("Yo"), yoText, true);
    ReplaceFirst(legend, QStringLiteral("Wo"), woText, true);
    return legend;
}
