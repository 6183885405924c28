/*
 * Parses integer setting text: after trimming, a "$", "0x" or "0X" prefix selects hexadecimal and
 * anything else decimal, and any failure or value outside int gives the default.
 */
#include "core/SettingValue.h"

#include "core/Settings.h"

#include <climits>

int StrToIntDefault(const QString &text, int defaultValue)
{
    const QString trimmed = text.trimmed();
    bool ok = false;
    qlonglong value = 0;
    if (trimmed.startsWith(QLatin1Char('$')))
        value = trimmed.mid(1).toLongLong(&ok, 16);
    else if (trimmed.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        value = trimmed.mid(2).toLongLong(&ok, 16);
    else
        value = trimmed.toLongLong(&ok, 10);
    // Parsing into 64 bits first lets text such as 3000000000 give the default instead of
    // wrapping.
    if (!ok || value < INT_MIN || value > INT_MAX)
        return defaultValue;
    return int(value);
}

int IntSetting(const tSettings *config, const QString &name, int defaultValue)
{
    // A missing setting reads as empty text, which fails to parse and so also gives the default.
    if (!config)
        return defaultValue;
    return StrToIntDefault(config->GetSettingByName(name), defaultValue);
}
