#pragma once
// A Qt table model over a record table: one column per visible field, one row per record
// (a record being inserted included). Cells show the fields' display texts and edit their
// plain texts; an edit puts the record in its edit state and leaves posting to the view
// (moving to another row, Enter) as a data grid does.
#include <QAbstractTableModel>
#include <QList>
#include <QMap>
#include <QSet>

class RecordTable;

class RecordTableModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit RecordTableModel(RecordTable *table, QObject *parent = nullptr);

    RecordTable *Table() const { return m_table; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool ReadOnly() const { return m_readOnly; }
    // A field this view shows but does not let the user edit (the field itself stays
    // writable for the owner's code).
    void SetFieldReadOnly(int field, bool readOnly);
    // The title of a field's column when it differs from the field's display label
    // (empty: the display label again).
    void SetFieldTitle(int field, const QString &title);
    int FieldOfColumn(int column) const; // -1 outside the columns
    int ColumnOfField(int field) const;  // -1 for a hidden field

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    // Enter in a cell editor, or a change of the view's current row: posts the record
    // being edited when something was typed into it.
    bool submit() override;

Q_SIGNALS:
    // An edit the table refused (a text that is no number ...), with the table's message.
    void EditFailed(const QString &message);

private:
    void rebuild();
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void fieldChanged(int row, int field);

    RecordTable *m_table;
    QList<int> m_columns; // field of each column
    int m_rows = 0;       // the row count the views were last told
    bool m_readOnly = false;
    QSet<int> m_readOnlyFields;
    QMap<int, QString> m_titles; // by field
};
