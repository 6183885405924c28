#include "processing/StatRecalc.h"

#include "processing/ProcessFooters.h"
#include "processing/RecordTable.h"
#include "processing/RowVariables.h"

namespace
{

QString Call(const std::function<QString()> &piece)
{
    return piece ? piece() : QString();
}

ChartPointCache *CacheOf(QList<ChartPointCache> *caches, int chart)
{
    if (!caches)
        return nullptr;
    if (caches->size() <= chart)
        caches->resize(chart + 1);
    return &(*caches)[chart];
}

} // namespace

void RecalcAfterStatChange(RecordTable &stat, ProcessFooters &statFooters, const RecordTable &table,
                           const StatRecalcSettings &settings, const TableRecalcHooks &hooks)
{
    const RecordTable::Event beforeScroll = stat.BeforeScroll;
    stat.BeforeScroll = {};
    struct Reattach {
        RecordTable &stat;
        const RecordTable::Event &event;
        ~Reattach() { stat.BeforeScroll = event; }
    } reattach{stat, beforeScroll};

    QString list = Call(hooks.SourceVariables) + Call(hooks.TempVariables);
    statFooters.Calc(stat);
    list += Call(hooks.StatFooterVariables);
    const bool everyRow = table.Tag >= 2 && settings.Mode == TableMode::Edit;
    list += NumberedTableEntries(table, everyRow, table.CurrentRow());

    if (hooks.ChartFilled) {
        const QList<int> charts = StatisticsCharts(int(settings.Charts.size()), settings.ChartRecalc,
                                                   settings.StartChartIndex, settings.WorkId);
        const QString base =
            Call(hooks.SourceVariables) + Call(hooks.StatFooterVariables) + Call(hooks.TempVariables);
        for (int i : charts) {
            ChartPointSource source = settings.Charts[i];
            source.Variables = base;
            source.FromStatistics = true;
            hooks.ChartFilled(i, FillChartPoints(stat, source, CacheOf(settings.Caches, i)));
        }
    }

    if (settings.RecalcStat)
        RepostAll(stat);

    if (hooks.UpdateCheckValues)
        hooks.UpdateCheckValues(list + Call(hooks.TableFooterVariables));

    if (beforeScroll)
        beforeScroll(stat);
}
