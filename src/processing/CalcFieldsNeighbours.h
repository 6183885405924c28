#pragma once
// Values of neighbouring records for the formulas of a record about to be inserted or
// edited: the previous, first and last records' numeric fields, stored in the
// intermediate-data list as <field name>_PREV, _FIRST and _LAST ("COL<index>" in place of
// the name of a formula column), where formulas read them as ":Temp_<name>_PREV".
#include "processing/CalcFieldsVariables.h"
#include "processing/RecordTable.h"

#include <QList>

// Sets the list's row named `name` (any letter case) or appends one.
void SetNamedValue(QList<tNamedValue> &rows, const QString &name, const QString &value);

// Writes the current record's numeric fields with `suffix` into the rows.
void StoreRecordValues(const RecordTable &table, const QString &suffix, QList<tNamedValue> &rows);

// Empties the rows and stores the neighbours: when editing, the record before the current
// one is the previous; at the table's beginning there is none. Nothing while the
// intermediate-data page is shown (its rows are the user's then). The cursor returns to
// its record and the controls are enabled again, also on an error.
void StoreNeighbourValues(RecordTable &table, bool editing, bool intermediatePageShown,
                          QList<tNamedValue> &rows);
