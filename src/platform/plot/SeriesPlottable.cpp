#include "platform/plot/SeriesPlottable.h"

#include "platform/plot/LinePath.h"
#include "platform/plot/XYPlot.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

PixelMapping MappingOf(const QCPAxis *keyAxis, const QCPAxis *valueAxis)
{
    PixelMapping mapping;
    const QCPRange keyRange = keyAxis->range();
    const QCPRange valueRange = valueAxis->range();
    mapping.X = {keyRange.lower, keyRange.upper};
    mapping.XPixelAtMin = keyAxis->coordToPixel(keyRange.lower);
    mapping.XPixelAtMax = keyAxis->coordToPixel(keyRange.upper);
    mapping.Y = {valueRange.lower, valueRange.upper};
    mapping.YPixelAtMin = valueAxis->coordToPixel(valueRange.lower);
    mapping.YPixelAtMax = valueAxis->coordToPixel(valueRange.upper);
    return mapping;
}

// The pixels that marks were drawn on, in the current pixel column.
class MarkPixels
{
public:
    // Whether a mark at p is still to be drawn; it then counts as drawn.
    bool Take(const QPointF &p, bool sorted)
    {
        const auto column = qint64(std::floor(p.x()));
        const auto row = qint64(std::floor(p.y()));
        if (m_hasColumn && column == m_column) {
            if (std::find(m_rows.begin(), m_rows.end(), row) != m_rows.end())
                return false;
        } else {
            m_column = column;
            m_hasColumn = true;
            m_rows.clear();
        }
        if (!sorted)
            m_rows.clear();
        m_rows.push_back(row);
        return true;
    }

private:
    qint64 m_column = 0;
    bool m_hasColumn = false;
    std::vector<qint64> m_rows;
};

// Without smoothing, a mark drawn at a whole-pixel offset covers the same pixels every
// time: one mark is drawn into an image and copied to each place, which costs far less than
// rasterising the outline and the fill again for each of thousands of points. With
// smoothing, or a painter that scales, marks are drawn one by one.
class MarkStamp
{
public:
    MarkStamp(const QPainter &painter, double size, bool circle)
    {
        if (painter.testRenderHint(QPainter::Antialiasing) ||
            painter.transform().type() > QTransform::TxTranslate || !(size > 0) || size > 64)
            return;
        // Room for the pen on both sides; the mark's centre is the image's centre.
        const int extent = int(std::ceil(size + 2 * painter.pen().widthF())) + 2;
        m_centre = extent / 2.0;
        m_image = QImage(extent, extent, QImage::Format_ARGB32_Premultiplied);
        m_image.fill(Qt::transparent);
        QPainter stamp(&m_image);
        stamp.setPen(painter.pen());
        stamp.setBrush(painter.brush());
        const QRectF mark(m_centre - size / 2, m_centre - size / 2, size, size);
        if (circle)
            stamp.drawEllipse(mark);
        else
            stamp.drawRect(mark);
    }
    bool Usable() const { return !m_image.isNull(); }
    // The mark centred on p, to the nearest whole pixel.
    void Draw(QPainter &painter, const QPointF &p) const
    {
        painter.drawImage(QPoint(qRound(p.x() - m_centre), qRound(p.y() - m_centre)), m_image);
    }

private:
    QImage m_image;
    double m_centre = 0;
};

} // namespace

SeriesPlottable::SeriesPlottable(XYDataSeries *series, QCPAxis *keyAxis, QCPAxis *valueAxis)
    : QCPAbstractPlottable(keyAxis, valueAxis), m_series(series)
{
    setSelectable(QCP::stNone);
}

double SeriesPlottable::selectTest(const QPointF &, bool, QVariant *) const
{
    return -1;
}

QCPRange SeriesPlottable::getKeyRange(bool &foundRange, QCP::SignDomain) const
{
    const DataExtent extent = m_series->XExtent();
    foundRange = extent.Valid;
    return QCPRange(extent.Min, extent.Max);
}

