/*
 * Implements RecordTable over a list of rows, each holding a bookmark id, a revision and its
 * values, plus one edit buffer used in the Edit and Insert states. An insert adds its row at once
 * so that views can show it, and RecordCount leaves that row out until Post. Post copies the
 * buffer into the row; Cancel either drops an inserted row or discards the edits. Cursor moves
 * first pass through CheckBrowseMode, then scrollTo, which wraps the move in BeforeScroll and
 * AfterScroll. Signals go out only while no DisableControls is pending, but the events run in
 * every case.
 */
#include "processing/RecordTable.h"

#include <algorithm>
#include <atomic>

RecordTable::RecordTable(QObject *parent) : QObject(parent) {}

quint64 RecordTable::nextRevision()
{
    // Shared by every table, so that a revision names one state of one row of one table.
    static std::atomic<quint64> last{0};
    // The first revision handed out is 1, so 0 stays free to mean "outside the rows".
    return ++last;
}

// ---- structure -------------------------------------------------------------------------

void RecordTable::ClearFields()
{
    Close();
    m_fields.clear();
    if (notify())
        Q_EMIT FieldsChanged();
}

int RecordTable::AddField(const FieldDef &def)
{
    // Rows size their values to the field list when they are created, so the field list changes
    // only while the table is closed.
    if (Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    // Names are compared without letter case, so "X" and "x" count as duplicates.
    if (FieldIndex(def.Name) >= 0)
        throw EDatabaseError(QStringLiteral("Duplicate field name '%1'").arg(def.Name));
    m_fields.append(def);
    if (notify())
        Q_EMIT FieldsChanged();
    return int(m_fields.size()) - 1;
}

const FieldDef &RecordTable::Field(int field) const
{
    checkField(field);
    return m_fields[field];
}

int RecordTable::FieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

int RecordTable::FieldByName(const QString &name) const
{
    const int field = FieldIndex(name);
    if (field < 0)
        throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return field;
}

QString RecordTable::DisplayName(int field) const
{
    const FieldDef &def = Field(field);
    return def.DisplayLabel.isEmpty() ? def.Name : def.DisplayLabel;
}

bool RecordTable::IsNumeric(int field) const
{
    return IsNumericField(Field(field));
}

void RecordTable::SetDisplayLabel(int field, const QString &label)
{
    checkField(field);
    m_fields[field].DisplayLabel = label;
    if (notify())
        Q_EMIT FieldsChanged();
}

void RecordTable::SetDisplayFormat(int field, const QString &format)
{
    checkField(field);
    m_fields[field].DisplayFormat = format;
    if (notify())
        Q_EMIT FieldsChanged();
}

void RecordTable::SetDefaultExpression(int field, const QString &expression)
{
    checkField(field);
    // Sends no FieldsChanged: a default expression does not change what a view shows.
    m_fields[field].DefaultExpression = expression;
}

void RecordTable::SetReadOnly(int field, bool readOnly)
{
    checkField(field);
    m_fields[field].ReadOnly = readOnly;
    if (notify())
        Q_EMIT FieldsChanged();
}

void RecordTable::SetVisible(int field, bool visible)
{
    checkField(field);
    m_fields[field].Visible = visible;
    if (notify())
        Q_EMIT FieldsChanged();
}

// ---- opening ---------------------------------------------------------------------------

void RecordTable::Open()
{
    // Opening a table that is already open does nothing and keeps its rows.
    if (Active())
        return;
    for (const FieldDef &def : m_fields)
        if (def.Type == FieldType::Unknown)
            throw EDatabaseError(QStringLiteral("Field '%1' has no type").arg(def.Name));
    m_rows.clear();
    m_buffer.clear();
    m_current = 0;
    m_bof = m_eof = true;
    m_modified = false;
    // Auto-increment numbers restart at 1 on every Open. m_nextId is not reset, so a bookmark
    // taken before a reopen never matches a new row.
    m_nextAutoInc = 1;
    setState(DataSetState::Browse);
    if (notify())
        Q_EMIT DataSetChanged();
}

void RecordTable::Close()
{
    if (!Active())
        return;
    m_rows.clear();
    m_buffer.clear();
    m_current = 0;
    m_bof = m_eof = true;
    m_modified = false;
    setState(DataSetState::Inactive);
    if (notify())
        Q_EMIT DataSetChanged();
}

// ---- cursor ----------------------------------------------------------------------------

int RecordTable::RecordCount() const
{
    // Example: 3 stored rows plus one being inserted make m_rows 4 long, and RecordCount gives 3.
    return int(m_rows.size()) - (m_state == DataSetState::Insert ? 1 : 0);
}

void RecordTable::scrollTo(int row)
{
    if (BeforeScroll)
        BeforeScroll(*this);
    // CurrentChanged is sent only when the index really changes; both scroll events run either
    // way.
    const bool moved = row != m_current;
    m_current = row;
    if (moved && notify())
        Q_EMIT CurrentChanged(m_current);
    if (AfterScroll)
        AfterScroll(*this);
}

void RecordTable::SetRecNo(int recNo)
{
    checkActive();
    CheckBrowseMode();
    // An out-of-range number is ignored without scroll events, after the pending record has
    // already been posted or cancelled.
    if (recNo < 1 || recNo > m_rows.size())
        return;
    m_bof = m_eof = false;
    scrollTo(recNo - 1);
}

void RecordTable::First()
{
    checkActive();
    CheckBrowseMode();
    m_bof = true;
    // On an empty table First leaves m_current at 0 and sets both Bof and Eof.
    m_eof = m_rows.isEmpty();
    scrollTo(0);
}

void RecordTable::Last()
{
    checkActive();
    CheckBrowseMode();
    m_eof = true;
    m_bof = m_rows.isEmpty();
    scrollTo(m_rows.isEmpty() ? 0 : int(m_rows.size()) - 1);
}

void RecordTable::Next()
{
    checkActive();
    CheckBrowseMode();
    // On the last row Next only sets Eof, with no scroll events, which is what ends a
    // while-not-Eof walk.
    if (m_current + 1 < m_rows.size()) {
        m_bof = m_eof = false;
        scrollTo(m_current + 1);
    } else {
        m_eof = true;
    }
}

void RecordTable::Prior()
{
    checkActive();
    CheckBrowseMode();
    if (m_current > 0 && !m_rows.isEmpty()) {
        m_bof = m_eof = false;
        scrollTo(m_current - 1);
    } else {
        m_bof = true;
    }
}

// ---- editing ---------------------------------------------------------------------------

bool RecordTable::Append()
{
    return beginInsert(-1);
}

bool RecordTable::Insert()
{
    return beginInsert(m_current);
}

bool RecordTable::beginInsert(int at)
{
    checkActive();
    CheckBrowseMode();
    // A refusal comes after CheckBrowseMode has already posted or cancelled the previous record.
    if (BeforeInsert && !BeforeInsert(*this))
        return false;
    if (BeforeScroll)
        BeforeScroll(*this);
    // -1 or any index past the end appends. Example: with 5 rows, Insert at current row 2 puts the
    // new row at index 2, moves the old one to index 3, and leaves Eof false.
    if (at < 0 || at > m_rows.size())
        at = int(m_rows.size());
    const bool appending = at == m_rows.size();
    Row row;
    // Ids only grow, so a bookmark is never reused within this table.
    row.id = m_nextId++;
    row.revision = nextRevision();
    row.values.resize(m_fields.size());
    m_rows.insert(at, row);
    // The buffer starts as all-null values, one per field.
    m_buffer = row.values;
    m_current = at;
    m_modified = false;
    m_bof = false;
    m_eof = appending;
    setState(DataSetState::Insert);
    if (notify()) {
        Q_EMIT RowInserted(at);
        Q_EMIT CurrentChanged(at);
    }
    if (AfterInsert)
        AfterInsert(*this);
    if (AfterScroll)
        AfterScroll(*this);
    return true;
}

void RecordTable::Edit()
{
    checkActive();
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return;
    // On an empty table Edit turns into an Insert, so there is always a record to edit.
    if (RecordCount() == 0) {
        Insert();
        return;
    }
    if (BeforeEdit)
        BeforeEdit(*this);
    // Edits go to a copy, so Cancel restores the row by discarding the buffer.
    m_buffer = m_rows[m_current].values;
    m_modified = false;
    setState(DataSetState::Edit);
}

void RecordTable::Post()
{
    checkActive();
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    if (BeforePost)
        BeforePost(*this); // a refusal leaves the record as it is being edited
    // Calculated fields are computed on the buffer before it is stored.
    calculate(m_buffer);
    if (m_state == DataSetState::Insert) {
        for (int i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].Type != FieldType::AutoInc)
                continue;
            // A null auto-increment field gets the next number, and an explicit value moves the
            // counter past it. Example: counter 1 and a posted value of 7 give the next new record
            // 8.
            if (!m_buffer[i].isValid())
                m_buffer[i] = m_nextAutoInc;
            m_nextAutoInc = std::max(m_nextAutoInc, m_buffer[i].toInt() + 1);
        }
    }
    m_rows[m_current].values = m_buffer;
    // Every post gives the row a new revision, even when no value changed.
    m_rows[m_current].revision = nextRevision();
    m_buffer.clear();
    m_modified = false;
    setState(DataSetState::Browse);
    if (notify())
        Q_EMIT RowChanged(m_current);
    if (AfterPost)
        AfterPost(*this);
}

