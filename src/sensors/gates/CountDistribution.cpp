/*
 * Builds the distribution of exported counts: the header line is skipped, each remaining line
 * counts once, an ordered map keeps the rows by ascending value, and percent and mean are divided
 * by the number of data lines.
 */
#include "sensors/gates/CountDistribution.h"

#include <map>

CountDistribution CountDistribution::FromLines(const QStringList &lines)
{
    CountDistribution result;
    if (lines.size() < 2)
        return result;
    std::map<int, int> occurrences;
    double sum = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        bool ok = false;
        // The count stands after the first tab; a line without one has none.
        int value = tab < 0 ? 0 : line.mid(tab + 1).trimmed().toInt(&ok);
        if (!ok)
            value = -1;
        ++occurrences[value];
        sum += value;
    }
    result.values = int(lines.size() - 1);
    for (const auto &[n, count] : occurrences)
        result.rows.push_back({n, count, count * 100.0 / result.values});
    result.mean = sum / result.values;
    return result;
}
