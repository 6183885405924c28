/*
 * Pairs r and B values into points through a two-bit arrival mask, and writes the curves as
 * tab-separated rows of side-by-side column groups.
 */
#include "measure/FieldMap.h"

#include "platform/NumberFormat.h"
#include "platform/plot/XYDataSeries.h"

#include <QPointF>
#include <algorithm>

std::optional<QPointF> FieldMapPoint::SetR(double r)
{
    m_r = r;
    // Bit 0 marks a fresh r. A second r before any B only replaces the stored value.
    m_arrived |= 1;
    return tryPoint();
}

std::optional<QPointF> FieldMapPoint::SetB(double b)
{
    m_b = b;
    m_arrived |= 2;
    return tryPoint();
}

std::optional<QPointF> FieldMapPoint::tryPoint()
{
    if (m_arrived != 3)
        return std::nullopt;
    // The mask clears once a point is made, so the next point needs both a new r and a new B.
    m_arrived = 0;
    return QPointF(m_r, m_b);
}

QStringList FieldMapExportLines(const QList<const XYDataSeries *> &curves)
{
    // No curves give no lines at all, not even a header.
    if (curves.isEmpty())
        return {};
    const QChar separator = DecimalSeparator();
    // rows ends as the longest curve's point count; shorter curves are padded with empty fields.
    int rows = 0;
    QStringList header;
    for (int i = 0; i < curves.size(); ++i) {
        const QString n = QString::number(i);
        header.append(QStringLiteral("Z") + n + QStringLiteral(", мм\tr") + n + QStringLiteral(", мм\tB") +
                      n + QStringLiteral(", мТл"));
        rows = std::max(rows, curves[i]->Count());
    }
    QStringList lines{header.join(QLatin1Char('\t'))};
    for (int j = 0; j < rows; ++j) {
        QStringList groups;
        for (const XYDataSeries *curve : curves) {
            // The height is the caption from its third character on; r is written with one decimal
            // and B with two.
            if (j < curve->Count())
                groups.append(curve->Caption().mid(2) + QLatin1Char('\t') +
                              FormatFloat(QStringLiteral("0.0"), curve->X(j), separator) + QLatin1Char('\t') +
                              FormatFloat(QStringLiteral("0.00"), curve->Y(j), separator));
            else
                groups.append(QStringLiteral("\t\t"));
        }
        lines.append(groups.join(QLatin1Char('\t')));
    }
    return lines;
}
