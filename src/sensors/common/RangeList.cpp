/*
 * Collects the sensor's measuring ranges from successive "MINMAX" replies and reads its
 * active-range reply.
 */
#include "sensors/common/RangeList.h"

#include "core/Functions.h"
#include "platform/TextCodec.h"

void RangeList::Reset()
{
    m_items.clear();
    m_ended = false;
}

std::optional<QString> RangeList::NextQuery() const
{
    if (Ended())
        return std::nullopt;
    // The index asked next is the count of ranges listed so far, so after two ranges the query is
    // "MINMAX=2".
    return m_query + QString::number(m_items.size());
}

void RangeList::TakeReply(const QString &reply)
{
    if (Ended())
        return;
    const std::optional<QString> item = ItemOf(reply);
    if (item)
        m_items.append(*item);
    else
        m_ended = true;
}

void RangeList::TakeRefusal()
{
    m_ended = true;
}

std::optional<QString> RangeList::ItemOf(const QString &reply)
{
    const QString text = TrimBlanks(reply);
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    if (comma < 0)
        return std::nullopt;
    const QString min = text.left(comma).trimmed(), max = text.mid(comma + 1).trimmed();
    double value = 0;
    // Both numbers are only checked for being parseable. The list shows them as the sensor sent
    // them, trimmed.
    if (!TryStrToFloatLocal(FixDecimalSeparator(min), value) ||
        !TryStrToFloatLocal(FixDecimalSeparator(max), value))
        return std::nullopt;
    return min + QStringLiteral("..") + max;
}

std::optional<int> RangeList::ActiveIndexOf(const QString &reply)
{
    // The reply must be exactly one byte in cp1251.
    const QByteArray bytes = ToCp1251(reply);
    if (bytes.size() != 1)
        return std::nullopt;
    // The byte is read as signed, so values above 127 come out negative.
    return int(static_cast<signed char>(bytes[0]));
}
