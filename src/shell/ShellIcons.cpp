/*
 * Draws every icon as vector shapes on a 24-unit square, so one drawing serves all pixel sizes. A
 * static table maps each key to a painting function, render scales a fresh painter from 24 units
 * to the requested pixel size on a transparent pixmap, and ShellIcon packs four such renderings
 * into one QIcon. Helpers such as window, chart and table are shared by several painters and are
 * drawn first so that the icon's own marks land on top of them. Each painter sets its own pen and
 * brush before drawing and relies on no state left by another.
 */
#include "shell/ShellIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>
#include <map>

namespace
{

using Painter = std::function<void(QPainter &)>;

const QColor kBlue(0x1F, 0x5F, 0xB0);
const QColor kDarkBlue(0x17, 0x3B, 0x73);
const QColor kGreen(0x2E, 0x9E, 0x3A);
const QColor kRed(0xC8, 0x2B, 0x2B);
const QColor kGrey(0x55, 0x5F, 0x6B);
const QColor kPaper(0xFA, 0xFA, 0xF5);
const QColor kYellow(0xF2, 0xB7, 0x1F);

// Round caps and joins keep short strokes from looking clipped at small sizes; the width is in
// 24-unit coordinates, so the default 1.6 comes out near 1.07 pixels at 16 and 3.2 pixels at 48.
QPen pen(const QColor &c, qreal w = 1.6)
{
    return QPen(c, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// Leaves the painter with no pen and the title brush set, so a caller that strokes afterwards must
// set its own pen first.
void window(QPainter &p, const QRectF &r, const QColor &title = kBlue)
{
    p.setPen(pen(kGrey, 1.2));
    p.setBrush(kPaper);
    p.drawRect(r);
    p.setPen(Qt::NoPen);
    p.setBrush(title);
    p.drawRect(QRectF(r.left(), r.top(), r.width(), 3.5));
}

// The handle is drawn before the lens so the disc covers its inner end; arc angles are in
// sixteenths of a degree, so 100 * 16 starts at 100 degrees and sweeps 70.
void magnifier(QPainter &p)
{
    p.setPen(pen(kGrey, 3.2));
    p.drawLine(QPointF(14.5, 14.5), QPointF(21, 21));
    p.setPen(pen(kDarkBlue, 2));
    p.setBrush(QColor(0xD6, 0xE8, 0xFA));
    p.drawEllipse(QPointF(9.5, 9.5), 6.5, 6.5);
    p.setPen(pen(kBlue, 1.4));
    p.drawArc(QRectF(5.5, 5.5, 8, 8), 100 * 16, 70 * 16);
}

void sensorList(QPainter &p)
{
    window(p, QRectF(2.5, 2.5, 19, 19));
    // Rows sit 4.5 apart from y = 9, at 9, 13.5 and 18; the middle row (i == 1) keeps an empty box
    // while the other two get a tick.
    for (int i = 0; i < 3; ++i) {
        const qreal y = 9 + i * 4.5;
        p.setPen(pen(kGrey, 1));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(5, y - 1.5, 3, 3));
        if (i != 1) {
            p.setPen(pen(kGreen, 1.3));
            p.drawLine(QPointF(5.4, y), QPointF(6.4, y + 1.1));
            p.drawLine(QPointF(6.4, y + 1.1), QPointF(8.2, y - 1.6));
        }
        p.setPen(pen(kGrey, 1.3));
        p.drawLine(QPointF(10.5, y), QPointF(19, y));
    }
}

void info(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(12, 12), 10, 10);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 7), 1.6, 1.6);
    p.drawRoundedRect(QRectF(10.6, 10, 2.8, 8.5), 1, 1);
}

// The glass is filled pale, the liquid is filled over its lower part using the same bottom curves
// so it fits inside, and the outline is stroked last so it runs over the liquid's edge.
void flask(QPainter &p)
{
    QPainterPath glass;
    glass.moveTo(9.5, 2.5);
    glass.lineTo(14.5, 2.5);
    glass.lineTo(14.5, 8.5);
    glass.lineTo(20.5, 19.5);
    glass.quadTo(21.2, 21.5, 19, 21.5);
    glass.lineTo(5, 21.5);
    glass.quadTo(2.8, 21.5, 3.5, 19.5);
    glass.lineTo(9.5, 8.5);
    glass.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xEE, 0xF5, 0xFB));
    p.drawPath(glass);
    QPainterPath liquid;
    liquid.moveTo(6.3, 14.5);
    liquid.lineTo(17.7, 14.5);
    liquid.lineTo(20.5, 19.5);
    liquid.quadTo(21.2, 21.5, 19, 21.5);
    liquid.lineTo(5, 21.5);
    liquid.quadTo(2.8, 21.5, 3.5, 19.5);
    liquid.closeSubpath();
    p.setBrush(kGreen);
    p.drawPath(liquid);
    p.setBrush(Qt::NoBrush);
    p.setPen(pen(kDarkBlue, 1.4));
    p.drawPath(glass);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(10, 18), 1.2, 1.2);
    p.drawEllipse(QPointF(14, 17), 0.9, 0.9);
}

