/*
 * Draws each tool-button image on a transparent, antialiased 24-by-24 pixmap. Each known key
 * paints its own picture from the shared wave helper and round-capped pens. Any other key returns
 * before the pixmap becomes an icon.
 */
#include "measure/PresentationIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace
{

const QColor kGrey(0x55, 0x5F, 0x6B);
const QColor kRed(0xC8, 0x2B, 0x2B);
const QColor kBlue(0x1F, 0x5F, 0xB0);
const QColor kGreen(0x2E, 0x9E, 0x3A);

QPen pen(const QColor &c, qreal w)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// A wave from (2, 16) to (16, 8), moved down by dy pixels; the clear icon passes dy -3 and 3 so
// that two waves stack six pixels apart.
void curve(QPainter &p, const QColor &color, qreal dy)
{
    QPainterPath path;
    path.moveTo(2, 16 + dy);
    path.cubicTo(7, 4 + dy, 11, 20 + dy, 16, 8 + dy);
    p.setPen(pen(color, 1.8));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
}

} // namespace

QIcon PresentationIcon(const QString &key)
{
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // dropLine: one blue wave with a short thick red bar under its right end.
    if (key == QLatin1String("dropLine")) {
        curve(p, kBlue, 0);
        p.setPen(pen(kRed, 2.6));
        p.drawLine(QPointF(14, 19), QPointF(22, 19));
    } else if (key == QLatin1String("clearLines")) {
        curve(p, kBlue, -3);
        curve(p, kGreen, 3);
        p.setPen(pen(kRed, 2.4));
        p.drawLine(QPointF(15, 15), QPointF(22, 22));
        p.drawLine(QPointF(22, 15), QPointF(15, 22));
    } else if (key == QLatin1String("transfer")) {
        // transfer: a light sheet with three ruled lines, and a green arrow pointing into it from
        // the left.
        p.setPen(pen(kGrey, 1.2));
        p.setBrush(QColor(0xFA, 0xFA, 0xF5));
        p.drawRect(QRectF(10.5, 6.5, 11, 13));
        p.setPen(pen(kGrey, 1));
        for (qreal y : {10.5, 13.5, 16.5})
            p.drawLine(QPointF(11, y), QPointF(21, y));
        p.setPen(pen(kGreen, 2.4));
        p.drawLine(QPointF(2, 13), QPointF(9, 13));
        p.drawLine(QPointF(6, 9.5), QPointF(9, 13));
        p.drawLine(QPointF(6, 16.5), QPointF(9, 13));
    } else {
        // An unknown key returns a null QIcon, which callers can detect with isNull().
        return {};
    }
    return QIcon(pixmap);
}
