/*
 * Splits each stored line at its first '=' into name and value, finds the first line whose name
 * equals a key without regard to case, and turns looked-up values into integers or flags. Every
 * lookup scans from the first line, so among duplicate names the earliest wins.
 */
#include "catalogue/NameValueList.h"

QString tNameValueList::NameOf(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    // For "a=b=c" the name is "a" and the value "b=c"; a line without '=' gives an empty name and
    // an empty value.
    return eq < 0 ? QString() : line.left(eq);
}

QString tNameValueList::ValueOf(const QString &line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QString() : line.mid(eq + 1);
}

QString tNameValueList::Name(int index) const
{
    return NameOf(m_lines.at(index));
}

QString tNameValueList::ValueAt(int index) const
{
    return ValueOf(m_lines.at(index));
}

int tNameValueList::IndexOfName(const QString &name) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        const QString &line = m_lines[i];
        const qsizetype eq = line.indexOf(u'=');
        // A line without "=" has an empty name.
        const QStringView lineName = eq < 0 ? QStringView() : QStringView(line).left(eq);
        if (lineName.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString tNameValueList::Value(const QString &name) const
{
    const int index = IndexOfName(name);
    return index < 0 ? QString() : ValueAt(index);
}

int tNameValueList::IntValue(const QString &name, int defaultValue) const
{
    int value = defaultValue;
    // A missing name yields an empty value, which fails to parse, so the default is returned then
    // too.
    if (!ParseDecimalInt(Value(name), &value))
        return defaultValue;
    return value;
}

bool tNameValueList::IsTrue(const QString &name) const
{
    return Value(name).toUpper() == QLatin1String("TRUE");
}

bool ParseDecimalInt(const QString &text, int *value)
{
    bool ok = false;
    // toInt fails on overflow or stray characters, and *value is then left as it was.
    const int result = text.trimmed().toInt(&ok, 10);
    if (ok)
        *value = result;
    return ok;
}
