/*
 * Adapts the processing window to the camera-processing target. Queries go through a
 * tProcessWindowTable, and stores and clearing go to the window. BeginBulkStore and EndBulkStore
 * nest by a counter, so the table's after-post and after-delete handlers are switched off for the
 * whole run and the recalculation happens once at the end.
 */
#include "video/ProcessCameraTarget.h"

#include "processing/ProcessFM.h"
#include "processing/RecordTable.h"

tProcessCameraTarget::tProcessCameraTarget(TfmProcess *window) : m_table(window) {}

tProcessCameraTarget::~tProcessCameraTarget()
{
    // A BeginBulkStore left open is closed here, so the table gets its handlers and controls back.
    while (m_bulk > 0)
        EndBulkStore();
}

void tProcessCameraTarget::SetWindow(TfmProcess *window)
{
    // The bulk state belongs to the old window's table, so it is closed before the table changes.
    while (m_bulk > 0)
        EndBulkStore();
    m_table.SetWindow(window);
}

TfmProcess *tProcessCameraTarget::Window() const
{
    return m_table.Window();
}

QStringList tProcessCameraTarget::FieldNames() const
{
    return m_table.FieldNames();
}

QString tProcessCameraTarget::DisplayLabel(const QString &field) const
{
    return m_table.DisplayLabel(field);
}

int tProcessCameraTarget::Mode() const
{
    return m_table.Mode();
}

bool tProcessCameraTarget::IsFieldEmpty(const QString &field) const
{
    return m_table.IsFieldEmpty(field);
}

void tProcessCameraTarget::StoreCameraValues(const QVector<tCameraRow> &rows, const QString &prefix,
                                             bool append, const QStringList &columns)
{
    if (TfmProcess *window = Window())
        window->StoreCameraValues(rows, prefix, append, columns);
}

void tProcessCameraTarget::NextRecord()
{
    if (RecordTable *table = m_table.Table(); table && table->Active()) {
        table->CheckBrowseMode();
        table->Next();
    }
}

void tProcessCameraTarget::ClearTable()
{
    if (TfmProcess *window = Window())
        window->ClearTableData();
}

void tProcessCameraTarget::BeginBulkStore()
{
    RecordTable *table = m_table.Table();
    if (!table)
        return;
    // Only the outermost call saves the handlers; nested calls only count. With Begin, Begin, End,
    // End, the handlers are saved at the first call and restored at the last. With no table,
    // nothing is counted.
    if (m_bulk++ > 0)
        return;
    // Each post would recalculate the whole table; the end does it once.
    m_afterPost = table->AfterPost;
    m_afterDelete = table->AfterDelete;
    table->AfterPost = {};
    table->AfterDelete = {};
    table->DisableControls();
}

void tProcessCameraTarget::EndBulkStore()
{
    // An extra End when the count is already zero does nothing.
    if (m_bulk == 0 || --m_bulk > 0)
        return;
    RecordTable *table = m_table.Table();
    if (!table)
        return;
    table->AfterPost = m_afterPost;
    table->AfterDelete = m_afterDelete;
    table->EnableControls();
    // The restored after-post handler is run once by hand, doing the recalculation that was
    // skipped during the bulk store.
    if (table->AfterPost)
        table->AfterPost(*table);
    if (TfmProcess *window = Window())
        window->UpdateActions();
}
