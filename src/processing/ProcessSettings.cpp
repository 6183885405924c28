/*
 * Builds the processing window's settings from a work. Page flags and options come from its
 * Process list, and the table page comes from the Table list's field count. Chart point sources
 * are read only while the chart page is shown. Each chart's X and Y keys are looked up in the
 * given table to form its binding, so that table must already hold the work's fields.
 */
#include "processing/ProcessSettings.h"

#include "catalogue/MyExperiment.h"
#include "processing/RecordTable.h"

ProcessSettings ReadProcessSettings(const tMyExperiment &work, const RecordTable &table)
{
    const tNameValueList &process = work.Process;
    ProcessSettings settings;
    settings.SourcePage = process.IsTrue(QStringLiteral("tsSourceData.TabVisible"));
    settings.TempPage = process.IsTrue(QStringLiteral("tsTempData.TabVisible"));
    // The table page shows whenever the table defines at least one field; no visibility flag is
    // read for it.
    settings.TablePage = work.Table.IntValue(QStringLiteral("FieldCount"), 0) > 0;
    settings.ChartPage = process.IsTrue(QStringLiteral("tsChart.TabVisible"));
    settings.StatPage = process.IsTrue(QStringLiteral("tsStat.TabVisible"));
    settings.Mode = TableModeFromTemplate(process);
    settings.UseAutoAdd = process.IsTrue(QStringLiteral("UseAutoAdd"));
    settings.StatChart = process.IntValue(QStringLiteral("StatChart"), 0);
    settings.ChartRecalc = process.IntValue(QStringLiteral("ChartRecalc"), -1);
    settings.StartChartIndex = process.IntValue(QStringLiteral("StartChartIndex"), 1);
    settings.StatEditable = process.IsTrue(QStringLiteral("Stat_Editable"));
    settings.RecalcTable = process.IsTrue(QStringLiteral("RecalcTable"));
    settings.RecalcStat = process.IsTrue(QStringLiteral("RecalcStat"));
    // With the chart page hidden, ChartCount stays 0 and Charts stays empty.
    if (!settings.ChartPage)
        return settings;
    settings.ChartCount = std::max(0, process.IntValue(QStringLiteral("ChartCount"), 0));
    for (int i = 0; i < settings.ChartCount; ++i) {
        const QString key = QStringLiteral("Chart%1_").arg(i);
        ChartPointSource chart;
        chart.X = process.Value(key + QLatin1String("Points_X"));
        chart.Y = process.Value(key + QLatin1String("Points_Y"));
        chart.XError = process.Value(key + QLatin1String("Points_X_Error"));
        chart.YError = process.Value(key + QLatin1String("Points_Y_Error"));
        // A missing Sort key gives 1.
        chart.Sort = process.IntValue(key + QLatin1String("Sort"), 1);
        // Bound only against the table passed in, so a key that names no field of it gets no
        // binding.
        chart.Binding = PointBinding(table, chart.X, chart.Y);
        settings.Charts.append(chart);
    }
    return settings;
}