void RecordTable::Cancel()
{
    if (m_state == DataSetState::Insert) {
        const int row = m_current;
        m_rows.removeAt(row);
        m_buffer.clear();
        m_modified = false;
        // After the last row goes, the cursor moves to the new last row; an empty table leaves it
        // at 0 with Bof and Eof set. Cancel runs no events.
        if (m_current >= m_rows.size())
            m_current = std::max(0, int(m_rows.size()) - 1);
        m_bof = m_eof = m_rows.isEmpty();
        setState(DataSetState::Browse);
        if (notify()) {
            Q_EMIT RowRemoved(row);
            Q_EMIT CurrentChanged(m_current);
        }
    } else if (m_state == DataSetState::Edit) {
        m_buffer.clear();
        m_modified = false;
        setState(DataSetState::Browse);
        if (notify())
            Q_EMIT RowChanged(m_current);
    }
}

void RecordTable::Delete()
{
    checkActive();
    // Deleting a record still being inserted only cancels it; no delete events run.
    if (m_state == DataSetState::Insert) {
        Cancel();
        return;
    }
    if (RecordCount() == 0)
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    if (BeforeDelete)
        BeforeDelete(*this);
    if (BeforeScroll)
        BeforeScroll(*this);
    const int row = m_current;
    m_buffer.clear();
    m_modified = false;
    m_rows.removeAt(row);
    // Same cursor rule as Cancel: the row after the deleted one becomes current, or the new last
    // row.
    if (m_current >= m_rows.size())
        m_current = std::max(0, int(m_rows.size()) - 1);
    m_bof = m_eof = m_rows.isEmpty();
    setState(DataSetState::Browse);
    if (notify()) {
        Q_EMIT RowRemoved(row);
        Q_EMIT CurrentChanged(m_current);
    }
    if (AfterDelete)
        AfterDelete(*this);
    if (AfterScroll)
        AfterScroll(*this);
}

