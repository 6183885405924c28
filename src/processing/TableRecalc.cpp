/*
 * Brings the table and the window's derived data up to date after a change to the table. The pass
 * computes the footers, then the first and last values, then the re-post, then the check-value
 * list, then the chart points. RepostAll detaches the table's after-post and after-delete events
 * and relies on RowWalk to put the cursor and views back. With a RepostCache, RowStamp gives each
 * row's values a stamp kept by bookmark, and RepostChanged posts a row only when its own,
 * previous, first or last stamp differs from what its last post saw. The window's lists and
 * displays are reached only through the hooks.
 */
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
    // The bookmark restore swallows its own errors because this destructor also runs while an
    // exception unwinds, and a second throw there would end the program.
    ~RowWalk()
    {
        try {
            // A bookmark of 0 or an inactive table leaves the cursor where it is.
            if (m_bookmark != 0 && m_table.Active())
                m_table.GotoBookmark(m_bookmark);
        } catch (...) {
        }
        // The views are enabled again even when going back to the bookmark failed.
        m_table.EnableControls();
    }
    // Copying is deleted so that one walk restores the cursor and views exactly once.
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
    // The list grows to fit the index. For example, chart 3 with two caches resizes the list to
    // four default caches. The returned pointer holds only until the list is resized again.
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
    // Row 0 is read with "_First", then the last row with "_Last". In a one-row table both names
    // read row 0.
    for (const auto &[row, suffix] :
         {std::pair{0, QStringLiteral("_First")}, std::pair{rows - 1, QStringLiteral("_Last")}})
        for (int f = 0; f < table.FieldCount(); ++f) {
            const FieldDef &def = table.Field(f);
            if (IsNumericField(def) && !def.Name.contains(u':'))
                values.append({def.Name + suffix, FieldValueText(table, row, f)});
        }
    return values;
}

namespace
{

// The stamp of the row's values, new when they differ from those the cache last saw.
quint64 RowStamp(const RecordTable &table, int row, RepostCache &cache)
{
    // operator[] adds a default entry with Stamp 0 for a bookmark not seen before. Setting
    // Generation keeps the entry alive through the cleanup at the end of this pass.
    RepostCache::Row &entry = cache.Rows[table.BookmarkAt(row)];
    entry.Generation = cache.Generation;
    const quint64 revision = table.RevisionAt(row);
    // An unchanged revision with a known stamp returns that stamp without reading any values.
    if (entry.Stamp != 0 && entry.Revision == revision)
        return entry.Stamp;
    QList<QVariant> values;
    values.reserve(table.FieldCount());
    for (int f = 0; f < table.FieldCount(); ++f)
        values.append(table.ValueAt(row, f));
    // A new stamp is issued only when the values really differ. If stamp 5 sees the same values
    // again, it stays 5 and only the revision is updated.
    if (entry.Stamp == 0 || values != entry.Values) {
        entry.Values = std::move(values);
        // Stamps start at 1, so 0 keeps meaning "no stamp yet".
        entry.Stamp = ++cache.NextStamp;
    }
    entry.Revision = revision;
    return entry.Stamp;
}

void RepostChanged(RecordTable &table, RepostCache &cache, const RepostInputs &inputs)
{
    if (inputs.Common != cache.Common) {
        // Every row reads the common inputs: none of the earlier posts holds.
        cache.Rows.clear();
        cache.Common = inputs.Common;
    }
    // The generation moves on before the walk, so entries this pass does not touch are the ones
    // that differ.
    ++cache.Generation;
    const int count = table.RecordCount();
    for (int r = 0; r < count; ++r) {
        const quint64 own = RowStamp(table, r, cache);
        // A neighbour that is not read counts as 0, and so does the previous row of row 0.
        const std::array<quint64, 4> seen{own, inputs.Previous && r > 0 ? RowStamp(table, r - 1, cache) : 0,
                                          inputs.First ? RowStamp(table, 0, cache) : 0,
                                          inputs.Last ? RowStamp(table, count - 1, cache) : 0};
        // A row never posted has Seen all zeros, while its own stamp is at least 1, so it is never
        // fresh.
        const bool fresh = cache.Rows.value(table.BookmarkAt(r)).Seen == seen;
        if (fresh && r != count - 1)
            continue;
        // SetRecNo counts from 1.
        table.SetRecNo(r + 1);
        table.Edit();
        if (fresh) {
            // Cancel drops the edit of a fresh last row, so nothing is written to it.
            table.Cancel();
            continue;
        }
        table.Post();
        // The stamp is read again after the post because the post may rewrite the row's own
        // values. Storing the post-post stamp lets an untouched row be fresh on the next pass.
        const quint64 posted = RowStamp(table, r, cache);
        cache.Rows[table.BookmarkAt(r)].Seen = {posted, seen[1], seen[2], seen[3]};
    }
    // Cleanup runs only when entries outnumber rows; it drops entries of rows that no longer
    // exist.
    if (cache.Rows.size() > count)
        cache.Rows.removeIf([generation = cache.Generation](const auto &entry) {
            return entry.value().Generation != generation;
        });
}

} // namespace

void RepostAll(RecordTable &table, RepostCache *cache, const std::function<RepostInputs()> &inputs)
{
    if (!table.Active())
        return;
    table.CheckBrowseMode();
    // The events are saved and cleared so that the posts in the loop do not run them. They are
    // restored on both the normal and the error path.
    const RecordTable::Event afterPost = table.AfterPost;
    const RecordTable::Event afterDelete = table.AfterDelete;
    table.AfterPost = {};
    table.AfterDelete = {};
    try {
        // The walk lives inside the try, so its destructor restores the cursor and views before
        // the catch calls Cancel.
        RowWalk walk(table);
        if (cache && inputs) {
            RepostChanged(table, *cache, inputs());
        } else {
            // Without a cache or inputs, every row is edited and posted in order.
            for (int r = 0; r < table.RecordCount(); ++r) {
                table.SetRecNo(r + 1);
                table.Edit();
                table.Post();
            }
        }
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
    // Footers come first so that the variable hooks read later see current footer values.
    footers.Calc(table);

    // Only works 8 and 13 store first and last values, and only when the hook is set.
    if ((settings.WorkId == 8 || settings.WorkId == 13) && hooks.SetTempValue)
        for (const auto &[name, value] : FirstLastValues(table))
            hooks.SetTempValue(name, value);

    if (settings.RecalcTable)
        RepostAll(table, settings.Reposts, hooks.RowInputs);

    if (hooks.UpdateCheckValues) {
        QString list = HookText(hooks.SourceVariables) + HookText(hooks.StatFooterVariables) +
                       HookText(hooks.TempVariables);
        // A current row of -1 adds no row entries.
        const int current = table.CurrentRow();
        if (current >= 0)
            list += RowEntries(table, current, false);
        // In the Edit mode with Tag above 1, the numbered entries of every row follow the current
        // row's entries.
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
    // The chart variables leave out the table-footer list that the check values receive.
    const QString base =
        HookText(hooks.SourceVariables) + HookText(hooks.StatFooterVariables) + HookText(hooks.TempVariables);
    for (int i : charts) {
        // Each chart works on a copy, so the settings stay unchanged while Variables is replaced
        // and FromStatistics is cleared.
        ChartPointSource source = settings.Charts[i];
        source.Variables = base;
        source.FromStatistics = false;
        hooks.ChartFilled(i, FillChartPoints(table, source, ChartCache(settings.Caches, i)));
    }
}
