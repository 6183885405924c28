/*
 * Turns a work's template lists into the processing window's data-set structure:
 * TableModeFromTemplate reads the table mode from the [Process] list, and FieldTypeFromTemplate
 * maps a column type word to a FieldType that BuildDataSet uses to define and open the table.
 * Matching is on the exact upper-cased text. An unlisted word therefore falls to a default rather
 * than failing, except in BuildDataSet, where an unknown column type throws.
 */
#include "processing/ProcessDataSet.h"

#include "catalogue/NameValueList.h"
#include "processing/RecordTable.h"

TableMode TableModeFromTemplate(const tNameValueList &process)
{
    // The mode name is upper-cased but not trimmed, so a name with surrounding spaces is Edit.
    // Column type words below are trimmed.
    const QString mode = process.Value(QStringLiteral("tsTable.Mode")).toUpper();
    if (mode == QLatin1String("APPEND"))
        return TableMode::Append;
    if (mode == QLatin1String("REWRITE"))
        return TableMode::Rewrite;
    if (mode == QLatin1String("REWRITE_APPEND"))
        return TableMode::RewriteAppend;
    if (mode == QLatin1String("REWRITE_MULTI"))
        return TableMode::RewriteMulti;
    return TableMode::Edit;
}

FieldType FieldTypeFromTemplate(const QString &typeName)
{
    const QString type = typeName.trimmed().toUpper();
    if (type == QLatin1String("STRING"))
        return FieldType::String;
    if (type == QLatin1String("INTEGER"))
        return FieldType::Integer;
    if (type == QLatin1String("FLOAT"))
        return FieldType::Float;
    if (type == QLatin1String("AUTOINC"))
        return FieldType::AutoInc;
    if (type == QLatin1String("BLOB"))
        return FieldType::Blob;
    return FieldType::Unknown;
}

void BuildDataSet(RecordTable &table, const tNameValueList &list)
{
    const int fieldCount = list.IntValue(QStringLiteral("FieldCount"), 0);
    table.Tag = list.IntValue(QStringLiteral("RecordCount"), 0);
    table.ClearFields();
    for (int i = 0; i < fieldCount; ++i) {
        const QString key = QStringLiteral("Field%1_").arg(i);
        FieldDef def(list.Value(key + QLatin1String("Name")),
                     FieldTypeFromTemplate(list.Value(key + QLatin1String("Type"))),
                     list.IntValue(key + QLatin1String("Size"), 20));
        // This throws before AddField and Open, so the columns before the bad one stay added and
        // the table is left unopened.
        if (def.Type == FieldType::Unknown)
            throw EDatabaseError(
                QStringLiteral("Столбец %1 (\"%2\") шаблона таблицы: неизвестный тип \"%3\".")
                    .arg(i)
                    .arg(def.Name, list.Value(key + QLatin1String("Type"))));
        if (def.Type == FieldType::AutoInc)
            def.ReadOnly = true;
        table.AddField(def);
    }
    table.Open();
}
