#pragma once
// Variable-list entries made from the rows of a data set, for the formulas of the charts,
// the check values and the statistics. Values are written with "." as the decimal point
// whatever the program's separator is.
//   row entry             NAME=value;
//   numbered row entry    NAME_<record number from 1>=value;
//   statistics row entry  Stat_Field<field index>=value;
#include <QString>

class RecordTable;

// The value text a formula reads: the display format applied when the field has one (a
// null value then reads as 0 in that format), else the plain text (empty for null).
QString FieldValueText(const RecordTable &table, int row, int field);

// Row entries of the numeric fields of a row whose names hold no ":" (formula columns),
// leaving out null fields when `skipNull`.
QString RowEntries(const RecordTable &table, int row, bool skipNull);
// Numbered row entries of the numeric fields of a row whose names hold no ":".
QString NumberedRowEntries(const RecordTable &table, int row);
// Numbered row entries of every row, or only of `row` when `everyRow` is false.
QString NumberedTableEntries(const RecordTable &table, bool everyRow, int row);
// Statistics row entries of the numeric, non-null fields of a row.
QString StatRowEntries(const RecordTable &table, int row);
