/*
 * Adapts a RecordTable to Qt's table model: the constructor subscribes to the table's change
 * signals and builds a column-to-field list of the visible fields plus a cached row count. Signals
 * that change the whole data set or the field list reset the model. Single-row insertions and
 * removals become fine-grained notifications only while the cached count stays one step from the
 * table's count; otherwise the model is reset. Cell edits go through setData, which moves the
 * table to the row and starts editing, and submit posts the record. Column titles and per-field
 * view read-only flags live only in this model.
 */
#include "processing/RecordTableModel.h"

#include "processing/RecordTable.h"

RecordTableModel::RecordTableModel(RecordTable *table, QObject *parent)
    : QAbstractTableModel(parent), m_table(table)
{
    connect(table, &RecordTable::DataSetChanged, this, &RecordTableModel::rebuild);
    connect(table, &RecordTable::FieldsChanged, this, &RecordTableModel::rebuild);
    connect(table, &RecordTable::RowInserted, this, &RecordTableModel::rowInserted);
    connect(table, &RecordTable::RowRemoved, this, &RecordTableModel::rowRemoved);
    connect(table, &RecordTable::RowChanged, this, &RecordTableModel::rowChanged);
    connect(table, &RecordTable::FieldChanged, this, &RecordTableModel::fieldChanged);
    // Runs after the connections so the columns and row count are filled before any view asks and
    // no table change in between is lost.
    rebuild();
}

int RecordTableModel::FieldOfColumn(int column) const
{
    // For example, with three visible columns, column 3 or -1 gives -1 rather than indexing past
    // the list.
    return column < 0 || column >= m_columns.size() ? -1 : m_columns[column];
}

int RecordTableModel::ColumnOfField(int field) const
{
    // indexOf gives -1 for a field that is not in the list, which is how a hidden field is
    // reported.
    return int(m_columns.indexOf(field));
}

int RecordTableModel::rowCount(const QModelIndex &parent) const
{
    // Flat table: child indices have no rows. The cached count, not the table's live count, is
    // returned so views see what they were last told.
    return parent.isValid() ? 0 : m_rows;
}

int RecordTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant RecordTableModel::data(const QModelIndex &index, int role) const
{
    const int field = FieldOfColumn(index.column());
    // Guards against a cached row the table no longer has, between a table change and the signal
    // that reports it.
    if (field < 0 || index.row() >= m_table->ViewRowCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return m_table->DisplayTextAt(index.row(), field);
    case Qt::EditRole:
        return m_table->TextAt(index.row(), field);
    case Qt::TextAlignmentRole:
        // Numeric fields are right-aligned and others left-aligned, all centred vertically.
        return int((m_table->IsNumeric(field) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant RecordTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical)
        return section + 1;
    const int field = FieldOfColumn(section);
    if (field < 0)
        return {};
    const QString title = m_titles.value(field);
    // A title set through SetFieldTitle wins; a field without one falls back to the table's
    // display name.
    return title.isEmpty() ? m_table->DisplayName(field) : title;
}

void RecordTableModel::SetFieldTitle(int field, const QString &title)
{
    if (title.isEmpty())
        m_titles.remove(field);
    else
        m_titles.insert(field, title);
    // All column headers are refreshed because the field's column is not looked up; skipped with
    // no columns, where the range 0..-1 would be invalid.
    if (!m_columns.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

Qt::ItemFlags RecordTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    const int field = FieldOfColumn(index.column());
    // A read-only model or a column outside the list keeps the base flags, never editable.
    if (m_readOnly || field < 0)
        return flags;
    const FieldDef &def = m_table->Field(field);
    // Editable only when the field is writable, not made read-only in this view, not calculated,
    // and neither auto-increment nor blob.
    if (!def.ReadOnly && !m_readOnlyFields.contains(field) && !def.Calculated &&
        def.Type != FieldType::AutoInc && def.Type != FieldType::Blob)
        flags |= Qt::ItemIsEditable;
    return flags;
}

bool RecordTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Going through flags() applies the same read-only rules to programmatic edits as to the view.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    try {
        // The row is named by its bookmark: leaving an untouched new record removes it
        // and moves the rows behind it.
        if (index.row() != m_table->CurrentRow() && !m_table->GotoBookmark(m_table->BookmarkAt(index.row())))
            return false;
        // Edit comes before SetText so the text lands in the edit buffer, which ValueAt then shows
        // for the current row until it is posted.
        m_table->Edit();
        m_table->SetText(FieldOfColumn(index.column()), value.toString());
    } catch (const Exception &error) {
        // Table exceptions become EditFailed plus false, so the view keeps its editor state
        // instead of the exception escaping into Qt.
        Q_EMIT EditFailed(error.message());
        return false;
    }
    return true;
}

bool RecordTableModel::submit()
{
    // The selection model submits on every change of the current row, also when the
    // table itself moved to a record it has just begun: only typed-in values are posted.
    const DataSetState state = m_table->State();
    // Browsing, or editing with nothing typed, has nothing to post; true lets the view carry on.
    if ((state != DataSetState::Edit && state != DataSetState::Insert) || !m_table->Modified())
        return true;
    try {
        // A refused post is reported through EditFailed and false; the record stays in its edit
        // state.
        m_table->Post();
    } catch (const Exception &error) {
        Q_EMIT EditFailed(error.message());
        return false;
    }
    return true;
}

void RecordTableModel::rebuild()
{
    // The column list and row count are replaced only between begin and end so views never read a
    // half-built mapping.
    beginResetModel();
    m_columns.clear();
    for (int field = 0; field < m_table->FieldCount(); ++field)
        if (m_table->Field(field).Visible)
            m_columns.append(field);
    m_rows = m_table->ViewRowCount();
    endResetModel();
}

void RecordTableModel::rowInserted(int row)
{
    // For example, cached 4 and table 5 is reported as one inserted row; table 7 means the signals
    // fell out of step, so everything is reset.
    if (m_rows + 1 != m_table->ViewRowCount())
        return rebuild();
    beginInsertRows({}, row, row);
    ++m_rows;
    endInsertRows();
}

void RecordTableModel::rowRemoved(int row)
{
    // A removed row beyond the cached count is also out of step and forces a reset.
    if (m_rows - 1 != m_table->ViewRowCount() || row >= m_rows)
        return rebuild();
    beginRemoveRows({}, row, row);
    --m_rows;
    endRemoveRows();
}

void RecordTableModel::rowChanged(int row)
{
    // Rows outside the cached count and a model without columns send nothing.
    if (row >= 0 && row < m_rows && !m_columns.isEmpty())
        Q_EMIT dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

void RecordTableModel::fieldChanged(int row, int field)
{
    const int column = ColumnOfField(field);
    // A change in a hidden field (column -1) is not reported.
    if (row >= 0 && row < m_rows && column >= 0)
        Q_EMIT dataChanged(index(row, column), index(row, column));
}

void RecordTableModel::SetFieldReadOnly(int field, bool readOnly)
{
    // Only flags() reads this set, and no signal is sent, so views pick up the change on their
    // next flags query.
    if (readOnly)
        m_readOnlyFields.insert(field);
    else
        m_readOnlyFields.remove(field);
}
