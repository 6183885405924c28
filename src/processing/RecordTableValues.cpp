// The values of a record table's records, its calculated fields, bookmarks and the
// switching of its views.
#include "processing/RecordTable.h"

namespace
{

// Restores the state a calculated-fields run replaced, also when the handler throws.
class CalcScope
{
public:
    // Saves the state and calculation target by reference, then points Value and SetValue at the
    // given list with state CalcFields.
    CalcScope(DataSetState &state, QList<QVariant> *&target, QList<QVariant> &values)
        : m_state(state), m_target(target), m_savedState(state), m_savedTarget(target)
    {
        m_state = DataSetState::CalcFields;
        m_target = &values;
    }
    // Nested scopes unwind in reverse order, each restoring what it saved.
    ~CalcScope()
    {
        m_state = m_savedState;
        m_target = m_savedTarget;
    }
    // A copy would restore the saved state a second time.
    CalcScope(const CalcScope &) = delete;
    CalcScope &operator=(const CalcScope &) = delete;

private:
    // References into the table's members: the scope must not outlive the table.
    DataSetState &m_state;
    QList<QVariant> *&m_target;
    DataSetState m_savedState;
    QList<QVariant> *m_savedTarget;
};

} // namespace

// ---- values ----------------------------------------------------------------------------

QVariant RecordTable::Value(int field) const
{
    checkActive();
    checkField(field);
    // During a calculation run, reads come from the list being calculated, not from the current
    // row.
    if (m_state == DataSetState::CalcFields)
        return (*m_calcTarget)[field];
    // While editing or inserting, the pending buffer holds the values being typed.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return m_buffer[field];
    // An empty table reads as an invalid variant instead of indexing an empty list.
    return m_rows.isEmpty() ? QVariant() : m_rows[m_current].values[field];
}

void RecordTable::SetValue(int field, const QVariant &value)
{
    checkEditing(field);
    // The value is passed through FieldValue for the field's definition before it is stored
    // anywhere.
    const QVariant converted = FieldValue(m_fields[field], value);
    // Calculation writes neither mark the record modified nor send FieldChanged.
    if (m_state == DataSetState::CalcFields) {
        (*m_calcTarget)[field] = converted;
        return;
    }
    m_buffer[field] = converted;
    // This flag is what RecordTableModel::submit checks before posting.
    m_modified = true;
    if (notify())
        Q_EMIT FieldChanged(m_current, field);
}

void RecordTable::SetText(int field, const QString &text)
{
    checkEditing(field);
    // checkEditing runs before the text is converted, so a record not being edited fails before
    // the text is parsed.
    SetValue(field, FieldValueFromText(m_fields[field], text));
}

QString RecordTable::Text(int field) const
{
    return FieldText(m_fields[field], Value(field));
}

QString RecordTable::DisplayText(int field) const
{
    return FieldDisplayText(m_fields[field], Value(field));
}

double RecordTable::AsFloat(int field) const
{
    return FieldFloat(m_fields[field], Value(field));
}

double RecordTable::AsFloatAt(int row, int field) const
{
    checkField(field);
    return FieldFloat(m_fields[field], ValueAt(row, field));
}

QVariant RecordTable::ValueAt(int row, int field) const
{
    // Out-of-range rows or fields give an invalid variant rather than an exception.
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= m_fields.size())
        return {};
    // The current row being edited shows its buffer, so a grid sees typed values before they are
    // posted.
    if (row == m_current && (m_state == DataSetState::Edit || m_state == DataSetState::Insert))
        return m_buffer[field];
    return m_rows[row].values[field];
}

quint64 RecordTable::RevisionAt(int row) const
{
    // An out-of-range row reads as revision 0.
    return row >= 0 && row < m_rows.size() ? m_rows[row].revision : 0;
}

QString RecordTable::TextAt(int row, int field) const
{
    if (field < 0 || field >= m_fields.size())
        return {};
    return FieldText(m_fields[field], ValueAt(row, field));
}

QString RecordTable::DisplayTextAt(int row, int field) const
{
    if (field < 0 || field >= m_fields.size())
        return {};
    return FieldDisplayText(m_fields[field], ValueAt(row, field));
}

// ---- calculated fields, bookmarks, controls ---------------------------------------------

void RecordTable::calculate(QList<QVariant> &values)
{
    // Without a handler, calculated fields keep their previous values.
    if (!OnCalcFields)
        return;
    bool any = false;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].Calculated) {
            // Calculated fields are cleared first so the handler starts from null.
            values[i] = QVariant();
            any = true;
        }
    }
    // A table without calculated fields never calls the handler.
    if (!any)
        return;
    CalcScope scope(m_state, m_calcTarget, values);
    OnCalcFields(*this);
}

void RecordTable::RecalculateFields()
{
    checkActive();
    for (Row &row : m_rows) {
        calculate(row.values);
        // Each row gets a new revision so anything keyed on RevisionAt sees the change.
        row.revision = nextRevision();
    }
    // A record being edited is recalculated from its buffer too.
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        calculate(m_buffer);
    if (notify())
        Q_EMIT DataSetChanged();
}

RecordTable::Bookmark RecordTable::GetBookmark() const
{
    // Bookmark 0 stands for no record, and rowOf never matches it.
    return m_rows.isEmpty() ? 0 : m_rows[m_current].id;
}

RecordTable::Bookmark RecordTable::BookmarkAt(int row) const
{
    return row < 0 || row >= m_rows.size() ? 0 : m_rows[row].id;
}

int RecordTable::rowOf(Bookmark bookmark) const
{
    if (bookmark == 0)
        return -1;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_rows[i].id == bookmark)
            return i;
    return -1;
}

bool RecordTable::GotoBookmark(Bookmark bookmark)
{
    checkActive();
    CheckBrowseMode(); // may take a cancelled new record away
    const int row = rowOf(bookmark);
    if (row < 0)
        return false;
    // A successful jump clears both end-of-range flags.
    m_bof = m_eof = false;
    scrollTo(row);
    return true;
}

void RecordTable::EnableControls()
{
    // Disabling nests: only the call that brings the count back to zero notifies, and calls at
    // zero are ignored.
    if (m_disableCount > 0 && --m_disableCount == 0) {
        Q_EMIT DataSetChanged();
        Q_EMIT CurrentChanged(CurrentRow());
    }
}
