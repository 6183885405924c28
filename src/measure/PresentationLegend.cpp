/*
 * Places and paints the legend box. LegendBoxRect computes the box from the plot field and the row
 * sizes. DrawPresentationLegend measures the captions of the active lines that hold points, asks
 * for the box and paints one sample-and-caption row per line. The painter's state is saved and
 * restored around the drawing, so the caller's pen, brush and font survive.
 */
#include "measure/PresentationLegend.h"

#include "platform/plot/XYPlot.h"

#include <QFontMetrics>
#include <QPainter>

std::optional<QRect> LegendBoxRect(const QRect &field, int rowHeight, int textWidth, int rows,
                                   LegendCorner corner)
{
    if (rows <= 0)
        return std::nullopt;
    // The width is a sample area of one and a half rows, plus the widest caption, plus 8 pixels of
    // margin. For example, rowHeight 16 and textWidth 60 give 8+16+60+8 = 92.
    const int width = rowHeight / 2 + rowHeight + textWidth + 8;
    const int height = rows * rowHeight;
    const int left = field.left() + 6;
    // For the bottom corner, a field bottom of 300 with 3 rows of 16 gives top 300-6-48 = 246, and
    // 246+48 = 294 fits under 298.
    const int top = corner == LegendCorner::TopLeft ? field.top() + 6 : field.bottom() - 6 - height;
    // A box that does not fit is left out rather than drawn over the axes.
    if (left < field.left() - 2 || top < field.top() || top + height > field.bottom() - 2)
        return std::nullopt;
    return QRect(left, top, width, height);
}

void DrawPresentationLegend(XYPlot *plot, QPainter &painter, LegendCorner corner)
{
    if (!plot)
        return;
    painter.save();
    painter.setFont(plot->font());
    const QFontMetrics metrics(painter.font());
    QList<XYLine *> shown;
    int textWidth = 0;
    for (XYLine *line : plot->Lines()) {
        if (line->Active() && line->Count() > 0) {
            shown.append(line);
            textWidth = std::max(textWidth, metrics.horizontalAdvance(line->Caption()));
        }
    }
    // The row height is the font height plus 2. The sample spans h/2+h+1 pixels, matching the part
    // of the width LegendBoxRect reserved before the caption.
    const int h = metrics.height() + 2;
    if (const std::optional<QRect> box =
            LegendBoxRect(plot->FieldRect(), h, textWidth, int(shown.size()), corner)) {
        painter.setBrush(QColor(0xC0, 0xC0, 0xC0));
        painter.setPen(QPen(Qt::black, 1, Qt::SolidLine));
        painter.drawRect(*box);
        QRect sample(QPoint(box->left() + 1, box->top() + 1),
                     QPoint(box->left() + 1 + h / 2 + h + 1, box->top() + h - 1));
        for (XYLine *line : shown) {
            line->DrawLegendSample(painter, sample);
            painter.setBrush(Qt::NoBrush);
            painter.setPen(Qt::black);
            painter.drawText(QRect(sample.right() + 2, sample.top(), textWidth + 4, h),
                             Qt::AlignLeft | Qt::AlignTop, line->Caption());
            // Each following row moves the sample down by one row height.
            sample.translate(0, h);
        }
    }
    painter.restore();
}