void RecordTable::CheckBrowseMode()
{
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        return;
    // A changed record is posted, with its post events; an unchanged one is cancelled, so an
    // untouched inserted row disappears.
    if (m_modified)
        Post();
    else
        Cancel();
}

// ---- checks ----------------------------------------------------------------------------

void RecordTable::checkActive() const
{
    if (!Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void RecordTable::checkField(int field) const
{
    if (field < 0 || field >= m_fields.size())
        throw EDatabaseError(QStringLiteral("Field index %1 out of range").arg(field));
}

void RecordTable::checkEditing(int field) const
{
    checkActive();
    checkField(field);
    const bool calculated = m_fields[field].Calculated;
    // In the CalcFields state only calculated fields may be set; in Edit and Insert only the other
    // fields may.
    if (m_state == DataSetState::CalcFields) {
        if (!calculated)
            throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(m_fields[field].Name));
        return;
    }
    if (m_state != DataSetState::Edit && m_state != DataSetState::Insert)
        throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
    if (calculated)
        throw EDatabaseError(QStringLiteral("Field '%1' cannot be modified").arg(m_fields[field].Name));
}

void RecordTable::setState(DataSetState state)
{
    // Setting the state it already has sends no StateChanged.
    if (m_state == state)
        return;
    m_state = state;
    if (notify())
        Q_EMIT StateChanged(state);
}
