/*
 * Provides the steps the point transfers share when writing into a RecordTable. OpenPointRow
 * chooses between editing the current row and appending a new one. RunTableSeries runs a series of
 * writes with controls off and the after-post and after-delete handlers detached, then puts the
 * handlers back and fires after-post once.
 */
#include "measure/TableSeries.h"

#include "processing/RecordTable.h"

bool OpenPointRow(RecordTable &table, std::initializer_list<const QStringList *> lists)
{
    bool named = false, emptyCell = false;
    for (const QStringList *list : lists)
        for (const QString &field : *list) {
            named = true;
            const int index = table.FieldIndex(field);
            // A column the table lacks (index below 0), or a table with no current row, never
            // counts as an empty cell, so it leads to appending rather than editing.
            emptyCell = emptyCell || (index >= 0 && table.CurrentRow() >= 0 && table.IsNull(index));
        }
    if (emptyCell)
        table.Edit();
    else if (named)
        table.Append();
    return table.State() == DataSetState::Edit || table.State() == DataSetState::Insert;
}

void RunTableSeries(RecordTable &table, const std::function<void()> &body, SeriesHandlers restore)
{
    const RecordTable::Event afterPost = table.AfterPost;
    const RecordTable::Event afterDelete = table.AfterDelete;
    table.DisableControls();
    table.AfterPost = {};
    table.AfterDelete = {};
    const auto finish = [&] {
        table.AfterPost = afterPost;
        table.AfterDelete = restore == SeriesHandlers::EachItsOwn ? afterDelete : afterPost;
        if (afterPost && table.Active())
            afterPost(table);
    };
    try {
        body();
    } catch (...) {
        if (table.State() == DataSetState::Edit || table.State() == DataSetState::Insert)
            table.Cancel();
        try {
            finish();
        } catch (...) {
            // The series' own error is the one to report.
        }
        table.EnableControls();
        throw;
    }
    try {
        finish();
    } catch (...) {
        table.EnableControls();
        throw;
    }
    table.EnableControls();
}
