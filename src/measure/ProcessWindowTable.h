#pragma once
// The processing window's table as the measurement windows see it: its columns, its mode,
// and its grid's current row for entering values.
#include "measure/ProcessTable.h"

#include <QPointer>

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
    // The selected column while the grid cannot show it: its view is quiet during a walk
    // over the table, and moving its current row would post the record being entered.
    QString m_selected;
};
