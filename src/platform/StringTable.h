#pragma once
// The program's string table: id -> text, exactly as the program shows it.
// Language files may replace texts at run time.
#include <QString>

QString LoadStr(int id);                       // empty text for an unknown id
void SetStr(int id, const QString &text);      // replace a text (language files)
void ResetStringTable();                       // back to the built-in texts

// Fills a text of the table: each "%s" or "%d" takes the next argument in order, "%%"
// gives "%". Arguments are inserted as they are, never read as patterns themselves.
#include <QStringList>
QString FormatStr(const QString &pattern, const QStringList &args);
