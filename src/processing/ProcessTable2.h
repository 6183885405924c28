#pragma once
// Plain steps of the processing window variants with a second table: filling a column with
// a constant increment, and filling one field of the first statistics record that still
// lacks it, so that results of one experiment run from different sources share a row.
#include <QString>

class RecordTable;

// Sets `field` of record r (1-based) to r × step, from the first record to the last, with
// the table's views quiet; the current record comes back afterwards, also after an error
// (a record left being edited is cancelled). An empty table is left alone.
void FillWithIncrement(RecordTable &table, int field, double step);

// Finds the first record whose `field` is empty (appending one when none is), evaluates the
// field's name as a formula over `variables` and stores the value when the formula checks;
// the record is posted either way, also after an error. False when the table is closed, has
// no such field, or refused the new record.
bool FillFirstIncompleteRecord(RecordTable &stat, int field, const QString &variables);