void start(QPainter &p)
{
    QPainterPath tri;
    tri.moveTo(6, 3.5);
    tri.lineTo(20.5, 12);
    tri.lineTo(6, 20.5);
    tri.closeSubpath();
    p.setPen(pen(kGreen.darker(130), 1.4));
    p.setBrush(kGreen);
    p.drawPath(tri);
}

void stop(QPainter &p)
{
    p.setPen(pen(kRed.darker(130), 1.4));
    p.setBrush(kRed);
    p.drawRoundedRect(QRectF(4.5, 4.5, 15, 15), 2, 2);
}

// With fitted the points get a red straight line and blue dots; without it a blue polyline joins
// the same points and the dots are red; the dots are drawn last to sit on the line.
void chart(QPainter &p, bool fitted)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kPaper);
    p.drawRect(QRectF(3, 2, 19, 19));
    p.setPen(pen(kGrey, 1.4));
    p.drawLine(QPointF(3.5, 2.5), QPointF(3.5, 20.5));
    p.drawLine(QPointF(3.5, 20.5), QPointF(21.5, 20.5));
    const QPointF pts[] = {{6, 17}, {9, 14}, {12, 13}, {15, 9}, {18, 7}};
    if (fitted) {
        p.setPen(pen(kRed, 1.3));
        p.drawLine(QPointF(5, 18), QPointF(20, 5.5));
    } else {
        p.setPen(pen(kBlue, 1.6));
        p.drawPolyline(pts, 5);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fitted ? kBlue : kRed);
    for (const QPointF &pt : pts)
        p.drawEllipse(pt, 1.5, 1.5);
}

void report(QPainter &p)
{
    QPainterPath page;
    page.moveTo(5, 2.5);
    page.lineTo(15, 2.5);
    page.lineTo(19.5, 7);
    page.lineTo(19.5, 21.5);
    page.lineTo(5, 21.5);
    page.closeSubpath();
    p.setPen(pen(kGrey, 1.2));
    p.setBrush(Qt::white);
    p.drawPath(page);
    p.drawLine(QPointF(15, 2.5), QPointF(15, 7));
    p.drawLine(QPointF(15, 7), QPointF(19.5, 7));
    p.setPen(pen(kBlue, 1.2));
    // The fifth line (i == 4) stops at 13 instead of 17, giving a short last line of text.
    for (int i = 0; i < 5; ++i)
        p.drawLine(QPointF(7.5, 10 + i * 2.4), QPointF(i == 4 ? 13 : 17, 10 + i * 2.4));
}

