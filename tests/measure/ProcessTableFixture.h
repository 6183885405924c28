#pragma once
// A processing table and a grid over its current row, kept in memory for the tests of the
// windows' table services.
#include "measure/MeasureMDIFM.h"
#include "measure/ProcessTable.h"

#include <QMap>
#include <optional>

class FixtureTable : public ProcessTableView, public TableGridView
{
public:
    explicit FixtureTable(QStringList fields = {}) : fields(std::move(fields)) {}

    QStringList FieldNames() const override { return fields; }
    QString DisplayLabel(const QString &field) const override { return "label " + field; }
    int Mode() const override { return mode; }

    bool IsEditing() const override { return editing; }
    QString SelectedField() const override { return selected; }
    void SelectField(const QString &field) override { selected = field; }
    bool IsFieldEmpty(const QString &field) const override { return !row.contains(field); }
    void SetFieldValue(const QString &field, double value) override { row[field] = value; }

    QStringList fields;
    int mode = TableMode::Edit;
    bool editing = true;
    QString selected;
    QMap<QString, double> row;
};

// A measurement window whose main window has a processing table (when one is given).
class TableWindow : public TfmMeasureMDI
{
public:
    explicit TableWindow(FixtureTable *table) : m_table(table) {}

protected:
    ProcessTableView *ProcessTable() const override { return m_table; }

private:
    FixtureTable *m_table;
};
