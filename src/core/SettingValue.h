#pragma once
// Integer settings as the device code reads them: the setting's text as an integer
// (decimal, or hexadecimal with "$" or "0x"), the default when the store is absent, the
// setting is missing or its text is not an integer.
#include <QString>

class tSettings;

int IntSetting(const tSettings *config, const QString &name, int defaultValue);
// The same parse for any text.
int StrToIntDefault(const QString &text, int defaultValue);
