/*
 * Paints the plot's legend box.
 */
#include "sensors/common/DrawLegend.h"

#include "platform/plot/XYPlot.h"

#include <QFontMetrics>
#include <QPainter>

void DrawLegend(XYPlot *plot, QPainter &painter)
{
    if (!plot)
        return;
    // The painter's state is restored at the end, so the plot's later drawing is unaffected.
    painter.save();
    painter.setFont(plot->font());
    const QFontMetrics metrics(painter.font());
    QList<XYLine *> counted;
    int w = 0;
    // Only lines that are active, have points and have a legend text get a row. The widest of
    // their texts sets the box width.
    for (XYLine *line : plot->Lines())
        if (line->Active() && line->Count() > 0 && !line->Caption().isEmpty()) {
            counted.append(line);
            w = std::max(w, metrics.horizontalAdvance(line->Caption()));
        }
    const QRect field = plot->FieldRect();
    // Each row is one font height plus 2 pixels.
    const int h = metrics.height() + 2;
    const int n = int(counted.size());
    // The width holds a sample of h/2 + h pixels, the widest text and 8 pixels of margins. The
    // height is one row per counted line.
    const QRect box(field.left() + 6, field.top() + 6, w + h / 2 + h + 8, n * h);
    // The box is dropped entirely, not clipped, when it would reach within 2 pixels of the field's
    // bottom.
    if (n > 0 && box.bottom() <= field.bottom() - 2) {
        painter.setBrush(QColor(0xC0, 0xC0, 0xC0));
        painter.setPen(QPen(Qt::black, 1));
        painter.drawRect(box);
        QRect sample(box.left() + 1, box.top() + 1, h / 2 + h + 1, h - 2);
        painter.setBrush(Qt::NoBrush);
        for (XYLine *line : counted) {
            line->DrawLegendSample(painter, sample);
            painter.setPen(Qt::black);
            painter.drawText(QRect(sample.right() + 2, sample.top(), w + 4, h), Qt::AlignLeft | Qt::AlignTop,
                             line->Caption());
            // The next row's sample and text start one row lower.
            sample.translate(0, h);
        }
    }
    painter.restore();
}
