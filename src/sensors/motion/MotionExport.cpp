/*
 * Picks the point indexes of an export and formats its cells, keeping every index within the
 * points a line really has.
 */
#include "sensors/motion/MotionExport.h"

#include "platform/NumberFormat.h"

#include <algorithm>

std::vector<int> MarkerExportIndexes(int count, bool staticShown, int staticIndex, bool lineShown,
                                     int lineIndex)
{
    if (count <= 0)
        return {};
    int a = staticShown ? staticIndex : 0;
    // For count 10 with the reference at 7 and the line marker hidden, a is 7 and b is 9, which
    // gives 7, 8, 9. Markers at 7 and 2 are swapped and give 2 to 7.
    int b = lineShown ? lineIndex : count - 1;
    if (a > b)
        std::swap(a, b);
    std::vector<int> indexes;
    for (int i = std::max(a, 0); i <= std::min(b, count - 1); ++i)
        indexes.push_back(i);
    return indexes;
}

std::vector<int> ChosenExportIndexes(std::vector<int> &chosen, int count)
{
    std::sort(chosen.begin(), chosen.end());
    std::vector<int> indexes;
    for (std::size_t k = 0; k < chosen.size(); ++k) {
        // Sorting puts equal indexes next to each other, so a repeat is the same as its
        // predecessor.
        if (k > 0 && chosen[k] == chosen[k - 1])
            continue;
        if (chosen[k] >= 0 && chosen[k] < count)
            indexes.push_back(chosen[k]);
    }
    return indexes;
}

QString ExportCell(const std::vector<double> &values, int index, const QString &pattern, QChar separator)
{
    if (index < 0 || std::size_t(index) >= values.size())
        return QString();
    return FormatFloat(pattern, values[std::size_t(index)], separator);
}

QString LegendName(const QString &legend)
{
    const qsizetype at = legend.indexOf(QLatin1Char('='));
    // A legend beginning with "=" gives at 0, and the whole legend is returned rather than an
    // empty name.
    return at <= 0 ? legend : legend.left(at);
}
