/*
 * Paints over a finished plot. DrawChartLegend collects the active series that hold points,
 * measures their captions in the painter's font and asks ChartLegendRect for a box in the chosen
 * corner, drawing nothing when it does not fit. DrawErrorBars maps the ends of each bar through
 * the series' own axes to pixels.
 */
#include "processing/ProcessChartDrawing.h"

#include "platform/plot/XYPlot.h"

#include <QFontMetrics>
#include <QPainter>

QRect ChartLegendRect(const QRect &field, int legendPos, int rowHeight, int textWidth, int entries)
{
    // The sample column is one and a half rows wide: a 14-pixel row gives 21 pixels, so a 60-pixel
    // caption makes the box 60 + 21 + 8 = 89 wide.
    const int sample = rowHeight + rowHeight / 2;
    const int width = textWidth + sample + 8;
    const int height = rowHeight * entries;
    int left = field.left() + 6;
    int top = field.top() + 6;
    if (legendPos == 1 || legendPos == 2)
        left = field.right() - 6 - width;
    if (legendPos == 2 || legendPos == 3)
        top = field.bottom() - 6 - height;
    const QRect box(left, top, width, height);
    // The box is refused when it starts left of the field or ends below it, each with two pixels
    // to spare.
    if (box.left() < field.left() - 2 || box.bottom() > field.bottom() - 2)
        return QRect();
    return box;
}

void DrawChartLegend(QPainter &painter, const XYPlot &plot, int legendPos)
{
    QList<const XYLine *> entries;
    // Hidden series and series without points get no row.
    for (const XYLine *line : plot.Lines())
        if (line->Active() && line->Count() > 0)
            entries.append(line);
    if (entries.isEmpty())
        return;
    const QFontMetrics metrics(painter.font());
    const int textHeight = metrics.height();
    // A row is the height of a bar glyph plus two pixels, which can be less than the font's full
    // height; the sample cell below takes the smaller of the two.
    const int row = metrics.boundingRect(QStringLiteral("|")).height() + 2;
    int textWidth = 0;
    for (const XYLine *line : entries)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line->Caption()));
    const QRect box = ChartLegendRect(plot.FieldRect(), legendPos, row, textWidth, int(entries.size()));
    if (box.isNull())
        return;

    painter.save();
    painter.setBrush(QColor(0xC0, 0xC0, 0xC0));
    painter.setPen(QPen(Qt::black, 1));
    painter.drawRect(box);
    const int sample = row + row / 2;
    int top = box.top();
    for (const XYLine *line : entries) {
        // The sample sits one pixel inside the box and the caption starts two pixels right of the
        // sample.
        const QRect cell(box.left() + 1, top + 1, sample + 1, std::min(textHeight, row));
        line->DrawLegendSample(painter, cell);
        painter.setPen(Qt::black);
        painter.drawText(QRect(cell.right() + 2, top, textWidth + 4, row), Qt::AlignLeft | Qt::AlignVCenter,
                         line->Caption());
        top += row;
    }
    painter.restore();
}

void DrawErrorBars(QPainter &painter, const XYLine &points, const QMap<int, QPair<double, double>> &bars)
{
    const PlotAxis *xAxis = points.XAxis();
    const PlotAxis *yAxis = points.YAxis();
    // A series not attached to both axes, or an empty map, draws nothing.
    if (!xAxis || !yAxis || bars.isEmpty())
        return;
    painter.save();
    painter.setPen(QPen(ToQColor(points.PointColor()), 1));
    for (auto it = bars.cbegin(); it != bars.cend(); ++it) {
        const int index = it.key();
        // Bars keyed to an index the series does not have are skipped.
        if (index < 0 || index >= points.Count())
            continue;
        const double x = points.X(index), y = points.Y(index);
        // The stored values are full widths, so each bar reaches half of them to either side: dx =
        // 0.4 at x = 2 spans 1.8 to 2.2.
        const double dx = it.value().first / 2, dy = it.value().second / 2;
        const double px = xAxis->ValueToPixel(x), py = yAxis->ValueToPixel(y);
        painter.drawLine(QPointF(xAxis->ValueToPixel(x - dx), py), QPointF(xAxis->ValueToPixel(x + dx), py));
        painter.drawLine(QPointF(px, yAxis->ValueToPixel(y - dy)), QPointF(px, yAxis->ValueToPixel(y + dy)));
    }
    painter.restore();
}
