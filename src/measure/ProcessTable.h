#pragma once
// What the measurement windows need of the processing window's table and of a grid over a
// record table: column names in table order, the table mode, and the current row of a grid
// being edited. The processing window and the record-table grid implement these; tests
// use small tables of their own.
#include "processing/ProcessDataSet.h" // the table modes

#include <QString>
#include <QStringList>

class ProcessTableView
{
public:
    virtual ~ProcessTableView() = default;
    // Field names in the table's field order.
    virtual QStringList FieldNames() const = 0;
    // The text a column chooser shows for a field.
    virtual QString DisplayLabel(const QString &field) const = 0;
    // One of TableMode.
    virtual int Mode() const = 0;
};

// A grid over a data set: the data set's edit state, the grid's selected column and the
// cells of the current row.
class TableGridView
{
public:
    virtual ~TableGridView() = default;
    // The data set is being edited or a row is being inserted.
    virtual bool IsEditing() const = 0;
    virtual QString SelectedField() const = 0;
    virtual void SelectField(const QString &field) = 0;
    virtual bool IsFieldEmpty(const QString &field) const = 0;
    virtual void SetFieldValue(const QString &field, double value) = 0;
};
