#pragma once
// A list of names and editable values shown in two columns, as the processing window's
// source-data and intermediate-data pages show their template lines ("name=value" in file
// order). Only the values are edited; every edit by the user is announced once.
#include "processing/CalcFieldsVariables.h"

#include <QList>
#include <QTableWidget>

class ValueListEditor : public QTableWidget
{
    Q_OBJECT
public:
    explicit ValueListEditor(QWidget *parent = nullptr);

    // The rows from "name=value" lines (a line without "=" is a name with an empty value).
    void SetLines(const QStringList &lines);
    QList<tNamedValue> Rows() const;
    // Replaces every row without announcing an edit.
    void SetRows(const QList<tNamedValue> &rows);
    // Sets the row named `name` (any letter case) or appends one, without announcing it.
    void SetValue(const QString &name, const QString &value);

Q_SIGNALS:
    // The user changed a value.
    void ValuesEdited();

private:
    void cellEdited(QTableWidgetItem *item);
    bool m_quiet = false;
};
