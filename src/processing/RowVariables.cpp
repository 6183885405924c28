/*
 * Builds semicolon-terminated variable entries from a table row for the formula evaluator. Every
 * builder walks the fields in index order, keeps the ones it accepts, and appends one entry per
 * field through FieldValueText, so results can be concatenated directly. NumberedTableEntries
 * repeats the numbered builder over rows.
 */
#include "processing/RowVariables.h"

#include "platform/NumberFormat.h"
#include "processing/RecordTable.h"

namespace
{

bool IsFormulaName(const QString &name)
{
    // A colon anywhere in a field name marks a formula column.
    return name.contains(u':');
}

} // namespace

QString FieldValueText(const RecordTable &table, int row, int field)
{
    // Held for the whole function so both formatting paths run under the dot separator.
    DotDecimalSeparator dot;
    const FieldDef &def = table.Field(field);
    const QVariant value = table.ValueAt(row, field);
    if (IsNumericField(def) && !def.DisplayFormat.isEmpty())
        return FormatFloat(def.DisplayFormat, value.isValid() ? value.toDouble() : 0.0, QLatin1Char('.'));
    return FieldText(def, value);
}

QString RowEntries(const RecordTable &table, int row, bool skipNull)
{
    QString entries;
    for (int f = 0; f < table.FieldCount(); ++f) {
        const FieldDef &def = table.Field(f);
        if (!IsNumericField(def) || IsFormulaName(def.Name))
            continue;
        if (skipNull && !table.ValueAt(row, f).isValid())
            continue;
        entries += def.Name + u'=' + FieldValueText(table, row, f) + u';';
    }
    return entries;
}

QString NumberedRowEntries(const RecordTable &table, int row)
{
    QString entries;
    // Row 0 gets suffix "1"; field U in row 2 gives "U_3=…;".
    const QString number = QString::number(row + 1);
    for (int f = 0; f < table.FieldCount(); ++f) {
        const FieldDef &def = table.Field(f);
        if (!IsNumericField(def) || IsFormulaName(def.Name))
            continue;
        entries += def.Name + u'_' + number + u'=' + FieldValueText(table, row, f) + u';';
    }
    return entries;
}

QString NumberedTableEntries(const RecordTable &table, bool everyRow, int row)
{
    if (!everyRow)
        return row >= 0 && row < table.ViewRowCount() ? NumberedRowEntries(table, row) : QString();
    QString entries;
    for (int r = 0; r < table.ViewRowCount(); ++r)
        entries += NumberedRowEntries(table, r);
    return entries;
}

QString StatRowEntries(const RecordTable &table, int row)
{
    QString entries;
    for (int f = 0; f < table.FieldCount(); ++f) {
        if (!table.IsNumeric(f) || !table.ValueAt(row, f).isValid())
            continue;
        // Unlike the other builders, this keeps names containing ":"; field 3 gives
        // "Stat_Field3=…;".
        entries += QStringLiteral("Stat_Field%1=").arg(f) + FieldValueText(table, row, f) + u';';
    }
    return entries;
}
