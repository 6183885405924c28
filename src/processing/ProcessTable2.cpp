/*
 * Holds two record-table helpers. FillWithIncrement writes an arithmetic sequence into one field
 * of every record. FillFirstIncompleteRecord evaluates a field's formula into the first record
 * where that field is null, or into a new record. Both leave editing first, disable controls while
 * moving the cursor, and re-enable them on the normal and on the thrown path.
 */
#include "processing/ProcessTable2.h"

#include "processing/CalcFieldsFormula.h"
#include "processing/RecordTable.h"

#include <QVariant>

void FillWithIncrement(RecordTable &table, int field, double step)
{
    if (!table.Active() || field < 0 || field >= table.FieldCount())
        return;
    table.CheckBrowseMode();
    const RecordTable::Bookmark bookmark = table.GetBookmark();
    table.DisableControls();
    const auto restore = [&table, bookmark] {
        // A bookmark of 0 is not restored, so the cursor stays on the last record filled.
        if (bookmark != 0)
            table.GotoBookmark(bookmark);
        table.EnableControls();
    };
    try {
        for (int r = 0; r < table.RecordCount(); ++r) {
            table.SetRecNo(r + 1);
            table.Edit();
            // Counting from r+1 gives the first record one step rather than 0.
            table.SetValue(field, (r + 1) * step);
            table.Post();
        }
    } catch (...) {
        // A pending edit is cancelled so that the table is not left in edit state when the error
        // passes on.
        if (table.State() == DataSetState::Edit || table.State() == DataSetState::Insert)
            table.Cancel();
        restore();
        throw;
    }
    restore();
}

bool FillFirstIncompleteRecord(RecordTable &stat, int field, const QString &variables)
{
    if (!stat.Active() || field < 0 || field >= stat.FieldCount())
        return false;
    stat.CheckBrowseMode();
    stat.DisableControls();
    bool opened = false;
    try {
        int row = -1;
        // The search stops at the first null field, leaving the cursor on that record for Edit.
        for (int r = 0; r < stat.RecordCount() && row < 0; ++r) {
            stat.SetRecNo(r + 1);
            if (stat.IsNull(field))
                row = r;
        }
        if (row < 0) {
            // When Append opens no record, nothing is set and the result is false.
            opened = stat.Append();
        } else {
            stat.Edit();
            opened = true;
        }
        if (opened)
            if (const std::optional<double> value = FormulaValue(stat.Field(field).Name, variables))
                stat.SetValue(field, *value);
    } catch (...) {
        // The record keeps what was set so far.
        if (stat.State() == DataSetState::Edit || stat.State() == DataSetState::Insert) {
            try {
                // Posting keeps the values set so far; if the post itself fails, the record is
                // cancelled.
                stat.Post();
            } catch (...) {
                stat.Cancel();
            }
        }
        stat.EnableControls();
        throw;
    }
    if (stat.State() == DataSetState::Edit || stat.State() == DataSetState::Insert)
        stat.Post();
    stat.EnableControls();
    return opened;
}