void camera(QPainter &p)
{
    p.setPen(pen(kDarkBlue, 1.3));
    p.setBrush(kGrey);
    p.drawRoundedRect(QRectF(2.5, 7, 19, 13), 2, 2);
    p.drawRect(QRectF(8, 4, 7, 3));
    p.setBrush(QColor(0xD6, 0xE8, 0xFA));
    p.drawEllipse(QPointF(12, 13.5), 4.5, 4.5);
    p.setBrush(kDarkBlue);
    p.drawEllipse(QPointF(12, 13.5), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(kYellow);
    p.drawRect(QRectF(17.5, 9, 2.5, 1.8));
}

void runExternal(QPainter &p)
{
    window(p, QRectF(2.5, 5.5, 15, 14));
    p.setPen(pen(kGreen, 2.2));
    p.drawLine(QPointF(10, 15), QPointF(20, 5));
    p.drawLine(QPointF(14, 4.5), QPointF(20.5, 4.5));
    p.drawLine(QPointF(20.5, 4.5), QPointF(20.5, 11));
}

// Each frame is offset 4 units from the one before and drawn after it, so the later frame covers
// the earlier.
void cascade(QPainter &p)
{
    window(p, QRectF(2.5, 2.5, 12, 10));
    window(p, QRectF(6.5, 6.5, 12, 10));
    window(p, QRectF(10.5, 10.5, 11, 10));
}

void tileHorizontal(QPainter &p)
{
    window(p, QRectF(2.5, 2.5, 19, 8.5));
    window(p, QRectF(2.5, 13, 19, 8.5));
}

void tileVertical(QPainter &p)
{
    window(p, QRectF(2.5, 2.5, 8.5, 19));
    window(p, QRectF(13, 2.5, 8.5, 19));
}

void closeAll(QPainter &p)
{
    window(p, QRectF(2.5, 2.5, 14, 12));
    window(p, QRectF(6.5, 7.5, 14, 12));
    p.setPen(pen(kRed, 2.4));
    p.drawLine(QPointF(13, 13), QPointF(21, 21));
    p.drawLine(QPointF(21, 13), QPointF(13, 21));
}

void help(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawEllipse(QPointF(12, 12), 10, 10);
    // The pixel size is in 24-unit coordinates and is scaled with the painter; Qt substitutes
    // another font if this one is not installed.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(15);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, QStringLiteral("?"));
}

void exitDoor(QPainter &p)
{
    p.setPen(pen(kGrey, 1.3));
    p.setBrush(QColor(0xC9, 0x8B, 0x4E));
    p.drawRect(QRectF(3.5, 2.5, 11, 19));
    p.setBrush(kYellow);
    p.drawEllipse(QPointF(12, 12), 1, 1);
    p.setPen(pen(kRed, 2.2));
    p.drawLine(QPointF(13, 12), QPointF(21.5, 12));
    p.drawLine(QPointF(18, 8.5), QPointF(21.5, 12));
    p.drawLine(QPointF(18, 15.5), QPointF(21.5, 12));
}

void resetArrow(QPainter &p)
{
    p.setPen(pen(kBlue, 2.4));
    p.setBrush(Qt::NoBrush);
    // A 290-degree sweep from 60 degrees leaves a gap at the top right where the arrowhead is
    // drawn.
    p.drawArc(QRectF(4, 4, 16, 16), 60 * 16, 290 * 16);
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    QPainterPath head;
    head.moveTo(16.5, 1.5);
    head.lineTo(19.5, 8.5);
    head.lineTo(12, 8);
    head.closeSubpath();
    p.drawPath(head);
}

void testCheck(QPainter &p)
{
    window(p, QRectF(2.5, 2.5, 19, 19));
    p.setPen(pen(kGreen, 2.8));
    p.drawLine(QPointF(6, 13), QPointF(10, 17));
    p.drawLine(QPointF(10, 17), QPointF(18, 8));
}

void chip(QPainter &p)
{
    p.setPen(pen(kGrey, 1.2));
    // The pins are drawn before the body so the body covers their inner ends.
    for (int i = 0; i < 4; ++i) {
        p.drawLine(QPointF(7 + i * 3.3, 9), QPointF(7 + i * 3.3, 6.5));
        p.drawLine(QPointF(7 + i * 3.3, 19), QPointF(7 + i * 3.3, 21.5));
    }
    p.setBrush(QColor(0x33, 0x33, 0x38));
    p.drawRoundedRect(QRectF(4.5, 9, 15, 10), 1.2, 1.2);
    p.setPen(pen(kYellow, 2.2));
    p.drawLine(QPointF(12, 1.5), QPointF(12, 7));
    p.drawLine(QPointF(9.5, 4.5), QPointF(12, 7));
    p.drawLine(QPointF(14.5, 4.5), QPointF(12, 7));
}

void table(QPainter &p)
{
    p.setPen(pen(kGrey, 1.1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2.5, 3.5, 19, 17));
    p.setPen(Qt::NoPen);
    p.setBrush(kBlue);
    p.drawRect(QRectF(3, 4, 18, 3.5));
    p.setPen(pen(kGrey, 0.9));
    for (int i = 1; i < 4; ++i)
        p.drawLine(QPointF(2.5, 7.5 + i * 3.3), QPointF(21.5, 7.5 + i * 3.3));
    p.drawLine(QPointF(9, 3.5), QPointF(9, 20.5));
    p.drawLine(QPointF(15, 3.5), QPointF(15, 20.5));
}

// Draws the whole table icon first and then the arrow over it.
void exportArrow(QPainter &p)
{
    table(p);
    p.setPen(pen(kGreen, 2.6));
    p.drawLine(QPointF(11, 15), QPointF(21, 15));
    p.drawLine(QPointF(17.5, 11.5), QPointF(21, 15));
    p.drawLine(QPointF(17.5, 18.5), QPointF(21, 15));
}

void clock(QPainter &p)
{
    p.setPen(pen(kDarkBlue, 1.6));
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 12), 9.5, 9.5);
    p.setPen(pen(kDarkBlue, 1.8));
    p.drawLine(QPointF(12, 12), QPointF(12, 6));
    p.drawLine(QPointF(12, 12), QPointF(16, 14));
}

void pointMark(QPainter &p, bool add)
{
    chart(p, false);
    p.setPen(pen(add ? kGreen : kRed, 2.6));
    p.drawLine(QPointF(15, 19), QPointF(21, 19));
    // Only the add mark gets the vertical stroke, turning the minus into a plus.
    if (add)
        p.drawLine(QPointF(18, 16), QPointF(18, 22));
}

