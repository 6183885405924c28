/*
 * Builds the wire data that the oscilloscope window tests expect. DecimalBlock packs sweeps into
 * packed-decimal blocks, CodeSweep makes sweeps whose first sample marks which sweep they are, and
 * FrameworkInit lists the commands sent at Init, in the order they are sent.
 */
#include "sensors/scopes/ScopeWindowFixture.h"

QByteArray DecimalBlock(int channel, const std::vector<double> &values)
{
    // The block opens with a single byte that ORs the channel into 0xD0. Each value is then
    // truncated to a whole number by qint64 and written as one nibble per symbol: a digit, 0xA for
    // a minus sign, and 0xC to end the value. A leading 0 nibble is added when the count is odd.
    // For example, 12 gives symbols 1, 2, C, padded to 0, 1, 2, C, which becomes the bytes 0x01
    // 0x2C.
    QByteArray bytes(1, char(0xD0 | channel));
    for (double value : values) {
        QByteArray digits = QByteArray::number(qint64(value));
        QByteArray symbols;
        for (char c : digits)
            symbols.append(c == '-' ? char(0xA) : char(c - '0'));
        symbols.append(char(0xC));
        if (symbols.size() % 2)
            symbols.prepend(char(0));
        for (qsizetype i = 0; i < symbols.size(); i += 2)
            bytes.append(char(symbols[i] << 4 | symbols[i + 1]));
    }
    return bytes;
}

std::vector<double> CodeSweep(int k, int channel, int n)
{
    std::vector<double> s(static_cast<size_t>(n));
    // Samples after the first rise by one per sample, starting from 1000 + 100 * channel. For
    // example, sample 2 of channel 1 is 1102.
    for (int j = 0; j < n; ++j)
        s[size_t(j)] = 1000 + 100 * channel + j;
    s[0] = k;
    return s;
}

std::vector<SentCommand> FrameworkInit(int period)
{
    // Each of the seven queries is paired with 39 and the closing FREQ command with 0, because
    // tests compare whole command lists in order.
    std::vector<SentCommand> sent;
    for (const char *query :
         {"MIN_FREQ=?", "MAX_FREQ=?", "FREQ=?", "MIN_VALUE=?", "MAX_VALUE=?", "CAPTION=?", "UNITS=?"})
        sent.push_back({QString::fromLatin1(query), 39});
    sent.push_back({QStringLiteral("FREQ=") + QString::number(period), 0});
    return sent;
}
