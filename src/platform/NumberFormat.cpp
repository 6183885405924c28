/*
 * Formats doubles. FormatFloat picks a ';'-separated section by the value's sign. formatSection
 * then has analyse count that section's placeholders, has toDecimal give 15 significant digits and
 * has roundDigits cut them at the last shown place. It then walks the section again, writing
 * digits, separators, the exponent and quoted text. FloatToStrGeneral writes the plain 15-digit
 * form. The decimal separator is one process-wide atomic, filled from the system locale on first
 * read.
 */
#include "platform/NumberFormat.h"

#include <QLocale>
#include <QStringList>
#include <atomic>
#include <cmath>
#include <cstdio>

namespace
{

constexpr int kPrecision = 15; // significant digits a double holds reliably

// A non-negative finite value as decimal digits: value = 0.digits * 10^pointPos, with
// digits holding the 15 significant ones (no leading zero; "0" for zero).
struct Decimal {
    QString digits;
    int pointPos = 1;
};

// Precision 14 prints one digit before the point and 14 after. Removing the point therefore leaves
// 15 digits, and pointPos is the exponent plus one: 123.456 gives 123456000000000 and 3.
Decimal toDecimal(double value)
{
    Decimal d;
    if (value == 0) {
        d.digits = QStringLiteral("0");
        d.pointPos = 1;
        return d;
    }
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", kPrecision - 1, value);
    const QString text = QString::fromLatin1(buffer); // d.ddddddddddddddde[+-]xx
    const qsizetype e = text.indexOf(u'e');
    d.digits = text.left(e).remove(u'.');
    d.pointPos = text.mid(e + 1).toInt() + 1;
    return d;
}

// Keeps `count` leading digits, rounding half away from zero on the decimal digits.
void roundDigits(Decimal &d, int count)
{
    // The value lies wholly below the last shown place: 0.0004 at two decimals has pointPos -3, so
    // count is -1, and it becomes zero.
    if (count < 0) {
        d.digits = QStringLiteral("0");
        d.pointPos = 1;
        return;
    }
    if (count >= d.digits.size())
        return;
    // Only the first dropped digit decides, and the carry runs left through nines. Example: 0.006
    // at two decimals has pointPos -2 and count 0. It truncates to nothing, the carry passes the
    // left end, and the result is digits 1 with pointPos -1, that is 0.01.
    const bool up = d.digits[count] >= u'5';
    d.digits.truncate(count);
    if (up) {
        int i = count - 1;
        for (; i >= 0; --i) {
            if (d.digits[i] == u'9') {
                d.digits[i] = u'0';
            } else {
                d.digits[i] = QChar(d.digits[i].unicode() + 1);
                break;
            }
        }
        if (i < 0) {
            d.digits.prepend(u'1');
            ++d.pointPos;
        }
    }
    if (d.digits.isEmpty()) {
        d.digits = QStringLiteral("0");
        d.pointPos = 1;
    }
}

bool allZero(const QString &digits)
{
    for (QChar c : digits) {
        if (c != u'0')
            return false;
    }
    return true;
}

// Quote characters stay in the sections, since analyse and formatSection skip quoted text
// themselves; the returned list always has at least one entry, possibly empty.
QStringList splitSections(const QString &pattern)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections.append(current);
            current.clear();
            continue;
        }
        current.append(c);
    }
    sections.append(current);
    return sections;
}

// minInt counts the integer places from the first '0' to the point, and minDec is the place of the
// last '0' after it. So '##0.0#' gives intPlaceholders 3, minInt 1, decPlaceholders 2, minDec 1.
// Counting stops at an E followed by a sign.
struct Layout {
    int intPlaceholders = 0;
    int minInt = 0;
    int decPlaceholders = 0;
    int minDec = 0;
    bool thousands = false;
    bool scientific = false;
};

bool isExponent(const QString &s, qsizetype i)
{
    return (s[i] == u'E' || s[i] == u'e') && i + 1 < s.size() && (s[i + 1] == u'+' || s[i + 1] == u'-');
}