QCPRange SeriesPlottable::getValueRange(bool &foundRange, QCP::SignDomain, const QCPRange &) const
{
    const DataExtent extent = m_series->YExtent();
    foundRange = extent.Valid;
    return QCPRange(extent.Min, extent.Max);
}

void SeriesPlottable::draw(QCPPainter *painter)
{
    if (!m_series->Active() || m_series->Count() == 0 || !keyAxis() || !valueAxis())
        return;
    if (qobject_cast<SpectrLines *>(m_series))
        DrawBars(painter);
    else
        DrawLine(painter);
}

void SeriesPlottable::DrawLine(QCPPainter *painter) const
{
    const auto *line = static_cast<const XYLine *>(m_series);
    const PixelMapping mapping = MappingOf(keyAxis(), valueAxis());
    const QRectF field = clipRect();
    const QVector<QPolygonF> polylines =
        LinePolylines(line->XValues(), line->YValues(), line->IsSortedByX(), mapping, field);
    if (line->LineVisible() && line->PenWidth() >= 0 && line->PenStyle() != Qt::NoPen) {
        // A dense series (more vertices than pixel columns) fills a band where smoothing adds
        // nothing to see but costs most of the drawing time.
        qsizetype vertices = 0;
        for (const QPolygonF &polyline : polylines)
            vertices += polyline.size();
        if (vertices > 2 * field.width())
            painter->setAntialiasing(false);
        QPen pen(ToQColor(line->PenColor()), line->PenWidth(), line->PenStyle());
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        painter->setPen(pen);
        painter->setBrush(Qt::NoBrush);
        if (pen.style() == Qt::SolidLine && line->PenWidth() > 1) {
            // A wide pen strokes a long polyline as one outline, which gets very slow on a
            // dense zigzag; separate segments cost the same per segment and look the same.
            QVector<QLineF> segments;
            for (const QPolygonF &polyline : polylines) {
                for (qsizetype i = 1; i < polyline.size(); ++i)
                    segments.append(QLineF(polyline[i - 1], polyline[i]));
            }
            pen.setCapStyle(Qt::SquareCap);
            painter->setPen(pen);
            painter->drawLines(segments);
        } else {
            for (const QPolygonF &polyline : polylines) {
                if (polyline.size() >= 2)
                    painter->drawPolyline(polyline);
            }
        }
    }
    if (!line->PointsVisible())
        return;
    painter->setPen(QPen(ToQColor(line->PointColor()), 1));
    painter->setBrush(ToQColor(line->PointFillColor()));
    const double size = line->PointSize();
    const QRectF visible = field.adjusted(-size, -size, size, size);
    const auto &xs = line->XValues();
    const auto &ys = line->YValues();
    size_t first = 0, last = xs.size();
    const bool sorted = line->IsSortedByX();
    if (sorted)
        VisibleRange(xs, mapping.X, first, last);
    // A mark on a pixel that a drawn mark already covers adds nothing to see. A fast sensor
    // puts dozens of points into each pixel column of its page, and drawing every mark
    // would take most of the processor; so the first mark per pixel is drawn. Sorted series
    // meet each column once and remember its pixels; others skip repeats of the last pixel.
    MarkPixels drawn;
    const bool circle = line->PointShapeKind() == XYLine::Circle;
    const MarkStamp stamp(*painter, size, circle);
    for (size_t i = first; i < last; ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i]))
            continue;
        const QPointF p = mapping.ToPixel(xs[i], ys[i]);
        if (!visible.contains(p))
            continue;
        if (!drawn.Take(p, sorted))
            continue;
        if (stamp.Usable()) {
            stamp.Draw(*painter, p);
            continue;
        }
        const QRectF mark(p.x() - size / 2, p.y() - size / 2, size, size);
        if (circle)
            painter->drawEllipse(mark);
        else
            painter->drawRect(mark);
    }
}

