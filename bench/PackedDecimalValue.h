#pragma once
// Sensor bytes for the benchmarks, written as a decimal sensor sends them.
#include <QByteArray>
#include <QList>
#include <QString>

#include <cstdint>

// One value with one decimal in packed decimal: digits, point (B), digit, end (C). A leading
// 0 when the symbols are odd in number, so that the end symbol is the low nibble of the last
// byte.
inline void appendPackedValue(QByteArray &out, int tenths)
{
    QList<uint8_t> symbols;
    for (const QChar c : QString::number(tenths / 10))
        symbols.append(uint8_t(c.digitValue()));
    symbols.append(0xB);
    symbols.append(uint8_t(tenths % 10));
    symbols.append(0xC);
    if (symbols.size() % 2)
        symbols.prepend(0);
    for (qsizetype i = 0; i < symbols.size(); i += 2)
        out.append(char(symbols[i] << 4 | symbols[i + 1]));
}
