#include "generator/WaveSettings.h"

#include "core/SettingValue.h"

bool TryWholeNumber(const QString &text, int *value)
{
    // StrToIntDefault gives its default for anything that is not a number: a text is one
    // when two different defaults do not both come back.
    const int first = StrToIntDefault(text, 0);
    if (first == 0 && StrToIntDefault(text, 1) != 0)
        return false;
    *value = first;
    return true;
}
