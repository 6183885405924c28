/*
 * Applies a template's preset rows and per-field settings to a record table. ApplyTableSettings
 * writes each preset row, parsed by SplitPresetRow, into its own record, posting it before moving
 * on, then sets each field's label, default, read-only flag, format and visibility.
 * ApplyDefaultExpressions fills new records.
 */
#include "processing/CalcFieldsSettings.h"

#include "platform/NumberFormat.h"
#include "processing/CheckFramesLinearization.h"

QStringList SplitPresetRow(const QString &text)
{
    QStringList items;
    QString item;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes, a doubled quote is one literal quote: "a""b" yields a"b, and i skips
            // the second quote.
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                item += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                item += c;
            }
        } else if (c == QLatin1Char('"')) {
            // The quote characters themselves are not kept, and each item is trimmed when it ends.
            quoted = true;
        } else if (c == QLatin1Char(',')) {
            items.append(item.trimmed());
            item.clear();
        } else {
            item += c;
        }
    }
    // An empty text gives no items, while "a," gives two: "a" and an empty item.
    if (!text.isEmpty())
        items.append(item.trimmed());
    return items;
}

void ApplyTableSettings(RecordTable &table, const QStringList &lines)
{
    const DotDecimalSeparator dot;
    table.DisableControls();
    struct tRestore {
        RecordTable &table;
        ~tRestore()
        {
            // A record left unposted by a failing SetText or Post is cancelled before the controls
            // come back.
            if (table.State() == DataSetState::Edit || table.State() == DataSetState::Insert)
                table.Cancel();
            table.EnableControls();
        }
    } restore{table};

    table.First();
    for (int row = 0; row < table.Tag; ++row) {
        const QStringList items = SplitPresetRow(NamedValue(lines, QStringLiteral("Data%1").arg(row)));
        // Rows beyond the existing records are appended, and existing records are overwritten in
        // order.
        if (table.Eof())
            table.Append();
        else
            table.Edit();
        // Items beyond the field count are ignored, and fields without an item keep their values.
        for (int n = 0; n < items.size() && n < table.FieldCount(); ++n)
            table.SetText(n, items[n]);
        table.Post();
        table.Next();
    }
    table.First();

    auto key = [&](int n, const char *what) {
        return NamedValue(lines, QStringLiteral("Field%1_%2").arg(n).arg(what));
    };
    auto isTrue = [](const QString &text) {
        return text.trimmed().compare(QStringLiteral("TRUE"), Qt::CaseInsensitive) == 0;
    };
    for (int n = 0; n < table.FieldCount(); ++n) {
        table.SetDisplayLabel(n, key(n, "DisplayLabel"));
        table.SetDefaultExpression(n, key(n, "DefaultExpression"));
        // An AutoInc field is read-only whatever the key says. For ReadOnly and Visible, only
        // "TRUE" in any letter case counts as true, so any other text gives false.
        table.SetReadOnly(n, isTrue(key(n, "ReadOnly")) || table.Field(n).Type == FieldType::AutoInc);
        if (table.IsNumeric(n))
            table.SetDisplayFormat(n, key(n, "DisplayFormat"));
        table.SetVisible(n, isTrue(key(n, "Visible")));
    }
}

void ApplyDefaultExpressions(RecordTable &table)
{
    for (int n = 0; n < table.FieldCount(); ++n)
        if (table.IsNull(n) && !table.Field(n).DefaultExpression.isEmpty())
            table.SetText(n, table.Field(n).DefaultExpression);
}
