#pragma once
// The processing window's two data sets, the table and the statistics table, built from a
// work's template list ([Table] or [Statistic]), and the table modes that decide how
// points are placed and how a row is deleted.
#include "catalogue/NameValueList.h"
#include "processing/FieldValue.h"

#include <QString>

class RecordTable;

// The table page's mode, kept as its number (the tag of the table page). A small class
// rather than a scoped enum so that the measurement side, which passes the mode as a
// number, compares and switches on the same names.
class TableMode
{
public:
    enum Value : int { Edit = 0, Append = 1, Rewrite = 2, RewriteAppend = 3, RewriteMulti = 4 };
    constexpr TableMode(Value value = Edit) : m_value(value) {}
    constexpr operator int() const { return m_value; }

private:
    Value m_value;
};

// The mode named by "tsTable.Mode" of the [Process] list in any letter case; a missing or
// unknown name is Edit.
TableMode TableModeFromTemplate(const tNameValueList &process);

// "STRING", "INTEGER", "FLOAT", "AUTOINC" or "BLOB" in any letter case; Unknown otherwise.
FieldType FieldTypeFromTemplate(const QString &typeName);

// Closes the table and gives it one field per template column (FieldCount; Field<i>_Name,
// _Type, _Size) in column order, then opens it empty. The table's Tag = RecordCount: the
// number of preset rows and, in the Edit mode, the most rows the table accepts.
// EDatabaseError naming the column when its type is none of the five or its name is taken.
// Presentation and preset rows are applied afterwards by the calculated-fields side.
void BuildDataSet(RecordTable &table, const tNameValueList &list);
