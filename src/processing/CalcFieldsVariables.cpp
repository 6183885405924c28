/*
 * Builds the "name=value;" pieces of the formula variable lists from list rows, grid footers,
 * chart coefficients and the current record's fields. Each builder returns its own piece, empty
 * when it has nothing to add, for the caller to join.
 */
#include "processing/CalcFieldsVariables.h"

#include "platform/NumberFormat.h"
#include "processing/CheckFrames.h"

namespace
{

QString KeyName(const QString &key)
{
    // Keeps the key up to its first comma: "R, Ohm" gives "R", and a key without a comma is kept
    // whole.
    return key.left(key.indexOf(QLatin1Char(',')) < 0 ? key.size() : key.indexOf(QLatin1Char(',')));
}

QString Entry(const QString &name, const QString &value)
{
    return name + QLatin1Char('=') + value + QLatin1Char(';');
}

bool IsLinearization(const QString &name)
{
    return name.startsWith(QStringLiteral("_Linearization"), Qt::CaseInsensitive);
}

} // namespace

QString GetSourceVariables(const QList<tNamedValue> &rows, bool pageShown)
{
    QString list;
    if (pageShown)
        for (const tNamedValue &row : rows)
            list += Entry(QStringLiteral("Source_") + KeyName(row.key), row.value);
    return list;
}

QString GetTempVariables(const QList<tNamedValue> &rows, int experiment)
{
    // Example: the key "dt, s" gives "dt=..." in experiment 8 and "Temp_dt=..." otherwise.
    const QString prefix = experiment == 8 ? QString() : QStringLiteral("Temp_");
    QString list;
    for (const tNamedValue &row : rows)
        list += Entry(prefix + KeyName(row.key), row.value);
    return list;
}

QString GetStatFooterVariables(const QList<tFooterValue> &footers)
{
    QString list;
    for (const tFooterValue &footer : footers) {
        double value = 0.0;
        // A footer whose text does not read as a number gives no entry; one that does is rewritten
        // in its display format with ".".
        if (ReadCheckNumber(footer.text, value))
            list += Entry(QStringLiteral("Stat_Field%1_Footer%2").arg(footer.field).arg(footer.footer),
                          FormatFloat(footer.displayFormat, value, QLatin1Char('.')));
    }
    return list;
}

QString GetTableFooterVariables(const QList<tFooterValue> &footers)
{
    QString list;
    for (const tFooterValue &footer : footers)
        if (footer.kind.compare(QStringLiteral("TEXT"), Qt::CaseInsensitive) != 0)
            list += Entry(QStringLiteral("Table_Field%1_Footer%2").arg(footer.field).arg(footer.footer),
                          QString(footer.text).replace(QLatin1Char(','), QLatin1Char('.')));
    return list;
}

QString GetChartVariables(const QList<QList<tChartCoefficient>> &charts)
{
    QString list;
    for (qsizetype i = 0; i < charts.size(); ++i)
        for (const tChartCoefficient &line : charts[i])
            list += Entry(QStringLiteral("Chart%1_%2").arg(i).arg(line.name), line.value);
    return list;
}

QString GetFieldValueText(const RecordTable &table, int field)
{
    const DotDecimalSeparator dot;
    const QString format = table.Field(field).DisplayFormat;
    if (format.isEmpty())
        return table.Text(field);
    // With a display format, a null field reads as a formatted 0, so formulas see 0 rather than a
    // missing value.
    return FormatFloat(format, table.IsNull(field) ? 0.0 : table.AsFloat(field), QLatin1Char('.'));
}

QString GetRecordVariables(const RecordTable &table, tRecordListOptions options)
{
    QString list;
    // An empty table outside Insert has no record to read; an insert into an empty table still
    // gives entries.
    if (table.RecordCount() == 0 && table.State() != DataSetState::Insert)
        return list;
    for (int field = 0; field < table.FieldCount(); ++field) {
        const QString &name = table.Field(field).Name;
        // Text fields and formula columns (names holding ":") never enter this list.
        if (!table.IsNumeric(field) || name.contains(QLatin1Char(':')))
            continue;
        if (!options.keepNull && table.IsNull(field))
            continue;
        if (!options.keepLinearization && IsLinearization(name))
            continue;
        list += Entry(name, GetFieldValueText(table, field));
    }
    return list;
}
