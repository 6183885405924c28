/*
 * Recalculates what depends on the statistics table after it changed. The list of check values is
 * built from hooks, statistics footers and numbered table entries. Selected charts are refilled
 * from the statistics, and records are reposted when asked. Check values are then updated. The
 * table's BeforeScroll handler is detached throughout and called once at the end.
 */
#include "processing/StatRecalc.h"

#include "processing/ProcessFooters.h"
#include "processing/RecordTable.h"
#include "processing/RowVariables.h"

void RecalcAfterStatChange(RecordTable &stat, ProcessFooters &statFooters, const RecordTable &table,
                           const StatRecalcSettings &settings, const TableRecalcHooks &hooks)
{
    const RecordTable::Event beforeScroll = stat.BeforeScroll;
    // Detached so scrolling during footers, charts or reposting does not fire the handler;
    // Reattach puts it back on every exit, including an exception.
    stat.BeforeScroll = {};
    struct Reattach {
        RecordTable &stat;
        const RecordTable::Event &event;
        ~Reattach() { stat.BeforeScroll = event; }
    } reattach{stat, beforeScroll};

    QString list = HookText(hooks.SourceVariables) + HookText(hooks.TempVariables);
    statFooters.Calc(stat);
    list += HookText(hooks.StatFooterVariables);
    const bool everyRow = table.Tag >= 2 && settings.Mode == TableMode::Edit;
    // Without every row, only the table's current row is numbered.
    list += NumberedTableEntries(table, everyRow, table.CurrentRow());

    if (hooks.ChartFilled) {
        const QList<int> charts = StatisticsCharts(int(settings.Charts.size()), settings.ChartRecalc,
                                                   settings.StartChartIndex, settings.WorkId);
        // Chart variables omit the numbered table and table-footer entries, in a different order
        // from the list.
        const QString base = HookText(hooks.SourceVariables) + HookText(hooks.StatFooterVariables) +
                             HookText(hooks.TempVariables);
        for (int i : charts) {
            // A copy, so the stored chart settings are left unchanged.
            ChartPointSource source = settings.Charts[i];
            source.Variables = base;
            source.FromStatistics = true;
            hooks.ChartFilled(i, FillChartPoints(stat, source, ChartCache(settings.Caches, i)));
        }
    }

    if (settings.RecalcStat)
        RepostAll(stat);

    if (hooks.UpdateCheckValues)
        hooks.UpdateCheckValues(list + HookText(hooks.TableFooterVariables));

    // Called once at the end so the handler sees the finished statistics.
    if (beforeScroll)
        beforeScroll(stat);
}
