/*
 * Decides whether the processing table may be added to the statistics and adds it.
 * ScanCompleteness finds the first empty required cell, and StatVerdict folds the check frames
 * over that result. On success, every statistics field name is evaluated over the supplied
 * variables plus numbered table entries, and the results are appended as one posted statistics
 * record.
 */
#include "processing/StatAdd.h"

#include "platform/NumberFormat.h"
#include "processing/FormulaRun.h"
#include "processing/RecordTable.h"
#include "processing/RowVariables.h"

bool StatVerdict(const QList<StatCheckFrame> &frames, int statRows, bool complete)
{
    // With complete false, one optional right frame gives true; a required frame that is wrong,
    // unlinked and has statRows 0 gives false.
    bool verdict = complete;
    for (const StatCheckFrame &frame : frames) {
        if (frame.Required)
            verdict = verdict && (frame.Right || statRows > 0 || frame.Linked);
        else
            verdict = verdict || frame.Right || frame.Linked;
    }
    return verdict;
}

StatScan ScanCompleteness(const RecordTable &table)
{
    int labelField = -1;
    // The first String field is taken as the row label column; a table without one counts as
    // complete.
    for (int f = 0; f < table.FieldCount() && labelField < 0; ++f)
        if (table.Field(f).Type == FieldType::String)
            labelField = f;
    if (labelField < 0)
        return {};
    for (int r = 0; r < table.ViewRowCount(); ++r) {
        const QString label = table.TextAt(r, labelField);
        if (label.trimmed().isEmpty() || label.contains(QLatin1String("(*)")))
            continue;
        for (int f = 0; f < table.FieldCount(); ++f) {
            const FieldDef &def = table.Field(f);
            if (!IsNumericField(def) || def.Type == FieldType::AutoInc || !def.Visible || def.Calculated ||
                def.Name.contains(u':') ||
                def.Name.startsWith(QLatin1String("_Linearization"), Qt::CaseInsensitive))
                continue;
            // Returns the first empty cell in row-major order.
            if (!table.ValueAt(r, f).isValid())
                return {r, f};
        }
    }
    return {};
}

StatAddResult AddTableToStatistics(RecordTable &table, TableMode mode, RecordTable &stat,
                                   const QList<StatCheckFrame> &frames, const QString &variables)
{
    StatAddResult result;
    // Pending edits are settled before the bookmark is taken, so it names a stored record.
    table.CheckBrowseMode();
    const RecordTable::Bookmark bookmark = table.GetBookmark();
    const StatScan missing = ScanCompleteness(table);
    // An empty cell only starts the verdict as false: a frame that is not required and is
    // right (or linked) can still let the row in.
    const bool verdict = StatVerdict(frames, stat.RecordCount(), missing.Row < 0);
    if (!verdict) {
        result.Missing = missing;
        // The table is moved to the missing row or else the last row, passed as a record number
        // counted from 1.
        const int stop = missing.Row >= 0 ? missing.Row : table.RecordCount() - 1;
        // An empty table gives -1 and is not moved.
        if (stop >= 0)
            table.SetRecNo(stop + 1);
        return result;
    }

    QString list = variables;
    {
        DotDecimalSeparator dot;
        const bool everyRow = table.Tag >= 2 && mode == TableMode::Edit;
        list += NumberedTableEntries(table, everyRow, table.RecordCount() - 1);
    }
    // Bookmark 0 means the table was empty, with nothing to return to.
    if (bookmark != 0)
        table.GotoBookmark(bookmark);

    QList<QVariant> values;
    {
        DotDecimalSeparator dot;
        const tFormulaRun run(list.toStdString());
        for (int f = 0; f < stat.FieldCount(); ++f) {
            double value = 0;
            // A zero result code means success; the value is narrowed to float and back.
            if (run.Evaluate(tFormulaRun::Prepare(stat.Field(f).Name), value) == 0)
                values.append(double(float(value)));
            else
                values.append(QVariant());
        }
    }
    stat.CheckBrowseMode();
    // A refused append returns with Added still false.
    if (!stat.Append())
        return result;
    try {
        // Empty results and calculated fields are skipped.
        for (int f = 0; f < values.size(); ++f)
            if (values[f].isValid() && !stat.Field(f).Calculated)
                stat.SetValue(f, values[f]);
        stat.Post();
    } catch (...) {
        stat.Cancel();
        throw;
    }
    result.Added = true;
    return result;
}
