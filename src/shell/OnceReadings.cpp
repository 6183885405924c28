/*
 * Turns one single-shot device frame into readings keyed by sensor index. OnceReadings has
 * FrameSplitter check the frame and cut it into per-port blocks keyed by index. DecodeOnceData
 * then parses each block's packed decimal digits, and only the last number of each block is kept.
 * Frame and symbol problems go to the caller's log rather than stopping the parse.
 */
#include "shell/OnceReadings.h"

#include "core/FrameSplitter.h"

#include <cmath>

namespace
{
// Pads the hex value to `digits`, so a whole byte shows two digits and a nibble shows one.
QString unknown(int symbol, int digits)
{
    return QStringLiteral("Data parser error: Unknown data symbol (0x%1).")
        .arg(QString::number(symbol, 16).toUpper().rightJustified(digits, QLatin1Char('0')));
}
} // namespace

std::vector<double> DecodeOnceData(const QByteArray &data, QStringList &log)
{
    std::vector<double> numbers;
    // The number being built carries over byte boundaries, so a number's digits may span several
    // bytes.
    double integer = 0, fraction = 0, sign = 1;
    int fractionDigits = 0;
    bool inFraction = false;
    auto reset = [&] {
        integer = fraction = 0;
        sign = 1;
        fractionDigits = 0;
        inFraction = false;
    };
    for (const char c : data) {
        const uchar byte = uchar(c);
        // Bytes 0xF0 and above are read whole, not as two nibbles. At 0xF7 the decoding stops, and
        // a number not yet closed by 0xC is lost.
        if (byte >= 0xF0) {
            if (byte == 0xF7)
                break;
            if (byte != 0xF4 && byte != 0xF6)
                log.append(unknown(byte, 2));
            continue;
        }
        for (int half = 0; half < 2; ++half) {
            // The high nibble comes first. For example, 0x12 0x3B 0x5C gives the digits 1, 2, 3,
            // then the fraction mark, 5, then the end, which is 123.5.
            const int symbol = half == 0 ? byte >> 4 : byte & 0x0F;
            if (symbol <= 9) {
                if (inFraction) {
                    fraction = fraction * 10 + symbol;
                    ++fractionDigits;
                } else {
                    integer = integer * 10 + symbol;
                }
            } else if (symbol == 0xA) {
                sign = -1;
            } else if (symbol == 0xB) {
                inFraction = true;
            } else if (symbol == 0xE) {
                sign = 1;
            } else if (symbol == 0xC) {
                // Dividing by 10^digits keeps leading zeros, so fraction digits 0 and 5 give 5/100
                // = 0.05.
                numbers.push_back((integer + fraction / std::pow(10.0, fractionDigits)) * sign);
                reset();
                // The low nibble after an end in the high nibble is never read.
                if (half == 0)
                    break; // an end in the high half ends the byte
            } else {
                log.append(unknown(symbol, 1));
            }
        }
    }
    return numbers;
}

std::map<int, double> OnceReadings(const QByteArray &frame, int firstIndex, QStringList &log)
{
    std::map<int, double> readings;
    FrameSplitter splitter;
    const auto *bytes = reinterpret_cast<const uint8_t *>(frame.constData());
    if (splitter.AddFrame(frame, firstIndex) == FrameSplitter::FrameStatus::Malformed) {
        log += FrameSplitter::MalformedFrameLog(bytes, int(frame.size()));
        return readings;
    }
    // A block with no complete number leaves its index out of the map instead of giving 0.
    for (const auto &[index, data] : splitter.Blocks()) {
        const std::vector<double> numbers = DecodeOnceData(data, log);
        if (!numbers.empty())
            readings[index] = numbers.back();
    }
    return readings;
}
