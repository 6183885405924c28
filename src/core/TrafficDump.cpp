/*
 * Formats device traffic for the program log, and writes it only when logging is on.
 */
#include "core/TrafficDump.h"

#include "core/LogFile.h"

#include <QByteArray>

QString HexDump(const uint8_t *bytes, uint32_t count)
{
    static const char digits[] = "0123456789ABCDEF";
    QString dump;
    // Each byte takes five characters: "0x", two digits and a blank, so 0x4E gives "0x4E ".
    dump.reserve(int(count) * 5);
    for (uint32_t i = 0; i < count; ++i) {
        dump += QLatin1String("0x");
        // The high four bits pick the first digit and the low four bits the second.
        dump += QLatin1Char(digits[bytes[i] >> 4]);
        dump += QLatin1Char(digits[bytes[i] & 0x0F]);
        dump += QLatin1Char(' ');
    }
    return dump;
}

void LogIf(bool log, const QString &text)
{
    if (log)
        LogToProgramLog(text);
}

void LogDump(bool log, const char *prefix, const uint8_t *bytes, uint32_t count)
{
    if (!log)
        return;
    LogToProgramLog(QLatin1String(prefix) + QLatin1String("HEX ") + HexDump(bytes, count));
    // The BIN line carries the raw bytes unchanged, control and zero bytes included, between
    // quotes.
    LogToProgramLog(QByteArray(prefix) + "BIN '" + QByteArray(reinterpret_cast<const char *>(bytes), int(count)) +
                    "'");
}
