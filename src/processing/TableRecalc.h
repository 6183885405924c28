#pragma once
// What the processing window brings up to date after every post and delete of its table:
// the footers, the first- and last-row values some works keep among the intermediate
// values, the formula columns of every row when the work asks for it (RecalcTable), the
// variables of the check values, and the points of the charts the table feeds.
//
// The window's own pieces (its variable lists, check frames, intermediate list, charts)
// are reached through the hooks, so the whole pass runs and is tested without a window.
#include "processing/ChartPoints.h"
#include "processing/ProcessDataSet.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <array>
#include <functional>

class ProcessFooters;
class RecordTable;
class tNameValueList;

// "<field>_First" and "<field>_Last" with the value text of the first and of the last row,
// for every numeric field whose name holds no ":"; first-row names first. None for an
// empty table.
QList<QPair<QString, QString>> FirstLastValues(const RecordTable &table);

// What the formula columns of the rows read besides the rows' own values, asked once per
// re-post pass.
struct RepostInputs {
    RepostInputs() = default;
    RepostInputs(const QString &common) : Common(common) {}
    // The same for every row: the variable lists, the check frames' states, the chosen
    // linearizations, anything else a column's formula or its gate depends on.
    QString Common;
    // Each row's edit stores the values of the previous, the first and the last row where
    // its formulas read them: set the ones the formulas may read.
    bool Previous = false, First = false, Last = false;
};

// What the last re-post saw of each row, by bookmark. A row's values are known by a stamp
// that changes only when they change (a post that writes the same values keeps it), so a
// row is posted again only when its own values, a neighbour it reads, or the common inputs
// differ from those of its last post. Rows no longer present are dropped at each re-post.
class RepostCache
{
public:
    struct Row {
        quint64 Revision = 0; // RecordTable::RevisionAt when Values were taken
        QList<QVariant> Values;
        quint64 Stamp = 0;
        // Own, previous, first and last stamps the row's last post saw; 0: not yet posted.
        std::array<quint64, 4> Seen{};
        quint64 Generation = 0; // the re-post that last saw the row
    };
    QHash<quint64, Row> Rows;
    QString Common;
    quint64 Generation = 0;
    quint64 NextStamp = 0;
};

// Posts every row again from the first, so that the before-post work (the formula columns)
// runs on each, with the views quiet and the after-post and after-delete events detached
// meanwhile; both events, the cursor and the views come back also after an error.
// With a cache and `inputs`, a row whose values and inputs are those its last post saw is
// not posted: posting it again would compute the same columns. The last row is always put
// in its edit state, so that what the before-edit work leaves behind (the neighbour values)
// is that of a full pass.
void RepostAll(RecordTable &table, RepostCache *cache = nullptr,
               const std::function<RepostInputs()> &inputs = {});

struct TableRecalcHooks {
    std::function<QString()> SourceVariables, StatFooterVariables, TempVariables, TableFooterVariables;
    // Writes a value into the intermediate list (created when missing).
    std::function<void(const QString &name, const QString &value)> SetTempValue;
    // The check frames' expected values over this list; unset when there are no frames.
    std::function<void(const QString &variables)> UpdateCheckValues;
    // What the formula columns of the rows read besides their own values; with the
    // settings' RepostCache it lets the re-post skip rows that would not change. Called once
    // per re-post pass.
    std::function<RepostInputs()> RowInputs;
    // The points of one chart are ready.
    std::function<void(int chart, const ChartPointList &points)> ChartFilled;
};

struct TableRecalcSettings {
    int WorkId = -1;
    bool RecalcTable = false; // of the current work's [Process]
    TableMode Mode = TableMode::Edit;
    int ChartRecalc = -1;
    QList<ChartPointSource> Charts; // one per chart, in chart order
    // The window's point caches, one per chart, so that a post evaluates the chart formulas
    // only on the rows it changed; none: every row is evaluated.
    QList<ChartPointCache> *Caches = nullptr;
    // The window's re-post cache (used with the hooks' RowInputs); none: every row is posted.
    RepostCache *Reposts = nullptr;
};

// The text a variable-list hook gives; empty when the hook is unset.
QString HookText(const std::function<QString()> &hook);
// The point cache of one chart in the window's list, which grows to hold it; none without
// a list.
ChartPointCache *ChartCache(QList<ChartPointCache> *caches, int chart);

// The whole pass for the table, in its order: footers; first and last values in works 8
// and 13; the re-post when RecalcTable; the check values; the charts the table feeds (none
// in work 9). Errors pass on after the table's cursor and views are restored.
void RecalcAfterTableChange(RecordTable &table, ProcessFooters &footers, const TableRecalcSettings &settings,
                            const TableRecalcHooks &hooks);
