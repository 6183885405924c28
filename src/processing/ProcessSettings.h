#pragma once
// The processing window's settings read from a work's template: which pages show, the
// table mode, the charts' point sources and which charts the statistics feeds, and the
// work options of the recalculation. Missing keys and values that are no numbers take
// their defaults; nothing is reported.
#include "processing/ChartPoints.h"
#include "processing/ProcessDataSet.h"

#include <QList>

class RecordTable;
class tMyExperiment;

struct ProcessSettings {
    bool SourcePage = false, TempPage = false, TablePage = false, ChartPage = false, StatPage = false;
    TableMode Mode = TableMode::Edit;
    bool UseAutoAdd = false;
    int ChartCount = 0; // 0 while the chart page is hidden
    int StatChart = 0;  // n above 0: chart n - 1 adds to the statistics, the table does not
    int ChartRecalc = -1;
    int StartChartIndex = 1;
    bool StatEditable = false;
    bool RecalcTable = false, RecalcStat = false;
    QList<ChartPointSource> Charts; // one per chart; a binding when both point keys name table fields

    // The table's add-to-statistics action shows with the statistics page unless a chart adds.
    bool TableAddsToStatistics() const { return StatPage && StatChart == 0; }
};

// `table` is the table data set already built from the work's [Table], for the bindings.
ProcessSettings ReadProcessSettings(const tMyExperiment &work, const RecordTable &table);
