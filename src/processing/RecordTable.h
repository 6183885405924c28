#pragma once
// An in-memory table of typed records, the data set the processing window, the table
// dialog and the main data table keep their numbers in: field definitions, rows, a
// current record (cursor), the browse/edit/insert states with their events, calculated
// fields, bookmarks, and views that stay quiet while a walk over the rows has the
// controls disabled.
//
// Two kinds of notification, as data sets have them:
//  - the events (std::function members) belong to the table's owner and always run,
//    also while the controls are disabled; a handler is detached by setting it empty;
//  - the signals feed the views (models, grids, footers) and stay silent while the
//    controls are disabled; enabling them again sends one DataSetChanged.
#include "processing/FieldValue.h"

#include <QList>
#include <QObject>
#include <QVariant>
#include <functional>

enum class DataSetState { Inactive, Browse, Edit, Insert, CalcFields };

class RecordTable : public QObject
{
    Q_OBJECT
public:
    using Bookmark = quint64; // 0 is no record
    using Event = std::function<void(RecordTable &)>;

    explicit RecordTable(QObject *parent = nullptr);

    int Tag = 0; // free for the owner (the processing window keeps its preset row count here)

    // Structure. Fields are added while the table is closed; names are unique without
    // regard to letter case.
    void ClearFields(); // closes the table first
    int AddField(const FieldDef &def);
    int FieldCount() const { return int(m_fields.size()); }
    const FieldDef &Field(int field) const;
    int FieldIndex(const QString &name) const;  // -1 when missing; letter case ignored
    int FieldByName(const QString &name) const; // EDatabaseError when missing
    QString DisplayName(int field) const;       // the display label, or the name
    bool IsNumeric(int field) const;
    // Presentation of a field; views are told.
    void SetDisplayLabel(int field, const QString &label);
    void SetDisplayFormat(int field, const QString &format);
    void SetDefaultExpression(int field, const QString &expression);
    void SetReadOnly(int field, bool readOnly);
    void SetVisible(int field, bool visible);

    // Open creates the empty table (EDatabaseError for a field without a type); Close
    // drops every row.
    void Open();
    void Close();
    bool Active() const { return m_state != DataSetState::Inactive; }
    DataSetState State() const { return m_state; }
    bool Modified() const { return m_modified; }

    // Rows and cursor. RecordCount leaves out a record being inserted; RecNo is the
    // current record's number from 1 (0 for an empty table).
    int RecordCount() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecNo() const { return m_rows.isEmpty() ? 0 : m_current + 1; }
    void SetRecNo(int recNo);
    void First();
    void Last();
    void Next();
    void Prior();
    bool Bof() const { return m_bof; }
    bool Eof() const { return m_eof; }

    // Editing. Append and Insert return false when BeforeInsert refused the record.
    // Moving the cursor posts a modified record and cancels an untouched one.
    bool Append();
    bool Insert(); // before the current record
    void Edit();   // on an empty table: Insert
    void Post();
    void Cancel();
    void Delete();
    void CheckBrowseMode();

    // Values of the current record (the edit buffer while editing). An empty value is
    // null, never 0. SetText reads numbers with the program's decimal separator;
    // empty text makes the field null; a string longer than its field is cut.
    QVariant Value(int field) const;
    bool IsNull(int field) const { return !Value(field).isValid(); }
    void SetValue(int field, const QVariant &value);
    void SetText(int field, const QString &text);
    void Clear(int field) { SetValue(field, QVariant()); }
    QString Text(int field) const;        // plain text; empty for null
    QString DisplayText(int field) const; // with the display format
    double AsFloat(int field) const;      // null gives 0; EConvertError for no number

    // Values of any row (from 0) without moving the cursor; the row being edited shows
    // its edit buffer. ViewRowCount counts a record being inserted.
    int ViewRowCount() const { return int(m_rows.size()); }
    QVariant ValueAt(int row, int field) const;
    QString TextAt(int row, int field) const;
    QString DisplayTextAt(int row, int field) const;
    double AsFloatAt(int row, int field) const;
    int CurrentRow() const { return m_rows.isEmpty() ? -1 : m_current; }
    // A number that changes whenever the stored values of the row change (a post, the
    // calculated fields computed again); no two states of any rows of any tables share one.
    // 0 outside.
    quint64 RevisionAt(int row) const;

    // Bookmarks name a record and survive inserts and deletes of other records.
    Bookmark GetBookmark() const;
    Bookmark BookmarkAt(int row) const; // 0 outside the rows
    bool BookmarkValid(Bookmark bookmark) const { return rowOf(bookmark) >= 0; }
    bool GotoBookmark(Bookmark bookmark); // false when the record is gone

    // Calculated fields of every row again (after what their formulas read changed).
    void RecalculateFields();

    // Nested; the views hear nothing until the last EnableControls.
    void DisableControls() { ++m_disableCount; }
    void EnableControls();
    bool ControlsDisabled() const { return m_disableCount > 0; }

    // Events. BeforeInsert returns false to refuse the new record silently; a handler
    // that throws stops the operation (a BeforePost that throws leaves the record in
    // its edit state). OnCalcFields runs with the state CalcFields on the record being
    // posted and may set calculated fields only.
    std::function<bool(RecordTable &)> BeforeInsert;
    Event AfterInsert, BeforeEdit, BeforePost, AfterPost, BeforeDelete, AfterDelete;
    Event BeforeScroll, AfterScroll, OnCalcFields;

Q_SIGNALS:
    void RowInserted(int row);             // a row appeared at that index (insert began)
    void RowRemoved(int row);              // the row at that index went (delete, cancelled insert)
    void RowChanged(int row);              // values of that row changed
    void FieldChanged(int row, int field); // a value was set while editing
    void CurrentChanged(int row);          // the cursor moved
    void StateChanged(DataSetState state);
    void DataSetChanged(); // anything may have changed: refresh all
    void FieldsChanged();  // the field list or a field's presentation

private:
    struct Row {
        Bookmark id = 0;
        quint64 revision = 0;
        QList<QVariant> values;
    };

    void checkActive() const;
    void checkField(int field) const;
    void checkEditing(int field) const;
    void setState(DataSetState state);
    bool beginInsert(int at);
    void scrollTo(int row);
    void calculate(QList<QVariant> &values);
    int rowOf(Bookmark bookmark) const;
    bool notify() const { return m_disableCount == 0; }
    static quint64 nextRevision();

    QList<FieldDef> m_fields;
    QList<Row> m_rows;
    QList<QVariant> m_buffer; // the record being edited or inserted
    QList<QVariant> *m_calcTarget = nullptr;
    int m_current = 0;
    bool m_bof = true;
    bool m_eof = true;
    bool m_modified = false;
    DataSetState m_state = DataSetState::Inactive;
    DataSetState m_stateBeforeCalc = DataSetState::Browse;
    Bookmark m_nextId = 1;
    int m_nextAutoInc = 1;
    int m_disableCount = 0;
};
