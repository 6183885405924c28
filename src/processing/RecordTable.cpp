#include "processing/RecordTable.h"

#include "core/Functions.h"
#include "platform/NumberFormat.h"

#include <QLocale>
#include <cmath>
#include <limits>

namespace
{

// Restores the state a calculated-fields run replaced, also when the handler throws.
class CalcScope
{
public:
    CalcScope(DataSetState &state, QList<QVariant> *&target, QList<QVariant> &values)
        : m_state(state), m_target(target), m_savedState(state), m_savedTarget(target)
    {
        m_state = DataSetState::CalcFields;
        m_target = &values;
    }
    ~CalcScope()
    {
        m_state = m_savedState;
        m_target = m_savedTarget;
    }
    CalcScope(const CalcScope &) = delete;
    CalcScope &operator=(const CalcScope &) = delete;

private:
    DataSetState &m_state;
    QList<QVariant> *&m_target;
    DataSetState m_savedState;
    QList<QVariant> *m_savedTarget;
};

// Days since 30 December 1899 with the time of day as the fraction, the number a date
// and time has where it is read as a number.
double dateTimeNumber(const QDateTime &value)
{
    static const QDateTime origin(QDate(1899, 12, 30), QTime(0, 0));
    return double(origin.msecsTo(QDateTime(value.date(), value.time()))) / 86400000.0;
}

int toInteger(double value, const QString &shown)
{
    const double rounded = std::round(value);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<int>::min() ||
        rounded > std::numeric_limits<int>::max())
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(shown));
    return int(rounded);
}

} // namespace

RecordTable::RecordTable(QObject *parent) : QObject(parent) {}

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
    if (Active())
        throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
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
    const FieldType type = Field(field).Type;
    return type == FieldType::Float || type == FieldType::Integer || type == FieldType::AutoInc;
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
    return int(m_rows.size()) - (m_state == DataSetState::Insert ? 1 : 0);
}

void RecordTable::scrollTo(int row)
{
    if (BeforeScroll)
        BeforeScroll(*this);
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
    if (BeforeInsert && !BeforeInsert(*this))
        return false;
    if (BeforeScroll)
        BeforeScroll(*this);
    if (at < 0 || at > m_rows.size())
        at = int(m_rows.size());
    const bool appending = at == m_rows.size();
    Row row;
    row.id = m_nextId++;
    row.values.resize(m_fields.size());
    m_rows.insert(at, row);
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
    if (RecordCount() == 0) {
        Insert();
        return;
    }
    if (BeforeEdit)
        BeforeEdit(*this);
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
    calculate(m_buffer);
    if (m_state == DataSetState::Insert) {
        for (int i = 0; i < m_fields.size(); ++i) {
            if (m_fields[i].Type != FieldType::AutoInc)
                continue;
            if (!m_buffer[i].isValid())
                m_buffer[i] = m_nextAutoInc;
            m_nextAutoInc = std::max(m_nextAutoInc, m_buffer[i].toInt() + 1);
        }
    }
    m_rows[m_current].values = m_buffer;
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
    if (m_modified)
        Post();
    else
        Cancel();
}

// ---- values ----------------------------------------------------------------------------

QVariant RecordTable::Value(int field) const
{
    checkActive();
    checkField(field);
    if (m_state == DataSetState::CalcFields)
        return (*m_calcTarget)[field];
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        return m_buffer[field];
    return m_rows.isEmpty() ? QVariant() : m_rows[m_current].values[field];
}

void RecordTable::SetValue(int field, const QVariant &value)
{
    checkEditing(field);
    const QVariant converted = convert(field, value);
    if (m_state == DataSetState::CalcFields) {
        (*m_calcTarget)[field] = converted;
        return;
    }
    m_buffer[field] = converted;
    m_modified = true;
    if (notify())
        Q_EMIT FieldChanged(m_current, field);
}

void RecordTable::SetText(int field, const QString &text)
{
    checkEditing(field);
    SetValue(field, convertText(field, text));
}

QString RecordTable::Text(int field) const
{
    return textOf(field, Value(field));
}

QString RecordTable::DisplayText(int field) const
{
    return displayTextOf(field, Value(field));
}

double RecordTable::AsFloat(int field) const
{
    return floatOf(field, Value(field));
}

double RecordTable::AsFloatAt(int row, int field) const
{
    checkField(field);
    return floatOf(field, ValueAt(row, field));
}

double RecordTable::floatOf(int field, const QVariant &value) const
{
    if (!value.isValid())
        return 0;
    switch (m_fields[field].Type) {
    case FieldType::Float:
        return value.toDouble();
    case FieldType::Integer:
    case FieldType::AutoInc:
        return value.toInt();
    case FieldType::String:
        return StrToFloatLocal(value.toString());
    case FieldType::DateTime:
        return dateTimeNumber(value.toDateTime());
    default:
        throw EConvertError(QStringLiteral("Field '%1' holds no number").arg(m_fields[field].Name));
    }
}

