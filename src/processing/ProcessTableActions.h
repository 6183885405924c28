#pragma once
// What the processing window's table and statistics actions do to their data sets: the
// row limit of a table of preset rows, deleting a record, clearing a data set. Deleting
// and clearing destroy what the user measured, so each asks the caller first: the window
// shows the question and answers; nothing is removed without a yes.
#include "processing/ProcessDataSet.h"

#include <QChar>
#include <QString>
#include <functional>

class RecordTable;

// Shows the question to the user; true means go ahead.
using Confirmation = std::function<bool(const QString &question)>;

// False when the table may take no further row: the Edit mode with a preset row count
// (the table's Tag) that the rows already reach. The insert is then refused silently.
bool TableAcceptsInsert(const RecordTable &table, TableMode mode);

// How deleting the current record of the table works in a mode.
enum class DropKind {
    None,       // no record
    Delete,     // the record goes
    EmptyCells, // a preset row stays; its cells that are neither text, numbered nor read-only are emptied
};
DropKind TableDropKind(const RecordTable &table, TableMode mode);
QString DropQuestion(DropKind kind);

// A character typed into the table grid: "." and "," become the system's decimal separator,
// so a number can be typed with either key.
QChar TableGridKey(QChar typed);

// Deletes (or empties, see DropKind) the table's current record once the caller confirms.
// Returns whether the table changed.
bool DropTableRecord(RecordTable &table, TableMode mode, const Confirmation &confirm);
// Deletes the statistics table's current record once the caller confirms.
bool DropStatRecord(RecordTable &stat, const Confirmation &confirm);

QString ClearTableQuestion();
QString ClearStatQuestion();
// Empties the table (closed and opened again, no row events) once the caller confirms;
// the caller then refills its preset rows and recalculates. Returns whether it was emptied.
bool ClearTable(RecordTable &table, const Confirmation &confirm);
// Deletes the statistics rows from the first until none is left, once the caller confirms,
// with the views quiet meanwhile (each delete still runs the after-delete event).
bool ClearStat(RecordTable &stat, const Confirmation &confirm);
