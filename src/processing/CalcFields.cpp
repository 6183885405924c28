/*
 * Computes the formula columns of a record table. A column whose name contains ':' is its own
 * formula, and a name starting with "_Linearization" gets its formula from a hook.
 * FormulaColumnValue evaluates one column against variables built from the current record plus the
 * given pieces. CalcFields and RecordChanged set values in the current record. RecalcAllRecords
 * walks every record and posts each value while tRestoreAfterWalk holds the table.
 */
#include "processing/CalcFields.h"

#include "platform/NumberFormat.h"
#include "processing/CalcFieldsFormula.h"
#include "processing/CalcFieldsVariables.h"

namespace
{

// Scope guard for a walk. It saves the position and the after-post and after-delete handlers,
// clears those handlers and disables controls. On scope exit it restores all of them and cancels
// any edit left open.
struct tRestoreAfterWalk {
    RecordTable &table;
    RecordTable::Bookmark bookmark;
    RecordTable::Event afterPost, afterDelete;

    explicit tRestoreAfterWalk(RecordTable &t)
        : table(t), bookmark(t.GetBookmark()), afterPost(t.AfterPost), afterDelete(t.AfterDelete)
    {
        table.AfterPost = nullptr;
        table.AfterDelete = nullptr;
        table.DisableControls();
    }
    ~tRestoreAfterWalk()
    {
        // Errors while restoring are swallowed because they would escape a destructor; controls
        // and handlers are restored either way.
        try {
            if (table.State() == DataSetState::Edit)
                table.Cancel();
            if (bookmark)
                table.GotoBookmark(bookmark);
        } catch (...) {
        }
        table.EnableControls();
        table.AfterPost = afterPost;
        table.AfterDelete = afterDelete;
    }
};

} // namespace

bool FormulaColumnValue(const RecordTable &table, int field, const QString &variables,
                        const tCalcFieldsHooks &hooks, double &value, bool &gated)
{
    const QString &name = table.Field(field).Name;
    gated = false;
    if (name.contains(QLatin1Char(':'))) {
        const auto result = FormulaValue(name, variables);
        if (!result)
            return false;
        value = *result;
        // A column that WaitsForCheck reports is gated, and every caller skips a gated value.
        gated = hooks.WaitsForCheck && hooks.WaitsForCheck(field);
        return true;
    }
    if (name.startsWith(QStringLiteral("_Linearization"), Qt::CaseInsensitive) &&
        hooks.LinearizationFormula) {
        const QString formula = hooks.LinearizationFormula(name);
        // An empty formula from the hook counts as no value.
        const auto result = formula.isEmpty() ? std::nullopt : FormulaValue(formula, variables);
        if (!result)
            return false;
        value = *result;
        return true;
    }
    return false;
}

void CalcFields(RecordTable &table, const QString &pieces, const tCalcFieldsHooks &hooks, int fieldCount)
{
    const DotDecimalSeparator dot;
    // A negative fieldCount means every column; 3 on a 5-column table computes columns 0 to 2
    // only.
    const int count = fieldCount < 0 ? table.FieldCount() : std::min(fieldCount, table.FieldCount());
    for (int field = 0; field < count; ++field) {
        // Rebuilt for every field: a column computed earlier is read by later ones.
        const QString list = JoinVariables(pieces, GetRecordVariables(table, {false, false}));
        double value = 0.0;
        bool gated = false;
        // A value that stays the same leaves the record unmodified.
        if (FormulaColumnValue(table, field, list, hooks, value, gated) && !gated &&
            table.Value(field) != QVariant(value))
            table.SetValue(field, value);
    }
}

void RecalcAllRecords(RecordTable &table, const QString &pieces, const tCalcFieldsHooks &hooks)
{
    if (!table.Active())
        return;
    table.CheckBrowseMode();
    const DotDecimalSeparator dot;
    const tRestoreAfterWalk restore(table);
    for (table.First(); !table.Eof() && table.RecordCount() > 0; table.Next()) {
        for (int field = 0; field < table.FieldCount(); ++field) {
            const QString list = JoinVariables(pieces, GetRecordVariables(table, {true, false}));
            double value = 0.0;
            bool gated = false;
            if (FormulaColumnValue(table, field, list, hooks, value, gated) && !gated) {
                // Each value is edited and posted on its own, without the cleared after-post
                // handler, so later columns of the same record read it.
                table.Edit();
                table.SetValue(field, value);
                table.Post();
            }
        }
    }
}

void RecordChanged(RecordTable &table, const QString &pieces, const tCalcFieldsHooks &hooks, bool keepValues)
{
    if (table.State() != DataSetState::Edit)
        return;
    const DotDecimalSeparator dot;
    for (int field = 0; field < table.FieldCount(); ++field) {
        const QString &name = table.Field(field).Name;
        // Only ':' formula columns without ":_" are computed here, so linearization columns are
        // left to the other two functions.
        if (!name.contains(QLatin1Char(':')) || name.contains(QStringLiteral(":_")))
            continue;
        // With keepValues, only empty formula columns are filled.
        if (keepValues && !table.IsNull(field))
            continue;
        const QString list = JoinVariables(pieces, GetRecordVariables(table, {true, true}));
        double value = 0.0;
        bool gated = false;
        // A value that stays the same leaves the record unmodified.
        if (FormulaColumnValue(table, field, list, hooks, value, gated) && !gated &&
            table.Value(field) != QVariant(value))
            table.SetValue(field, value);
    }
}
