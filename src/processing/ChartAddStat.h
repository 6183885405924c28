#pragma once
// Adding a chart's results to the statistics table: a new statistics row whose fields,
// their names read as formulas, are computed over the window's lists followed by the
// chart's coefficients ("Chart<k>_A" ...), so a field named ":Chart0_A" receives the
// fitted A. A field whose name does not check stays empty.
#include "processing/ChartFit.h"

#include <QList>
#include <QString>

class RecordTable;

// `variables`: source, statistics-footer, intermediate and table-footer entries. The row is
// appended with the statistics table's before-scroll event detached meanwhile and posted
// (also when a value could not be stored: the fields set so far are kept); false when the
// table refused the new row or the chart has no results.
bool AddChartToStatistics(RecordTable &stat, int chart, const QList<tChartCoefficient> &coefficients,
                          const QString &variables);
