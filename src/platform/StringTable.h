#pragma once
// The program's string table: id -> text, exactly as the program shows it.
// Language files may replace texts at run time.
#include <QString>

QString LoadStr(int id);                       // empty text for an unknown id
void SetStr(int id, const QString &text);      // replace a text (language files)
void ResetStringTable();                       // back to the built-in texts
