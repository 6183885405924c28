/*
 * Draws the measurement windows' tool icons with QPainter instead of loading image files. Each key
 * is mapped to a function that draws on a 24 by 24 grid. MeasureIcon scales that grid to pixmaps
 * of 16, 24 and 32 pixels and gathers them into one QIcon. An unknown key gives an empty icon. The
 * drawing functions share the colour constants and the round-capped pen.
 */
#include "measure/MeasureIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>
#include <map>

namespace
{

using Painter = std::function<void(QPainter &)>;

const QColor kBlue(0x1F, 0x5F, 0xB0);
const QColor kGreen(0x2E, 0x9E, 0x3A);
const QColor kRed(0xC8, 0x2B, 0x2B);
const QColor kGrey(0x55, 0x5F, 0x6B);
const QColor kPaper(0xFA, 0xFA, 0xF5);

// Round caps and joins on every stroke; the width is in grid units, so it scales with the pixmap
// like the coordinates do.
QPen pen(const QColor &c, qreal w = 1.6)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void sheet(QPainter &p)
{
    QPainterPath page;
    // The outline cuts its top right corner from (14.5, 2.5) to (19.5, 7.5), which gives the page
    // a folded corner.
    page.moveTo(4.5, 2.5);
    page.lineTo(14.5, 2.5);
    page.lineTo(19.5, 7.5);
    page.lineTo(19.5, 21.5);
    page.lineTo(4.5, 21.5);
    page.closeSubpath();
    p.setPen(pen(kGrey, 1.2));
    p.setBrush(kPaper);
    p.drawPath(page);
}

void period(QPainter &p)
{
    p.setPen(pen(kGrey, 1.4));
    p.setBrush(kPaper);
    // A circle of radius 9.5 around the centre (12, 12), then two hands drawn from the centre.
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    p.setPen(pen(kBlue, 2));
    p.drawLine(QPointF(12, 12), QPointF(12, 6));
    p.drawLine(QPointF(12, 12), QPointF(16.5, 14.5));
}

void exportText(QPainter &p)
{
    sheet(p);
    p.setPen(pen(kGrey, 1.2));
    // Three text lines at y 9, 12 and 15, then a green arrow whose point is at x 21, on the page's
    // edge.
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(7, 9 + i * 3), QPointF(13, 9 + i * 3));
    p.setPen(pen(kGreen, 2.2));
    p.drawLine(QPointF(10, 18), QPointF(21, 18));
    p.drawLine(QPointF(17.5, 14.5), QPointF(21, 18));
    p.drawLine(QPointF(17.5, 21.5), QPointF(21, 18));
}

void table(QPainter &p)
{
    p.setPen(pen(kGrey, 1.2));
    p.setBrush(kPaper);
    p.drawRect(QRectF(2.5, 4.5, 19, 15));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    // A blue header band without outline, 3.5 units tall. The column lines below start at 8.5,
    // just under the band, so they do not cross it.
    p.drawRect(QRectF(3, 5, 18, 3.5));
    p.setPen(pen(kGrey, 1));
    for (qreal y : {12.0, 15.5})
        p.drawLine(QPointF(3, y), QPointF(21, y));
    for (qreal x : {9.0, 15.0})
        p.drawLine(QPointF(x, 8.5), QPointF(x, 19));
}

void picture(QPainter &p)
{
    p.setPen(pen(kGrey, 1.2));
    p.setBrush(QColor(0xD6, 0xE8, 0xFA));
    p.drawRect(QRectF(2.5, 4.5, 19, 15));
    p.setPen(pen(kGreen, 1.4));
    p.setBrush(QColor(0x9B, 0xD0, 0x8F));
    QPainterPath hills;
    hills.moveTo(3, 19);
    hills.lineTo(9, 11);
    hills.lineTo(13, 16);
    hills.lineTo(16, 13);
    hills.lineTo(21, 19);
    hills.closeSubpath();
    p.drawPath(hills);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xF2, 0xB7, 0x1F));
    // A small filled circle in the top right corner, drawn last so it lies over the sky.
    p.drawEllipse(QPointF(17, 8.5), 2, 2);
}

// The X axis with a bar at one or both ends and arrows toward it.
void axis(QPainter &p, bool left, bool right)
{
    p.setPen(pen(kGrey, 1.6));
    // The axis line at y 17, with ticks at x 6, 10, 14 and 18.
    p.drawLine(QPointF(3, 17), QPointF(21, 17));
    for (int x = 6; x <= 18; x += 4)
        p.drawLine(QPointF(x, 17), QPointF(x, 19));
    p.setPen(pen(kRed, 2));
    // The left bar stands at x 3 with an arrow from x 11 pointing at it; the right side mirrors it
    // around x 12.
    if (left) {
        p.drawLine(QPointF(3, 5), QPointF(3, 13));
        p.drawLine(QPointF(3, 9), QPointF(11, 9));
        p.drawLine(QPointF(3, 9), QPointF(6.5, 6));
        p.drawLine(QPointF(3, 9), QPointF(6.5, 12));
    }
    if (right) {
        p.drawLine(QPointF(21, 5), QPointF(21, 13));
        p.drawLine(QPointF(13, 9), QPointF(21, 9));
        p.drawLine(QPointF(21, 9), QPointF(17.5, 6));
        p.drawLine(QPointF(21, 9), QPointF(17.5, 12));
    }
}

void limits(QPainter &p)
{
    p.setPen(pen(kGrey, 1.6));
    p.drawLine(QPointF(3, 17), QPointF(21, 17));
    p.setPen(pen(kBlue, 2));
    // A double-headed arrow from x 4 to x 20, above the same axis line.
    p.drawLine(QPointF(4, 9), QPointF(20, 9));
    p.drawLine(QPointF(4, 9), QPointF(7.5, 6));
    p.drawLine(QPointF(4, 9), QPointF(7.5, 12));
    p.drawLine(QPointF(20, 9), QPointF(16.5, 6));
    p.drawLine(QPointF(20, 9), QPointF(16.5, 12));
}

const std::map<QString, Painter> &painters()
{
    // The static map is built once, on the first call; its keys are the names callers pass to
    // MeasureIcon.
    static const std::map<QString, Painter> map = {
        {QStringLiteral("period"), period},
        {QStringLiteral("export"), exportText},
        {QStringLiteral("table"), table},
        {QStringLiteral("picture"), picture},
        {QStringLiteral("autoMinX"), [](QPainter &p) { axis(p, true, false); }},
        {QStringLiteral("limitsX"), limits},
        {QStringLiteral("autoMaxX"), [](QPainter &p) { axis(p, false, true); }},
    };
    return map;
}

} // namespace

QIcon MeasureIcon(const QString &key)
{
    // painters() always returns the same map, so comparing the iterator with its end() is valid.
    const auto it = painters().find(key);
    if (it == painters().end())
        return {};
    QIcon icon;
    for (int size : {16, 24, 32}) {
        QPixmap pixmap(size, size);
        // The pixmap is filled transparent first, so the unpainted areas show what lies behind the
        // icon.
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        // The 24-unit grid is scaled to the pixmap; at 16 pixels the factor is 0.667, so the point
        // 12 lands at pixel 8.
        painter.scale(size / 24.0, size / 24.0);
        it->second(painter);
        // Painting is ended before the pixmap is added to the icon.
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
