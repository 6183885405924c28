/*
 * Builds tab-separated text tables from the program's windows. MergeWindowLines joins several
 * windows' export lines into one table, lining rows up by the number in each line's first field.
 * PresentationCurveLines turns a presentation window's curves into a header plus formatted rows.
 * The helpers split a line at its first tab, read that field as a number in the local format, and
 * build one output row from a chosen line of each list. Both merge paths build their rows through
 * emitRow from the same vector of positions.
 */
#include "shell/MergeWindowData.h"

#include "core/Functions.h"
#include "measure/PreProcessTplFM.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

// Works on a copy because ExtractToken takes the string by reference and consumes it; the result
// is the text before the first tab.
QString firstField(const QString &line)
{
    QString rest = line;
    return ExtractToken(rest, QLatin1Char('\t'), false);
}

// The remainder that ExtractToken leaves in the copy. emitRow uses it so that the abscissa column
// of every list but the first is dropped.
QString withoutFirstField(const QString &line)
{
    QString rest = line;
    ExtractToken(rest, QLatin1Char('\t'), true);
    return rest;
}

// False when the first field is not a number in the local format. Header lines end up here, and a
// non-numeric line ends the forward search in MergeWindowLines.
bool abscissa(const QString &line, double &x)
{
    return TryStrToFloatLocal(firstField(line), x);
}

// Joins the whole line of list 0 with each further list's line minus its first field, so "x\ta"
// and "x\tb" give "x\ta\tb". Every position must be inside its list.
void emitRow(QStringList &result, const QList<QStringList> &lists, const QList<int> &positions)
{
    QString row = lists[0][positions[0]];
    for (int i = 1; i < lists.size(); ++i)
        row += QLatin1Char('\t') + withoutFirstField(lists[i][positions[i]]);
    result.append(row);
}

} // namespace

void MergeWindowLines(QStringList &result, const QList<QStringList> &lists)
{
    result.clear();
    if (lists.isEmpty())
        return;
    // Equal lengths mean a plain line-by-line join. Any difference switches to matching by
    // abscissa.
    qsizetype shortest = lists[0].size(), longest = lists[0].size();
    for (const QStringList &list : lists) {
        shortest = std::min(shortest, list.size());
        longest = std::max(longest, list.size());
    }
    QList<int> positions(lists.size(), 0);
    if (shortest == longest) {
        for (int l = 0; l < shortest; ++l) {
            std::fill(positions.begin(), positions.end(), l);
            emitRow(result, lists, positions);
        }
        return;
    }
    constexpr double tolerance = 1e-6;
    for (int l = 0; l < shortest; ++l) {
        bool all = true;
        if (l > 0) {
            // The leader is the list whose line l has the largest abscissa that parses. The strict
            // > lets the earliest list win a tie.
            double largest = -1.0E+100;
            int leader = -1;
            for (int i = 0; i < lists.size(); ++i) {
                double x = 0;
                if (abscissa(lists[i][l], x) && x > largest) {
                    largest = x;
                    leader = i;
                }
            }
            // The leading list's row is the line that holds the abscissa, so that every
            // field of a row belongs to the same abscissa.
            if (leader >= 0)
                positions[leader] = l;
            // Example: A has lines hdr,1,2,3 and B has hdr,1,3. At l=2, B leads with 3, and A
            // searches from position 2, skipping x=2 and matching x=3. So the x=2 row is dropped.
            for (int i = 0; i < lists.size() && all; ++i) {
                if (i == leader)
                    continue;
                bool matched = false;
                for (int p = positions[i]; p < lists[i].size(); ++p) {
                    double x = 0;
                    if (!abscissa(lists[i][p], x))
                        break;
                    if (std::fabs(x - largest) <= tolerance) {
                        positions[i] = p;
                        matched = true;
                        break;
                    }
                }
                // A list with no match drops this line number without advancing any position,
                // except the leader's, which was already set to l.
                all = matched;
            }
            // If no list has a parseable abscissa on line l, the row is dropped as well.
            all = all && leader >= 0;
        }
        if (!all)
            continue;
        emitRow(result, lists, positions);
        // Each list moves past the line it used, so its next search starts beyond it.
        for (int &position : positions)
            ++position;
    }
}

QStringList PresentationCurveLines(const TfmPreProcessTpl &window)
{
    const QList<XYLine *> curves = window.Curves();
    QString header = window.Plot0->BottomAxis()->Caption();
    // INT_MAX is only a starting point for std::min. No curves gives 0 rows and a header holding
    // only the axis caption.
    int rows = curves.isEmpty() ? 0 : std::numeric_limits<int>::max();
    for (XYLine *curve : curves) {
        header += QLatin1Char('\t') + window.GetCurveCaption(curve);
        rows = std::min(rows, curve->Count());
    }
    QStringList lines{header};
    const QChar separator = DecimalSeparator();
    // rows is above zero only when a curve exists, so curves[0] is present here. The x column
    // comes from the first curve alone; the other curves' x values are never compared.
    for (int j = 0; j < rows; ++j) {
        QString line = FormatFloat(QStringLiteral("0.000"), curves[0]->X(j), separator);
        for (XYLine *curve : curves)
            line += QLatin1Char('\t') +
                    FormatFloat(QStringLiteral("0.000"), window.GetCurveValue(curve, j), separator);
        lines.append(line);
    }
    return lines;
}