Layout analyse(const QString &section)
{
    Layout layout;
    bool point = false;
    int firstZero = -1;
    QChar quote;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (isExponent(section, i)) {
            layout.scientific = true;
            break;
        } else if (c == u'0' || c == u'#') {
            if (point) {
                ++layout.decPlaceholders;
                if (c == u'0')
                    layout.minDec = layout.decPlaceholders;
            } else {
                if (c == u'0' && firstZero < 0)
                    firstZero = layout.intPlaceholders;
                ++layout.intPlaceholders;
            }
        } else if (c == u'.') {
            point = true;
        } else if (c == u',' && !point) {
            layout.thousands = true;
        }
    }
    layout.minInt = firstZero < 0 ? 0 : layout.intPlaceholders - firstZero;
    return layout;
}

// The system's group separator is used only beside the system's decimal separator and only when
// the two differ; otherwise a comma decimal gets a space and any other decimal gets a comma.
QChar groupSeparatorFor(QChar decimalSeparator)
{
    const QLocale locale = QLocale::system();
    const QString group = locale.groupSeparator();
    if (decimalSeparator == SystemDecimalSeparator() && !group.isEmpty() && group[0] != decimalSeparator)
        return group[0];
    return decimalSeparator == u',' ? QChar(u' ') : QChar(u',');
}

QString formatSection(const QString &section, double value, QChar decimalSeparator, bool *zeroResult)
{
    const Layout layout = analyse(section);
    Decimal d = toDecimal(value);
    QString intDigits;
    QString fracDigits;
    int exponent = 0;
    // The significant digits are the integer plus fraction places, at most 15. Example: 12345 with
    // '0.00E+00' rounds to 123 with pointPos 5, so the exponent is 4, the integer 1 and the
    // fraction 23, written 1.23E+04.
    if (layout.scientific) {
        const int intCount = std::max(layout.intPlaceholders, 1);
        roundDigits(d, std::min(intCount + layout.decPlaceholders, kPrecision));
        if (!allZero(d.digits))
            exponent = d.pointPos - intCount;
        QString all = d.digits.leftJustified(intCount + layout.decPlaceholders, u'0');
        intDigits = all.left(intCount);
        fracDigits = all.mid(intCount);
    } else {
        // Example: 0.05 with '0.0' has pointPos -1, so count 0 rounds up to 1 with pointPos 0. A
        // zero goes in front, giving integer 0 and fraction 1. The integer 0 is then stripped and
        // minInt puts it back, giving 0.1.
        roundDigits(d, d.pointPos + layout.decPlaceholders);
        QString all = d.digits;
        int pointPos = d.pointPos;
        if (pointPos <= 0) {
            all.prepend(QString(-pointPos + 1, u'0'));
            pointPos = 1;
        }
        all = all.leftJustified(pointPos + layout.decPlaceholders, u'0');
        intDigits = all.left(pointPos);
        fracDigits = all.mid(pointPos);
        while (intDigits.startsWith(u'0'))
            intDigits.remove(0, 1);
        if (intDigits.size() < layout.minInt)
            intDigits = intDigits.rightJustified(layout.minInt, u'0');
    }
    *zeroResult = allZero(intDigits) && allZero(fracDigits);
    // Fraction zeros past minDec are dropped: 2.5 with '0.0##' has fraction 500 and prints 2.5.
    while (fracDigits.size() > layout.minDec && fracDigits.endsWith(u'0'))
        fracDigits.chop(1);

    const QChar group = groupSeparatorFor(decimalSeparator);
    QString out;
    int intSeen = 0;
    int fracSeen = 0;
    bool point = false;
    // Integer digits beyond the placeholders all go out at the first placeholder: 12345 with '0.0'
    // writes 1234 there and 5 at the placeholder itself.
    const int excess = std::max<int>(0, int(intDigits.size()) - layout.intPlaceholders);
    // A group separator follows positions 4, 7, 10 and so on from the right, so '#,##0' writes
    // 1234567 as 1,234,567.
    auto emitIntDigit = [&](int positionFromRight) {
        out.append(intDigits[intDigits.size() - positionFromRight]);
        if (layout.thousands && !layout.scientific && positionFromRight > 1 &&
            (positionFromRight - 1) % 3 == 0)
            out.append(group);
    };
    QChar quote;
    for (qsizetype i = 0; i < section.size(); ++i) {
        const QChar c = section[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out.append(c);
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if ((c == u'0' || c == u'#') && !point) {
            if (intSeen == 0) {
                for (int p = int(intDigits.size()); p > int(intDigits.size()) - excess; --p)
                    emitIntDigit(p);
            }
            const int position = layout.intPlaceholders - intSeen; // from the right, 1-based
            if (position <= intDigits.size())
                emitIntDigit(position);
            ++intSeen;
        } else if (c == u'.' && !point) {
            point = true;
            // The separator is written only if a fraction digit is left, so '0.##' writes 2 as 2.
            if (!fracDigits.isEmpty())
                out.append(decimalSeparator);
        } else if ((c == u'0' || c == u'#') && point) {
            if (fracSeen < fracDigits.size())
                out.append(fracDigits[fracSeen]);
            ++fracSeen;
        } else if (c == u',' || c == u'.') {
            // thousands marks and any further point are layout, not text
        } else if (isExponent(section, i) && layout.scientific) {
            // A '-' is written for a negative exponent, and a '+' only when the pattern has one.
            // The digits are padded to the count of '0' placeholders after the sign, at most 4.
            out.append(c);
            const bool negative = exponent < 0;
            if (negative)
                out.append(u'-');
            else if (section[i + 1] == u'+')
                out.append(u'+');
            ++i;
            int expDigits = 0;
            while (i + 1 < section.size() && (section[i + 1] == u'0' || section[i + 1] == u'#')) {
                if (section[i + 1] == u'0')
                    ++expDigits;
                ++i;
            }
            out.append(QString::number(std::abs(exponent)).rightJustified(std::min(expDigits, 4), u'0'));
        } else {
            out.append(c);
        }
    }
    return out;
}

std::atomic<char16_t> g_decimalSeparator{0};

} // namespace