void gear(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kGrey);
    p.translate(12, 12);
    // Eight teeth at 45 degrees each turn a full 360, so the ellipses after the loop are drawn in
    // the unrotated, centred frame.
    for (int i = 0; i < 8; ++i) {
        p.drawRect(QRectF(-1.8, -10.5, 3.6, 5));
        p.rotate(45);
    }
    p.drawEllipse(QPointF(0, 0), 7.5, 7.5);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(0, 0), 3, 3);
    // resetTransform also drops the scale set by render, so nothing may be drawn after it in the
    // same painting.
    p.resetTransform();
}

void logoMark(QPainter &p)
{
    // A gauge: blue disc, white scale and a red needle.
    p.setPen(Qt::NoPen);
    QRadialGradient disc(QPointF(9, 8), 14);
    disc.setColorAt(0, QColor(0x4A, 0x8B, 0xDF));
    disc.setColorAt(1, kDarkBlue);
    p.setBrush(disc);
    p.drawEllipse(QPointF(12, 12), 11, 11);
    p.setPen(pen(Qt::white, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(4.5, 4.5, 15, 15), -30 * 16, 240 * 16);
    // Seven ticks 40 degrees apart run from -120 to +120; save and restore around each keep the
    // rotations from adding up.
    for (int i = 0; i <= 6; ++i) {
        p.save();
        p.translate(12, 12);
        p.rotate(-120 + i * 40);
        p.drawLine(QPointF(0, -7.5), QPointF(0, -5.5));
        p.restore();
    }
    p.setPen(pen(kYellow, 1.8));
    p.drawLine(QPointF(12, 12), QPointF(17, 7));
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 12), 1.8, 1.8);
    p.setPen(pen(Qt::white, 1.3));
    p.drawLine(QPointF(7, 17.5), QPointF(17, 17.5));
}

// Built once on first call and kept for the program's life; several keys share a drawing: "about"
// and "logo", "once" and "interval", "present" and "continue".
const std::map<QString, Painter> &painters()
{
    static const std::map<QString, Painter> table_ = {
        {QStringLiteral("connect"), magnifier},
        {QStringLiteral("list"), sensorList},
        {QStringLiteral("info"), info},
        {QStringLiteral("experiment"), flask},
        {QStringLiteral("start"), start},
        {QStringLiteral("stop"), stop},
        {QStringLiteral("process"), [](QPainter &p) { chart(p, true); }},
        {QStringLiteral("present"), [](QPainter &p) { chart(p, false); }},
        {QStringLiteral("report"), report},
        {QStringLiteral("camera"), camera},
        {QStringLiteral("runext"), runExternal},
        {QStringLiteral("cascade"), cascade},
        {QStringLiteral("tileh"), tileHorizontal},
        {QStringLiteral("tilev"), tileVertical},
        {QStringLiteral("closeall"), closeAll},
        {QStringLiteral("help"), help},
        {QStringLiteral("about"), logoMark},
        {QStringLiteral("exit"), exitDoor},
        {QStringLiteral("reset"), resetArrow},
        {QStringLiteral("test"), testCheck},
        {QStringLiteral("flash"), chip},
        {QStringLiteral("table"), table},
        {QStringLiteral("export"), exportArrow},
        {QStringLiteral("once"), clock},
        {QStringLiteral("interval"), clock},
        {QStringLiteral("savepoint"), [](QPainter &p) { pointMark(p, true); }},
        {QStringLiteral("droppoint"), [](QPainter &p) { pointMark(p, false); }},
        {QStringLiteral("continue"), [](QPainter &p) { chart(p, false); }},
        {QStringLiteral("setup"), gear},
        {QStringLiteral("logo"), logoMark},
    };
    return table_;
}

QPixmap render(const Painter &paint, int size)
{
    // The pixmap is filled transparent first so the parts no shape covers stay see-through in the
    // icon.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Maps the 24-unit grid onto the pixmap, for example a factor of 2 for 48 pixels or about 0.67
    // for 16.
    p.scale(size / 24.0, size / 24.0);
    paint(p);
    return pixmap;
}

} // namespace

QIcon ShellIcon(const QString &key)
{
    // An unknown key returns a null icon before anything is rendered.
    const auto it = painters().find(key);
    if (it == painters().end())
        return {};
    QIcon icon;
    // Adding four sizes lets Qt pick the nearest pixmap for each use instead of scaling a single
    // one.
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(render(it->second, size));
    return icon;
}

QIcon ApplicationIcon()
{
    return ShellIcon(QStringLiteral("logo"));
}

QPixmap ProgramLogo(int size)
{
    // Unlike ShellIcon this renders one pixmap at any size, not only the four icon sizes.
    return render(painters().at(QStringLiteral("logo")), size);
}
