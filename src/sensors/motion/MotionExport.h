#pragma once
// The rows the motion windows export and read out: which point indexes, and the cell of a
// line at an index. A shown line may have fewer points than the first line (the magnitude
// waits for the slowest axis): its cell is then empty, and the row keeps every tab.
#include <QString>
#include <vector>

// The indexes between the reference marker's (0 when hidden) and the line marker's (the
// last index when hidden), lower to higher, within 0 .. count - 1; none when count is 0.
std::vector<int> MarkerExportIndexes(int count, bool staticShown, int staticIndex, bool lineShown,
                                     int lineIndex);
// The chosen points sorted ascending (the list itself is sorted), each index once, only
// those below count.
std::vector<int> ChosenExportIndexes(std::vector<int> &chosen, int count);
// The value at index in the pattern; empty when the line has no point there.
QString ExportCell(const std::vector<double> &values, int index, const QString &pattern, QChar separator);
// The part of a legend before its first "=", or the whole legend when it holds none or
// begins with it.
QString LegendName(const QString &legend);