// An exact zero takes the third section and a negative value the second, formatted as its absolute
// value with any sign left to that section's own text. An empty section there falls back to the
// first. The first section gets a '-' only when a nonzero digit shows, so -0.004 with '0.00' gives
// 0.00.
QString FormatFloat(const QString &pattern, double value, QChar decimalSeparator)
{
    if (pattern.isEmpty())
        return FloatToStrGeneral(value, decimalSeparator);
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    const QStringList sections = splitSections(pattern);
    bool zero = false;
    if (value == 0 && sections.size() > 2 && !sections[2].isEmpty())
        return formatSection(sections[2], 0, decimalSeparator, &zero);
    if (value < 0 && sections.size() > 1 && !sections[1].isEmpty())
        return formatSection(sections[1], -value, decimalSeparator, &zero);
    const QString text = formatSection(sections[0], std::fabs(value), decimalSeparator, &zero);
    // A negative value that shows as zero gets no sign.
    return value < 0 && !zero ? u'-' + text : text;
}

// Values from 1E15 up and below 1E-4 switch to exponent form. For example, 0.000012 gives 1.2E-5,
// 0.00012 stays 0.00012, and 1500 (digits 15, pointPos 4) is padded to 1500.
QString FloatToStrGeneral(double value, QChar decimalSeparator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");
    const Decimal d = toDecimal(std::fabs(value));
    QString digits = d.digits;
    while (digits.size() > 1 && digits.endsWith(u'0'))
        digits.chop(1);
    QString out = value < 0 ? QStringLiteral("-") : QString();
    if (d.pointPos > kPrecision || d.pointPos < -3) {
        out += digits.left(1);
        if (digits.size() > 1)
            out += decimalSeparator + digits.mid(1);
        out += u'E' + QString::number(d.pointPos - 1);
    } else if (d.pointPos <= 0) {
        out += u'0' + QString(decimalSeparator) + QString(-d.pointPos, u'0') + digits;
    } else {
        out += digits.left(d.pointPos).leftJustified(d.pointPos, u'0');
        if (digits.size() > d.pointPos)
            out += decimalSeparator + digits.mid(d.pointPos);
    }
    return out;
}

QChar SystemDecimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    return point.isEmpty() ? QChar(u'.') : point[0];
}

// A compare-exchange stores the system separator on the first read. If another thread stored a
// value first, that value is returned instead, so concurrent first readers agree.
QChar DecimalSeparator()
{
    char16_t current = g_decimalSeparator.load();
    if (current == 0) {
        current = SystemDecimalSeparator().unicode();
        char16_t expected = 0;
        if (!g_decimalSeparator.compare_exchange_strong(expected, current))
            current = expected;
    }
    return QChar(current);
}

void SetDecimalSeparator(QChar separator)
{
    g_decimalSeparator.store(separator.unicode());
}
