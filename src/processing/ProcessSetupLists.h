#pragma once
// The plain list work of the processing set-up dialog: setting lines of a template list,
// moving the keys of columns when one is dropped, the preset-row text and the table modes.
#include "catalogue/NameValueList.h"

#include <QString>
#include <QStringList>

namespace ProcessSetupLists
{

// Overwrites the first line of the name (any letter case) in place or appends one.
void SetValue(tNameValueList &list, const QString &name, const QString &value);

// Drops column c: every "Field<n>_<rest>" line with n > c is written as "Field<n-1>_<rest>"
// (overwriting or appending), then "FieldCount" becomes fieldCount - 1. Lines of other
// names stay as they are.
void DropColumn(tNameValueList &list, int c, int fieldCount);

// A preset row as the value of "Data<k>": the items joined by ",", the whole in double
// quotes. An item holding a comma or a double quote is itself
// quoted (inner quotes doubled), so that the processing window splits it back unchanged.
QString PresetRowText(const QStringList &items);

// The table modes in the order of the mode box: "Append", "Rewrite", "Edit",
// "Rewrite_Append", "Rewrite_Multi".
QString ModeName(int index);
// The index of a mode name in any letter case; -1 for another text.
int ModeIndex(const QString &name);

} // namespace ProcessSetupLists
