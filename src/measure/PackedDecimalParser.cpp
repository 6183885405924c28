/*
 * Decodes the packed-decimal byte stream into doubles sorted by channel. Parse walks the bytes.
 * Bytes from 0xF0 are handled whole, channel bytes switch the channel and drop the unfinished
 * number, and every other byte is split into two nibble symbols. Symbol builds the number through
 * Digit and emits it through EndNumber. The number being built and the channel persist from one
 * Parse call to the next, so Reset belongs before a new measurement.
 */
#include "measure/PackedDecimalParser.h"

#include <cmath>
#include <limits>

namespace
{
constexpr uint8_t Filler = 0xF4;
constexpr uint8_t Unplugged = 0xF6;
constexpr uint8_t EndOfBlock = 0xF7;
constexpr uint8_t Minus = 0xA;
constexpr uint8_t Point = 0xB;
constexpr uint8_t End = 0xC;
constexpr uint8_t Plus = 0xE;
// Largest accumulator value that can still take one more digit: part*10+9 stays within int64_t
// only while part is at most this.
constexpr int64_t AccumulatorLimit = (std::numeric_limits<int64_t>::max() - 9) / 10;
// Beyond this many fraction digits a further digit changes no double.
constexpr int MaxFractionDigits = 400;

// Prints the offending value in upper-case hex, zero-padded to `digits`: 2 for a whole control
// byte, 1 for a single nibble symbol.
QString UnknownSymbolText(uint8_t value, int digits)
{
    return QStringLiteral("Data parser error: Unknown data symbol (0x%1).")
        .arg(QString::number(value, 16).toUpper().rightJustified(digits, QLatin1Char('0')));
}
} // namespace

void PackedDecimalParser::Reset()
{
    m_channel = 0;
    ClearNumber();
}

// Clears only the number under construction and keeps the channel, because a channel byte calls
// this right after setting it.
void PackedDecimalParser::ClearNumber()
{
    m_begun = false;
    m_hasDigit = false;
    m_integer = 0;
    m_fraction = 0;
    m_fractionDigits = 0;
    m_negative = false;
    m_point = false;
    m_tooLong = false;
}

void PackedDecimalParser::Parse(const uint8_t *data, std::size_t size, Output &output)
{
    for (std::size_t i = 0; i < size; ++i) {
        const uint8_t byte = data[i];
        // This check must come before the channel mask: bytes 0xF0-0xFF also satisfy (byte & 0xD0)
        // == 0xD0 and would otherwise select channels.
        if (byte >= 0xF0) {
            if (byte == Filler)
                continue;
            if (byte == Unplugged)
                ++output.unplugged;
            else if (byte == EndOfBlock)
                return;
            else
                output.logLines.append(UnknownSymbolText(byte, 2));
            continue;
        }
        // After the 0xF0 check only 0xD0-0xDF pass this mask. The low nibble is the channel, so
        // 0xD3 selects channel 3.
        if ((byte & 0xD0) == 0xD0) {
            m_channel = byte & 0x0F;
            ClearNumber();
            continue;
        }
        const uint8_t high = byte >> 4;
        Symbol(high, output);
        // An end symbol in the high nibble finishes the byte, so 0xC4 ends a number and its 4 is
        // skipped as padding.
        if (high != End)
            Symbol(byte & 0x0F, output);
    }
}

void PackedDecimalParser::Symbol(uint8_t symbol, Output &output)
{
    if (symbol <= 9) {
        Digit(symbol);
        return;
    }
    switch (symbol) {
    case Minus:
        m_negative = true;
        m_begun = true;
        return;
    case Plus:
        m_negative = false;
        m_begun = true;
        return;
    case Point:
        m_point = true;
        m_begun = true;
        return;
    case End:
        EndNumber(output);
        return;
    default:
        output.logLines.append(UnknownSymbolText(symbol, 1));
        return;
    }
}

void PackedDecimalParser::Digit(uint8_t digit)
{
    m_begun = true;
    m_hasDigit = true;
    // Digits after a point go to the fraction accumulator and the others to the integer one. A
    // part past AccumulatorLimit stops growing and marks the whole number for dropping.
    int64_t &part = m_point ? m_fraction : m_integer;
    if (part > AccumulatorLimit)
        m_tooLong = true;
    else
        part = part * 10 + digit;
    // Leading zeros of a fraction leave the accumulator at 0 and never trip the length check, so
    // only this cap bounds the count.
    if (m_point && m_fractionDigits < MaxFractionDigits)
        ++m_fractionDigits;
}

void PackedDecimalParser::EndNumber(Output &output)
{
    // An end with no digit before it, or a number too long to hold, is no reading: it is
    // dropped rather than shown as some value.
    if (!m_hasDigit) {
        output.logLines.append(QStringLiteral("Data parser error: Number without digits, dropped."));
    } else if (m_tooLong) {
        output.logLines.append(QStringLiteral("Data parser error: Number too long, dropped."));
    } else {
        // The fraction is scaled by its digit count. For -12.05 the integer is 12 and the fraction
        // 5 with 2 digits, giving 12 + 5/100, then negated. m_channel is a low nibble, so it
        // always indexes one of the 16 channels.
        const double magnitude = double(m_integer) + double(m_fraction) / std::pow(10.0, m_fractionDigits);
        output.channels[size_t(m_channel)].push_back(m_negative ? -magnitude : magnitude);
    }
    ClearNumber();
}
