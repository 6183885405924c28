#pragma once
// Adding the results of the processing table to the statistics table: the table must be
// complete and the check frames must allow it; then every statistics field, whose name is
// a formula over the table's values, is computed into a new statistics row.
#include "processing/ProcessDataSet.h"

#include <QList>
#include <QString>

class RecordTable;

// What a check frame tells the addition.
struct StatCheckFrame {
    bool Required = false;
    bool Right = false;  // the student's answer is right
    bool Linked = false; // the frame checks a table column
};

// Frames in their order, from `complete` (the table has no empty cell to fill): a required
// frame keeps the verdict only when right, linked, or when the statistics already holds a
// row; any other frame that is right or linked makes it true again.
bool StatVerdict(const QList<StatCheckFrame> &frames, int statRows, bool complete = true);

// The first empty cell the user still has to fill: rows labelled in their first text
// column without "(*)" (an optional row) need a value in every visible numeric column
// that is neither numbered nor a formula nor a linearization. Rows without a label (rows
// added by the measurement) need nothing. Row -1 when the table is complete.
struct StatScan {
    int Row = -1;
    int Field = -1;
};
StatScan ScanCompleteness(const RecordTable &table);

struct StatAddResult {
    bool Added = false;
    StatScan Missing; // where the table stopped when an empty cell refused the addition
};

// The whole action; an empty cell counts as a failed verdict before the frames are asked.
// `variables` are the source, statistics-footer, intermediate and
// table-footer entries; the numbered entries of the table's rows follow (every row for a
// table of preset rows in the Edit mode, else the last row). A statistics field whose name
// does not evaluate stays empty; the others take the value rounded to single precision.
// A refusal leaves the table on the row of the missing cell (or on its last row) and adds
// nothing; the caller signals it. After an addition the table is back on its row.
StatAddResult AddTableToStatistics(RecordTable &table, TableMode mode, RecordTable &stat,
                                   const QList<StatCheckFrame> &frames, const QString &variables);
