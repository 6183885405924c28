#include "processing/TableRecalc.h"

#include "processing/ProcessFooters.h"
#include "processing/RecordTable.h"
#include "processing/RowVariables.h"

namespace
{

// Restores the cursor and the views of a walk over the rows, also after an error.
class RowWalk
{
public:
    explicit RowWalk(RecordTable &table) : m_table(table), m_bookmark(table.GetBookmark())
    {
        m_table.DisableControls();
    }
    ~RowWalk()
    {
        try {
            if (m_bookmark != 0 && m_table.Active())
                m_table.GotoBookmark(m_bookmark);
        } catch (...) {
        }
        m_table.EnableControls();
    }
    RowWalk(const RowWalk &) = delete;
    RowWalk &operator=(const RowWalk &) = delete;

private:
    RecordTable &m_table;
    RecordTable::Bookmark m_bookmark;
};

} // namespace

QString HookText(const std::function<QString()> &hook)
{
    return hook ? hook() : QString();
}

ChartPointCache *ChartCache(QList<ChartPointCache> *caches, int chart)
{
    if (!caches)
        return nullptr;
    if (caches->size() <= chart)
        caches->resize(chart + 1);
    return &(*caches)[chart];
}

QList<QPair<QString, QString>> FirstLastValues(const RecordTable &table)
{
    QList<QPair<QString, QString>> values;
    const int rows = table.ViewRowCount();
    if (rows == 0)
        return values;
    for (const auto &[row, suffix] :
         {std::pair{0, QStringLiteral("_First")}, std::pair{rows - 1, QStringLiteral("_Last")}})
        for (int f = 0; f < table.FieldCount(); ++f) {
            const FieldDef &def = table.Field(f);
            if (IsNumericField(def) && !def.Name.contains(u':'))
                values.append({def.Name + suffix, FieldValueText(table, row, f)});
        }
    return values;
}

void RepostAll(RecordTable &table, RepostCache *cache, const std::function<QString()> &rowInputs)
{
    if (!table.Active())
        return;
    table.CheckBrowseMode();
    const RecordTable::Event afterPost = table.AfterPost;
    const RecordTable::Event afterDelete = table.AfterDelete;
    table.AfterPost = {};
    table.AfterDelete = {};
    try {
        RowWalk walk(table);
        const bool cached = cache && rowInputs;
        const quint64 generation = cached ? ++cache->Generation : 0;
        for (int r = 0; r < table.RecordCount(); ++r) {
            table.SetRecNo(r + 1);
            table.Edit();
            if (!cached) {
                table.Post();
                continue;
            }
            const QString inputs = rowInputs();
            RepostCache::Row &row = cache->Rows[table.GetBookmark()];
            if (row.Generation != 0 && row.Revision == table.RevisionAt(r) && row.Inputs == inputs) {
                table.Cancel();
            } else {
                table.Post();
                row.Revision = table.RevisionAt(r);
                row.Inputs = inputs;
            }
            row.Generation = generation;
        }
        if (cached && cache->Rows.size() > table.RecordCount())
            cache->Rows.removeIf(
                [generation](const auto &entry) { return entry.value().Generation != generation; });
    } catch (...) {
        table.Cancel();
        table.AfterPost = afterPost;
        table.AfterDelete = afterDelete;
        throw;
    }
    table.AfterPost = afterPost;
    table.AfterDelete = afterDelete;
}

void RecalcAfterTableChange(RecordTable &table, ProcessFooters &footers, const TableRecalcSettings &settings,
                            const TableRecalcHooks &hooks)
{
    footers.Calc(table);

    if ((settings.WorkId == 8 || settings.WorkId == 13) && hooks.SetTempValue)
        for (const auto &[name, value] : FirstLastValues(table))
            hooks.SetTempValue(name, value);

    if (settings.RecalcTable)
        RepostAll(table, settings.Reposts, hooks.RowInputs);

    if (hooks.UpdateCheckValues) {
        QString list = HookText(hooks.SourceVariables) + HookText(hooks.StatFooterVariables) +
                       HookText(hooks.TempVariables);
        const int current = table.CurrentRow();
        if (current >= 0)
            list += RowEntries(table, current, false);
        if (table.Tag > 1 && settings.Mode == TableMode::Edit)
            list += NumberedTableEntries(table, true, -1);
        list += HookText(hooks.TableFooterVariables);
        hooks.UpdateCheckValues(list);
    }

    if (!hooks.ChartFilled)
        return;
    const QList<int> charts = TableCharts(int(settings.Charts.size()), settings.ChartRecalc, settings.WorkId);
    if (charts.isEmpty())
        return;
    const QString base =
        HookText(hooks.SourceVariables) + HookText(hooks.StatFooterVariables) + HookText(hooks.TempVariables);
    for (int i : charts) {
        ChartPointSource source = settings.Charts[i];
        source.Variables = base;
        source.FromStatistics = false;
        hooks.ChartFilled(i, FillChartPoints(table, source, ChartCache(settings.Caches, i)));
    }
}
