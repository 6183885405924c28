/*
 * Adapts a processing window to the table interfaces the measurement windows use. Every query
 * resolves its record table and grid through Table() and Grid(), which prefer a second table set
 * by UseSecondTable and otherwise fall back to the window's own. The window is held by QPointer,
 * so once it is destroyed the queries answer empty, false or the Edit mode. SelectField and
 * SelectedField share m_selected to remember a column the grid could not yet move to.
 */
#include "measure/ProcessWindowTable.h"

#include "processing/DataGrid.h"
#include "processing/ProcessFM.h"
#include "processing/RecordTable.h"
#include "processing/RecordTableModel.h"

#include <QTableView>

tProcessWindowTable::tProcessWindowTable(TfmProcess *window) : m_window(window) {}

tProcessWindowTable::~tProcessWindowTable() = default;

void tProcessWindowTable::SetWindow(TfmProcess *window)
{
    // Switching to another window drops the second table and grid, since they belonged to the
    // previous window.
    if (m_window != window)
        m_table = nullptr, m_grid = nullptr;
    m_window = window;
}

TfmProcess *tProcessWindowTable::Window() const
{
    return m_window;
}

RecordTable *tProcessWindowTable::Table() const
{
    if (!m_window)
        return nullptr;
    return m_table ? m_table : m_window->jvmdTable;
}

DataGrid *tProcessWindowTable::Grid() const
{
    if (!m_window)
        return nullptr;
    return m_grid ? m_grid : m_window->dbgeTable;
}

void tProcessWindowTable::UseSecondTable(RecordTable *table, DataGrid *grid)
{
    // Both or neither: a table without its grid, or a grid without its table, goes back to the
    // window's own table. A remembered column is forgotten because it named a field of the other
    // table.
    m_table = table && grid ? table : nullptr;
    m_grid = table && grid ? grid : nullptr;
    m_selected.clear();
}

QStringList tProcessWindowTable::FieldNames() const
{
    QStringList names;
    if (const RecordTable *table = Table())
        for (int f = 0; f < table->FieldCount(); ++f)
            names << table->Field(f).Name;
    return names;
}

QString tProcessWindowTable::DisplayLabel(const QString &field) const
{
    const RecordTable *table = Table();
    const int index = table ? table->FieldIndex(field) : -1;
    // A field the table lacks, or no table at all, is shown under its own name.
    return index < 0 ? field : table->DisplayName(index);
}

int tProcessWindowTable::Mode() const
{
    // Without a window the mode reads as Edit.
    return m_window ? int(m_window->Mode()) : int(TableMode::Edit);
}

bool tProcessWindowTable::IsEditing() const
{
    const RecordTable *table = Table();
    return table && (table->State() == DataSetState::Edit || table->State() == DataSetState::Insert);
}

QString tProcessWindowTable::SelectedField() const
{
    if (!m_window)
        return {};
    // A column remembered by SelectField wins over the grid's current column until the grid has
    // been moved to it.
    if (!m_selected.isEmpty())
        return m_selected;
    const DataGrid *grid = Grid();
    // The view's current column is mapped to a field index; a column with no field gives an empty
    // name.
    const int field = grid->Model()->FieldOfColumn(grid->View()->currentIndex().column());
    return field < 0 ? QString() : Table()->Field(field).Name;
}

void tProcessWindowTable::SelectField(const QString &field)
{
    RecordTable *table = Table();
    const int index = table ? table->FieldIndex(field) : -1;
    if (index < 0)
        return;
    DataGrid *grid = Grid();
    const int column = grid->Model()->ColumnOfField(index);
    if (column < 0)
        return;
    m_selected = field;
    QTableView *view = grid->View();
    // If the table's controls are disabled, or the view's row differs from the table's current
    // row, the column stays only in m_selected.
    if (table->ControlsDisabled() || view->currentIndex().row() != table->CurrentRow())
        return;
    // Only the column changes; the row stays the table's current one.
    view->selectionModel()->setCurrentIndex(grid->Model()->index(table->CurrentRow(), column),
                                            QItemSelectionModel::NoUpdate);
    m_selected.clear();
}

bool tProcessWindowTable::IsFieldEmpty(const QString &field) const
{
    const RecordTable *table = Table();
    const int index = table ? table->FieldIndex(field) : -1;
    // Empty only when the field exists, a row is current and its value is null; with no current
    // row the field counts as not empty.
    return index >= 0 && table->CurrentRow() >= 0 && table->IsNull(index);
}

void tProcessWindowTable::SetFieldValue(const QString &field, double value)
{
    RecordTable *table = Table();
    const int index = table ? table->FieldIndex(field) : -1;
    // Unknown fields are ignored without notice.
    if (index >= 0)
        table->SetValue(index, value);
}
