/*
 * Paints each tree icon by hand onto a fresh pixmap from canvas() and wraps it in a QIcon, so
 * every call draws the icon anew and no image files are needed.
 */
#include "catalogue/TreeIcons.h"

#include <QPainter>
#include <QPixmap>

namespace
{

QPixmap canvas()
{
    // The fill matters because a new QPixmap's pixels are undefined, and the icon's unpainted
    // corners must show through.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

} // namespace

QIcon GroupIcon()
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x80, 0x60, 0x00));
    painter.setBrush(QColor(0xF0, 0xC8, 0x40));
    painter.drawPolygon(QPolygon({{1, 3}, {6, 3}, {7, 5}, {14, 5}, {14, 13}, {1, 13}}));
    painter.setBrush(QColor(0xFF, 0xE0, 0x70));
    // The lighter rectangle covers the lower part of the outline from y 6 down, leaving only the
    // tab and top edge in the darker yellow.
    painter.drawRect(1, 6, 13, 7);
    return QIcon(pixmap);
}

QIcon WorkIcon()
{
    QPixmap pixmap = canvas();
    QPainter painter(&pixmap);
    painter.setPen(QColor(0x60, 0x60, 0x60));
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygon({{2, 1}, {9, 1}, {12, 4}, {12, 14}, {2, 14}}));
    painter.setPen(QColor(0x90, 0x90, 0xA0));
    for (int y = 5; y <= 11; y += 2)
        painter.drawLine(4, y, 9, y);
    // The pen, drawn across the sheet's lower right corner.
    painter.setPen(QPen(QColor(0x20, 0x40, 0xC0), 2));
    painter.drawLine(8, 13, 14, 7);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 1));
    painter.drawPoint(7, 14);
    return QIcon(pixmap);
}
