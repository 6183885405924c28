/*
 * Carries out the processing window's table and statistics actions on their data sets. Every
 * removing function asks the caller's Confirmation before changing anything. Each returns false,
 * leaving the data untouched, when the data set is closed, the callback is empty or the answer is
 * no; the two statistics functions also refuse an empty table.
 */
#include "processing/ProcessTableActions.h"

#include "platform/NumberFormat.h"
#include "processing/RecordTable.h"

bool TableAcceptsInsert(const RecordTable &table, TableMode mode)
{
    // Example: Tag 10 with 10 rows in Edit mode gives false. Tag 0 means no preset count, so
    // inserts are accepted in every mode.
    return !(mode == TableMode::Edit && table.Tag != 0 && table.RecordCount() >= table.Tag);
}

QChar TableGridKey(QChar typed)
{
    return typed == u'.' || typed == u',' ? SystemDecimalSeparator() : typed;
}

DropKind TableDropKind(const RecordTable &table, TableMode mode)
{
    if (!table.Active() || table.RecordCount() == 0)
        return DropKind::None;
    return mode == TableMode::Edit && table.Tag != 0 ? DropKind::EmptyCells : DropKind::Delete;
}

QString DropQuestion(DropKind kind)
{
    return kind == DropKind::EmptyCells ? QStringLiteral("Очистить значения текущей записи таблицы?")
                                        : QStringLiteral("Удалить текущую запись?");
}

bool DropTableRecord(RecordTable &table, TableMode mode, const Confirmation &confirm)
{
    const DropKind kind = TableDropKind(table, mode);
    // An empty Confirmation counts as a no, so nothing is removed without an answer.
    if (kind == DropKind::None || !confirm || !confirm(DropQuestion(kind)))
        return false;
    if (kind == DropKind::Delete) {
        table.Delete();
        return true;
    }
    // The loop skips calculated fields because the table throws when one of them is set while
    // editing. Text, numbered and read-only cells keep the row's identity.
    table.Edit();
    for (int f = 0; f < table.FieldCount(); ++f) {
        const FieldDef &def = table.Field(f);
        if (def.Type == FieldType::String || def.Type == FieldType::AutoInc || def.ReadOnly || def.Calculated)
            continue;
        table.Clear(f);
    }
    // Post runs the table's BeforePost and AfterPost events, as a user edit would.
    table.Post();
    return true;
}

bool DropStatRecord(RecordTable &stat, const Confirmation &confirm)
{
    if (!stat.Active() || stat.RecordCount() == 0 || !confirm || !confirm(DropQuestion(DropKind::Delete)))
        return false;
    stat.Delete();
    return true;
}

QString ClearTableQuestion()
{
    return QStringLiteral("Очистить таблицу данных?");
}

QString ClearStatQuestion()
{
    return QStringLiteral("Очистить таблицу статистики?");
}

bool ClearTable(RecordTable &table, const Confirmation &confirm)
{
    if (!table.Active() || !confirm || !confirm(ClearTableQuestion()))
        return false;
    // Close and Open drop every row at once, with no delete events, and restart the auto-increment
    // numbers at 1.
    table.Close();
    table.Open();
    return true;
}

bool ClearStat(RecordTable &stat, const Confirmation &confirm)
{
    if (!stat.Active() || stat.RecordCount() == 0 || !confirm || !confirm(ClearStatQuestion()))
        return false;
    stat.DisableControls();
    try {
        // Posts or cancels a pending edit first, so that Delete removes stored rows only.
        stat.CheckBrowseMode();
        stat.First();
        // Delete keeps the cursor inside the remaining rows, so repeated deletes empty the table.
        while (stat.RecordCount() > 0)
            stat.Delete();
    } catch (...) {
        // Enabling again before the rethrow keeps the DisableControls count balanced.
        stat.EnableControls();
        throw;
    }
    stat.EnableControls();
    return true;
}
