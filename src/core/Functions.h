#pragma once
// Small helpers every subsystem uses: numbers written with "." or ",", the program's
// rounding, token cutting, comparison of reals with a relative tolerance, the program's
// version strings.
#include <QChar>
#include <QString>

// Turns every "," into "." when the current decimal separator is ".", and every "." into
// "," when it is ","; any other separator leaves the text as it is.
QString FixDecimalSeparator(const QString &text);
// Blanks around, an optional sign, digits with at most one (current) decimal separator,
// an optional exponent. StrToFloatLocal raises EConvertError on anything else;
// TryStrToFloatLocal returns false and leaves `value` alone.
double StrToFloatLocal(const QString &text);
bool TryStrToFloatLocal(const QString &text, double &value);

// Truncates toward zero, then moves one away from zero when the dropped fraction is at
// least 0.49.
int RoundInt(double value);

// The text before the first delimiter (all of it when there is none); with `remove` the
// token and its delimiter are cut from the front of `text`.
QString ExtractToken(QString &text, QChar delimiter, bool remove);

// a - b > tolerance * max(|a|, |b|), and b - a > ... respectively.
bool IsGreater(double a, double b, double tolerance);
bool IsLess(double a, double b, double tolerance);

// A string of a program file's version information ("FileDescription", "FileVersion",
// "ProductName", "ProductVersion", "InternalName", "OriginalFilename", "LegalCopyright"). Program files here
// carry no version block, so the program's own file answers from the build's project
// version and description; any other file, and any other key, give empty text.
QString GetVersionInfoString(const QString &fileName, const QString &key);

// Whether the program runs under a Windows compatibility layer: never on this build.
bool IsWine();

// The text without the blanks and control characters (every code up to blank, NUL
// included) at both ends: how device replies are trimmed.
QString TrimBlanks(const QString &text);
