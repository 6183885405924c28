#pragma once
// What the processing window brings up to date after every post and delete of its
// statistics table: the statistics footers, the points of the charts the statistics feeds
// (works 11, 12 and 13), every statistics row again when the work asks for it (RecalcStat),
// and the check values over the statistics and the table.
#include "processing/ChartPoints.h"
#include "processing/ProcessDataSet.h"
#include "processing/TableRecalc.h"

class ProcessFooters;
class RecordTable;

struct StatRecalcSettings {
    int WorkId = -1;
    bool RecalcStat = false; // of the current work's [Process]
    TableMode Mode = TableMode::Edit;
    int ChartRecalc = -1;
    int StartChartIndex = 1;
    QList<ChartPointSource> Charts; // one per chart, in chart order
    // The window's point caches, one per chart, so that a post evaluates the chart formulas
    // only on the rows it changed; none: every row is evaluated.
    QList<ChartPointCache> *Caches = nullptr;
};

// The pass in its order: footers of the statistics; the check list begins with the source
// and intermediate entries, the statistics-footer entries (read after the footers were
// computed) and the table's numbered entries (every row for preset rows in the Edit mode,
// else the table's current row); the statistics charts; the re-post when RecalcStat; then
// the table-footer entries close the list handed to the check values. The table's cursor
// and views are left as they were.
void RecalcAfterStatChange(RecordTable &stat, ProcessFooters &statFooters, const RecordTable &table,
                           const StatRecalcSettings &settings, const TableRecalcHooks &hooks);
