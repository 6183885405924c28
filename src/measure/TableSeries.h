#pragma once
// Steps the point transfers share when they write into a record table: opening the row a
// single point goes into, and writing a whole series with the table's handlers detached.
#include <QStringList>
#include <functional>
#include <initializer_list>

class RecordTable;

// Opens the row for one point: the current row is edited while one of the listed cells is
// empty there, else a row is appended when any list names a column. With no column at all
// no row is touched. Returns whether a row is being edited or inserted.
bool OpenPointRow(RecordTable &table, std::initializer_list<const QStringList *> lists);

// How a series gives the table its handlers back.
enum class SeriesHandlers {
    AfterPostForBoth, // the after-post handler becomes the after-delete handler too
    EachItsOwn,       // each handler gets its own back
};

// Runs `body`, which writes a series, with the table's views quiet and its after-post and
// after-delete handlers detached, so that the table is worked over once, not per row.
// Afterwards, also after an error, the handlers come back, the after-post handler runs once
// and the views wake; a row left half entered by an error is cancelled and the error passed on.
void RunTableSeries(RecordTable &table, const std::function<void()> &body,
                    SeriesHandlers restore = SeriesHandlers::AfterPostForBoth);
