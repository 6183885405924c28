#pragma once
// Works that the processing tests build in memory: lists of "key=value" lines and a work
// whose table has given columns in a given table mode.
#include "catalogue/MyExperiment.h"
#include "catalogue/NameValueList.h"

#include <QStringList>
#include <initializer_list>

inline tNameValueList Lines(std::initializer_list<const char *> lines)
{
    tNameValueList list;
    for (const char *line : lines)
        list.Add(QString::fromUtf8(line));
    return list;
}

// A work whose table has the given columns ("N" is text, the others numbers) in a table
// mode, with preset rows numbered from 1 in "N".
inline tMyExperiment Work(const char *mode, const QStringList &fields, int presetRows = 0)
{
    tMyExperiment work;
    work.Process.Add(QStringLiteral("tsTable.Mode=") + QString::fromLatin1(mode));
    work.Table.Add(QStringLiteral("FieldCount=%1").arg(fields.size()));
    work.Table.Add(QStringLiteral("RecordCount=%1").arg(presetRows));
    for (int i = 0; i < fields.size(); ++i) {
        work.Table.Add(QStringLiteral("Field%1_Name=%2").arg(i).arg(fields[i]));
        work.Table.Add(QStringLiteral("Field%1_Type=%2").arg(i).arg(fields[i] == "N" ? "String" : "Float"));
        work.Table.Add(QStringLiteral("Field%1_Visible=True").arg(i));
    }
    for (int k = 0; k < presetRows; ++k)
        work.Table.Add(QStringLiteral("Data%1=%2").arg(k).arg(k + 1));
    return work;
}