void SeriesPlottable::DrawBars(QCPPainter *painter) const
{
    const auto *bars = static_cast<const SpectrLines *>(m_series);
    const PixelMapping mapping = MappingOf(keyAxis(), valueAxis());
    const QRectF field = clipRect();
    const double width = bars->BarWidth();
    const QColor color = ToQColor(bars->Color());
    const double base = ValueToPixel(bars->BaseValue(), mapping.Y, mapping.YPixelAtMin, mapping.YPixelAtMax);
    const double guard = 4 * std::max(field.width(), field.height());
    auto clampY = [&](double y) { return std::clamp(y, field.top() - guard, field.bottom() + guard); };
    painter->setPen(Qt::NoPen);
    painter->setBrush(color);
    const auto &xs = bars->XValues();
    const auto &ys = bars->YValues();
    for (size_t i = 0; i < xs.size(); ++i) {
        if (!std::isfinite(xs[i]) || !std::isfinite(ys[i]))
            continue;
        const QPointF top = mapping.ToPixel(xs[i], ys[i]);
        if (top.x() + width / 2 < field.left() || top.x() - width / 2 > field.right())
            continue;
        const double y0 = clampY(std::min(top.y(), base));
        const double y1 = clampY(std::max(top.y(), base));
        painter->drawRect(QRectF(top.x() - width / 2, y0, width, y1 - y0));
    }
    if (bars->BaseLineVisible()) {
        painter->setPen(QPen(color, 1));
        painter->drawLine(QPointF(field.left(), base), QPointF(field.right(), base));
    }
}

void SeriesPlottable::drawLegendIcon(QCPPainter *painter, const QRectF &rect) const
{
    if (const auto *line = qobject_cast<const XYLine *>(m_series))
        line->DrawLegendSample(*painter, rect.toRect());
}

MarkerLayerable::MarkerLayerable(XYPlot *plot, QCustomPlot *canvas, const QString &layer, bool after)
    : QCPLayerable(canvas, layer), m_plot(plot), m_after(after)
{
}

void MarkerLayerable::applyDefaultAntialiasingHint(QCPPainter *painter) const
{
    painter->setAntialiasing(false);
}

void MarkerLayerable::draw(QCPPainter *painter)
{
    QCPAxisRect *rect = mParentPlot->axisRect();
    const QRect field = rect->rect();
    painter->setClipRect(field);
    for (LineMarker *marker : m_plot->Markers()) {
        if (!marker->Visible() || marker->DrawnAfterSeries() != m_after)
            continue;
        const QCPAxis::AxisType types[] = {QCPAxis::atBottom, QCPAxis::atTop, QCPAxis::atLeft,
                                           QCPAxis::atRight};
        const double pixel = rect->axis(types[marker->AxisSide()])->coordToPixel(marker->Position());
        if (!std::isfinite(pixel))
            continue;
        QPen pen(ToQColor(marker->PenColor()), marker->PenWidth(), marker->PenStyle());
        pen.setCapStyle(Qt::FlatCap);
        painter->setPen(pen);
        if (marker->GetOrientation() == LineMarker::Vertical) {
            if (pixel < field.left() - 100 || pixel > field.right() + 100)
                continue;
            painter->drawLine(QPointF(pixel, field.top()), QPointF(pixel, field.bottom() + 1));
        } else {
            if (pixel < field.top() - 100 || pixel > field.bottom() + 100)
                continue;
            painter->drawLine(QPointF(field.left(), pixel), QPointF(field.right() + 1, pixel));
        }
    }
}

DrawEndLayerable::DrawEndLayerable(QCustomPlot *canvas, const QString &layer,
                                   std::function<void(QPainter *)> callback)
    : QCPLayerable(canvas, layer), m_callback(std::move(callback))
{
}

void DrawEndLayerable::applyDefaultAntialiasingHint(QCPPainter *painter) const
{
    painter->setAntialiasing(false);
}

void DrawEndLayerable::draw(QCPPainter *painter)
{
    if (m_callback)
        m_callback(painter);
}
