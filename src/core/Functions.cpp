/*
 * Parses numbers typed with either "." or "," by mapping both to the current decimal separator,
 * checking a strict grammar and converting the result in C form. StrToFloatLocal throws on
 * failure, while TryStrToFloatLocal reports it. The other helpers stand alone: rounding with a
 * 0.49 threshold, cutting tokens off the front of a string, comparing reals against a tolerance
 * scaled by the larger magnitude, answering version keys only for the running program's own file,
 * and trimming blanks and control characters.
 */
#include "core/Functions.h"

#include "core/Exceptions.h"
#include "platform/NumberFormat.h"
#include "platform/ProgramPath.h"

#include <QFileInfo>
#include <cmath>

namespace
{

// Checks the grammar the conversion accepts and gives the number text in C form. Only
// blanks may surround the number: tabs, line ends and other white space make it no number.
bool canonicalNumber(const QString &text, QChar separator, QString *canonical)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only U+0020 is stripped here, unlike TrimBlanks, so " 1.5\t" fails the later end check.
    while (begin < end && text[begin] == u' ')
        ++begin;
    while (end > begin && text[end - 1] == u' ')
        --end;
    const QString t = text.mid(begin, end - begin);
    qsizetype i = 0;
    QString out;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        out += t[i++];
    int digits = 0;
    bool point = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            out += c;
            ++digits;
        } else if (c == separator && !point) {
            out += u'.';
            point = true;
        } else {
            break;
        }
    }
    // Digits on either side of the point count, so ".5" passes, while "-" or "," alone is
    // rejected.
    if (digits == 0)
        return false;
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        out += u'e';
        ++i;
        if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
            out += t[i++];
        int expDigits = 0;
        for (; i < t.size() && t[i] >= u'0' && t[i] <= u'9'; ++i, ++expDigits)
            out += t[i];
        // An exponent mark needs at least one digit, so "1e" and "1e+" are rejected.
        if (expDigits == 0)
            return false;
    }
    if (i != t.size())
        return false;
    *canonical = out;
    return true;
}

bool convert(const QString &text, double *value)
{
    QString canonical;
    if (!canonicalNumber(FixDecimalSeparator(text), DecimalSeparator(), &canonical))
        return false;
    // The text is a number by now, so the conversion fails only out of range: a value too
    // small for a double is 0, one too large is no number.
    const double result = canonical.toDouble();
    if (!std::isfinite(result))
        return false;
    *value = result;
    return true;
}

} // namespace

QString FixDecimalSeparator(const QString &text)
{
    QString copy = text;
    const QChar separator = DecimalSeparator();
    if (separator == u'.')
        copy.replace(u',', u'.');
    else if (separator == u',')
        copy.replace(u'.', u',');
    return copy;
}

double StrToFloatLocal(const QString &text)
{
    double value = 0;
    if (!convert(text, &value))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return value;
}

bool TryStrToFloatLocal(const QString &text, double &value)
{
    // A local result keeps the caller's value untouched when the conversion fails.
    double result = 0;
    if (!convert(text, &result))
        return false;
    value = result;
    return true;
}

int RoundInt(double value)
{
    const double t = std::trunc(value);
    const double d = std::fabs(value - t);
    // The threshold is 0.49, not 0.5. So 0.49 gives 1 and 2.4 gives 2, while -1.6 has t = -1 and d
    // = 0.6 and gives -2.
    if (d >= 0.49)
        return int(t) + (value > 0 ? 1 : -1);
    return int(t);
}

QString ExtractToken(QString &text, QChar delimiter, bool remove)
{
    const qsizetype at = text.indexOf(delimiter);
    const QString token = at < 0 ? text : text.left(at);
    if (remove)
        text.remove(0, token.size() + 1);
    return token;
}

bool IsGreater(double a, double b, double tolerance)
{
    // The tolerance scales with the larger magnitude: IsGreater(1.1, 1.0, 0.05) compares 0.1 with
    // 0.055 and is true. With both values 0, neither function is ever true.
    return a - b > tolerance * std::max(std::fabs(a), std::fabs(b));
}

bool IsLess(double a, double b, double tolerance)
{
    return b - a > tolerance * std::max(std::fabs(a), std::fabs(b));
}

QString GetVersionInfoString(const QString &fileName, const QString &key)
{
    const QFileInfo file(fileName);
    // The existence check comes first because the canonical path of a missing file is empty.
    // Comparing canonical paths lets a relative path or a symlink to the program match.
    if (!file.exists() || file.canonicalFilePath() != QFileInfo(ProgramFileName()).canonicalFilePath())
        return {};
    if (key == QLatin1String("FileDescription"))
        return QStringLiteral(VELTRIN_DESCRIPTION);
    if (key == QLatin1String("FileVersion") || key == QLatin1String("ProductVersion"))
        return QStringLiteral(VELTRIN_VERSION);
    if (key == QLatin1String("ProductName") || key == QLatin1String("InternalName"))
        return QStringLiteral(VELTRIN_PRODUCT_NAME);
    if (key == QLatin1String("OriginalFilename"))
        return file.fileName();
    if (key == QLatin1String("LegalCopyright"))
        return QStringLiteral("GNU General Public License, version 3 or later");
    return {};
}

bool IsWine()
{
    return false;
}

QString TrimBlanks(const QString &text)
{
    qsizetype begin = 0, end = text.size();
    // Every code unit up to U+0020 counts as blank, including tab, CR, LF and NUL.
    while (begin < end && text[begin].unicode() <= ' ')
        ++begin;
    while (end > begin && text[end - 1].unicode() <= ' ')
        --end;
    return text.mid(begin, end - begin);
}