QVariant RecordTable::ValueAt(int row, int field) const
{
    if (row < 0 || row >= m_rows.size() || field < 0 || field >= m_fields.size())
        return {};
    if (row == m_current && (m_state == DataSetState::Edit || m_state == DataSetState::Insert))
        return m_buffer[field];
    return m_rows[row].values[field];
}

QString RecordTable::TextAt(int row, int field) const
{
    if (field < 0 || field >= m_fields.size())
        return {};
    return textOf(field, ValueAt(row, field));
}

QString RecordTable::DisplayTextAt(int row, int field) const
{
    if (field < 0 || field >= m_fields.size())
        return {};
    return displayTextOf(field, ValueAt(row, field));
}

QVariant RecordTable::convert(int field, const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return {};
    const FieldDef &def = m_fields[field];
    const int type = value.typeId();
    const bool text = type == QMetaType::QString;
    switch (def.Type) {
    case FieldType::Float: {
        if (text)
            return convertText(field, value.toString());
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            throw EConvertError(
                QStringLiteral("'%1' is not a valid floating point value").arg(value.toString()));
        return number;
    }
    case FieldType::Integer:
    case FieldType::AutoInc: {
        if (text)
            return convertText(field, value.toString());
        bool ok = false;
        const double number = value.toDouble(&ok);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(value.toString()));
        return toInteger(number, value.toString());
    }
    case FieldType::String: {
        QString s = value.toString();
        if (def.Size > 0 && s.size() > def.Size)
            s.truncate(def.Size);
        return s;
    }
    case FieldType::DateTime:
        if (text)
            return convertText(field, value.toString());
        if (!value.canConvert<QDateTime>() || !value.toDateTime().isValid())
            throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(value.toString()));
        return value.toDateTime();
    case FieldType::Blob:
        return value.toByteArray();
    case FieldType::Unknown:
        break;
    }
    throw EDatabaseError(QStringLiteral("Field '%1' has no type").arg(def.Name));
}

QVariant RecordTable::convertText(int field, const QString &text) const
{
    if (text.isEmpty())
        return {};
    switch (m_fields[field].Type) {
    case FieldType::Float:
        return StrToFloatLocal(text);
    case FieldType::Integer:
    case FieldType::AutoInc: {
        bool ok = false;
        const int number = text.trimmed().toInt(&ok, 10);
        if (!ok)
            throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
        return number;
    }
    case FieldType::DateTime: {
        QDateTime value = QLocale::system().toDateTime(text.trimmed(), QLocale::ShortFormat);
        if (!value.isValid())
            value = QDateTime::fromString(text.trimmed(), Qt::ISODate);
        if (!value.isValid())
            throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
        return value;
    }
    case FieldType::Blob:
        return text.toUtf8();
    default:
        return convert(field, text);
    }
}

QString RecordTable::textOf(int field, const QVariant &value) const
{
    if (!value.isValid())
        return {};
    switch (m_fields[field].Type) {
    case FieldType::Float:
        return FloatToStrGeneral(value.toDouble(), DecimalSeparator());
    case FieldType::Integer:
    case FieldType::AutoInc:
        return QString::number(value.toInt());
    case FieldType::DateTime:
        return QLocale::system().toString(value.toDateTime(), QLocale::ShortFormat);
    case FieldType::Blob:
        return QStringLiteral("(BLOB)");
    default:
        return value.toString();
    }
}

QString RecordTable::displayTextOf(int field, const QVariant &value) const
{
    const FieldDef &def = m_fields[field];
    const bool numeric =
        def.Type == FieldType::Float || def.Type == FieldType::Integer || def.Type == FieldType::AutoInc;
    if (numeric && value.isValid() && !def.DisplayFormat.isEmpty())
        return FormatFloat(def.DisplayFormat, value.toDouble(), DecimalSeparator());
    return textOf(field, value);
}

// ---- calculated fields, bookmarks, controls ---------------------------------------------

void RecordTable::calculate(QList<QVariant> &values)
{
    if (!OnCalcFields)
        return;
    bool any = false;
    for (int i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].Calculated) {
            values[i] = QVariant();
            any = true;
        }
    }
    if (!any)
        return;
    CalcScope scope(m_state, m_calcTarget, values);
    OnCalcFields(*this);
}

void RecordTable::RecalculateFields()
{
    checkActive();
    for (Row &row : m_rows)
        calculate(row.values);
    if (m_state == DataSetState::Edit || m_state == DataSetState::Insert)
        calculate(m_buffer);
    if (notify())
        Q_EMIT DataSetChanged();
}

RecordTable::Bookmark RecordTable::GetBookmark() const
{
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
    m_bof = m_eof = false;
    scrollTo(row);
    return true;
}

void RecordTable::EnableControls()
{
    if (m_disableCount > 0 && --m_disableCount == 0) {
        Q_EMIT DataSetChanged();
        Q_EMIT CurrentChanged(CurrentRow());
    }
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
    if (m_state == state)
        return;
    m_state = state;
    if (notify())
        Q_EMIT StateChanged(state);
}
