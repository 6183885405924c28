#pragma once
// Formula columns of a record table: a field whose name holds ":" takes the value of that
// name read as a formula, over the window's variable list followed by the current
// record's fields; a field named "_Linearization..." takes the formula the user chose for
// it. A column whose check frame waits for a right answer is not written; a formula that
// does not check leaves its field as it is.
#include "processing/RecordTable.h"

#include <QString>
#include <functional>

struct tCalcFieldsHooks {
    // True while a check frame bound to the field waits for its answer.
    std::function<bool(int field)> WaitsForCheck;
    // The chosen linearization formula of a "_Linearization..." field ("" for none).
    std::function<QString(const QString &fieldName)> LinearizationFormula;
};

// The formula columns of the current record, which is being edited or inserted (the
// before-post run). `pieces` is the window's list without the record; null fields and
// linearization fields give no entries of their own. Only the first `fieldCount` fields
// are considered (-1: all).
void CalcFields(RecordTable &table, const QString &pieces, const tCalcFieldsHooks &hooks,
                int fieldCount = -1);

// Every record again (after the variables changed), each field written through edit and
// post with the table's after-post and after-delete events detached; the cursor returns
// to its record, the controls and events are restored also on an error. Null fields give
// entries (empty values, which formulas treat as missing).
void RecalcAllRecords(RecordTable &table, const QString &pieces, const tCalcFieldsHooks &hooks);

// The formula value of field `field` over the list, as the columns compute it; false when
// the field is no formula column or its formula does not check.
bool FormulaColumnValue(const RecordTable &table, int field, const QString &variables,
                        const tCalcFieldsHooks &hooks, double &value, bool &gated);

// A record being edited changed: its formula columns that read no measured column (the
// name holds ":" but not ":_") are computed again over `pieces` and the whole record.
// With `keepValues` (the statistics grid in row-select mode) a field that has a value
// keeps it. Nothing unless the table is in edit state.
void RecordChanged(RecordTable &table, const QString &pieces, const tCalcFieldsHooks &hooks, bool keepValues);
