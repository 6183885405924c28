#pragma once
// Code page 1251 conversion for the files and sensor texts that the program stores in it.
// Our own table, so that every one of the 256 byte values maps to one character and back:
// a file read and written again is the same byte for byte.
#include <QByteArray>
#include <QString>
#include <QStringList>

QString FromCp1251(const QByteArray &bytes);
QByteArray ToCp1251(const QString &text); // characters outside the code page become '?'

// Whole-file helpers; ReadCp1251File returns false when the file cannot be read or is
// larger than a small text file may be, with the user's message in `error`.
bool ReadCp1251File(const QString &fileName, QString &text, QString *error = nullptr);

// Splits a text into lines: CR, LF and CR LF each end a line, a last line without an end
// still counts, and an empty text gives no lines.
QStringList SplitLines(const QString &text);
