/*
 * Fills the intermediate-data rows with the numeric values of the previous, first and last
 * records. StoreNeighbourValues moves the cursor, StoreRecordValues reads whichever record the
 * cursor lands on, and SetNamedValue merges each value into the rows by name.
 */
#include "processing/CalcFieldsNeighbours.h"

#include "platform/NumberFormat.h"

void SetNamedValue(QList<tNamedValue> &rows, const QString &name, const QString &value)
{
    for (tNamedValue &row : rows)
        if (row.key.compare(name, Qt::CaseInsensitive) == 0) {
            row.value = value;
            return;
        }
    rows.append({name, value});
}

void StoreRecordValues(const RecordTable &table, const QString &suffix, QList<tNamedValue> &rows)
{
    for (int field = 0; field < table.FieldCount(); ++field) {
        if (!table.IsNumeric(field))
            continue;
        const QString &name = table.Field(field).Name;
        // A formula column's name is formula text, so its entry is keyed by index instead: field 3
        // gives "COL3_PREV".
        const QString stem = name.contains(QLatin1Char(':')) ? QStringLiteral("COL%1").arg(field) : name;
        SetNamedValue(rows, stem + suffix, GetFieldValueText(table, field));
    }
}

void StoreNeighbourValues(RecordTable &table, bool editing, bool intermediatePageShown,
                          QList<tNamedValue> &rows)
{
    if (intermediatePageShown)
        return;
    // Kept alive for the whole walk so that the stored values are written with "." as the decimal
    // point.
    const DotDecimalSeparator dot;
    const RecordTable::Bookmark bookmark = table.GetBookmark();
    table.DisableControls();
    struct tRestore {
        RecordTable &table;
        RecordTable::Bookmark bookmark;
        ~tRestore()
        {
            try {
                // A null bookmark is not visited, and an error on the way back is swallowed so
                // that EnableControls still runs.
                if (bookmark)
                    table.GotoBookmark(bookmark);
            } catch (...) {
            }
            table.EnableControls();
        }
    } restore{table, bookmark};

    rows.clear();
    if (table.IsEmpty())
        return;
    if (editing)
        table.Prior();
    // After Prior has moved back from the first record, the cursor is at Bof, and no _PREV entries
    // are stored.
    if (!table.Bof())
        StoreRecordValues(table, QStringLiteral("_PREV"), rows);
    table.First();
    StoreRecordValues(table, QStringLiteral("_FIRST"), rows);
    table.Last();
    StoreRecordValues(table, QStringLiteral("_LAST"), rows);
}
