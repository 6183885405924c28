#pragma once
// The processing window's table as the measurement windows see it: its columns, its mode,
// and its grid's current row for entering values.
#include "measure/ProcessTable.h"

#include <QPointer>

class DataGrid;
class RecordTable;
class TfmProcess;

class tProcessWindowTable : public ProcessTableView, public TableGridView
{
public:
    explicit tProcessWindowTable(TfmProcess *window = nullptr);
    ~tProcessWindowTable() override;
    void SetWindow(TfmProcess *window);
    TfmProcess *Window() const;
    RecordTable *Table() const;
    DataGrid *Grid() const;
    // The window's second table and its grid take the place of its own table (null: back).
    void UseSecondTable(RecordTable *table, DataGrid *grid);

    QStringList FieldNames() const override;
    QString DisplayLabel(const QString &field) const override;
    int Mode() const override;

    bool IsEditing() const override;
    QString SelectedField() const override;
    void SelectField(const QString &field) override;
    bool IsFieldEmpty(const QString &field) const override;
    void SetFieldValue(const QString &field, double value) override;

private:
    QPointer<TfmProcess> m_window;
    RecordTable *m_table = nullptr;
    DataGrid *m_grid = nullptr;
    // The selected column while the grid cannot show it: its view is quiet during a walk
    // over the table, and moving its current row would post the record being entered.
    QString m_selected;
};
