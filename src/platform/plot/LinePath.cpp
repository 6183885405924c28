#include "platform/plot/LinePath.h"

#include <algorithm>
#include <cmath>

QPointF PixelMapping::ToPixel(double x, double y) const
{
    return QPointF(ValueToPixel(x, X, XPixelAtMin, XPixelAtMax),
                   ValueToPixel(y, Y, YPixelAtMin, YPixelAtMax));
}

void VisibleRange(const std::vector<double> &x, AxisRange xRange, size_t &first, size_t &last)
{
    const double low = std::min(xRange.Min, xRange.Max);
    const double high = std::max(xRange.Min, xRange.Max);
    auto begin = std::lower_bound(x.begin(), x.end(), low);
    auto end = std::upper_bound(begin, x.end(), high);
    first = size_t(begin - x.begin());
    last = size_t(end - x.begin());
    if (first > 0)
        --first;
    if (last < x.size())
        ++last;
}

namespace
{

// Collects segments into polylines, clipping each against a guard rectangle well outside the
// field, so that the painter never sees coordinates it cannot handle.
class PolylineBuilder
{
public:
    explicit PolylineBuilder(const QRectF &guard) : m_guard(guard) {}

    void Point(const QPointF &p, bool valid)
    {
        if (!valid) {
            Break();
            m_hasLast = false;
            return;
        }
        if (!m_hasLast) {
            m_last = p;
            m_hasLast = true;
            if (m_guard.contains(p))
                Start(p);
            return;
        }
        Segment(m_last, p);
        m_last = p;
    }

    QVector<QPolygonF> Take()
    {
        Break();
        return std::move(m_lines);
    }

private:
    void Start(const QPointF &p)
    {
        Break();
        m_current.append(p);
    }

    void Break()
    {
        if (m_current.size() >= 2)
            m_lines.append(m_current);
        else if (m_current.size() == 1)
            m_lines.append(QPolygonF{m_current[0]}); // a lone point still gets its mark row
        m_current.clear();
    }

    void Segment(const QPointF &a, const QPointF &b)
    {
        const bool aInside = m_guard.contains(a);
        const bool bInside = m_guard.contains(b);
        if (aInside && bInside) {
            if (m_current.isEmpty())
                m_current.append(a);
            if (m_current.back() != b)
                m_current.append(b);
            return;
        }
        QPointF from = a, to = b;
        if (!Clip(from, to)) {
            Break();
            return;
        }
        if (m_current.isEmpty() || m_current.back() != from)
            Start(from);
        m_current.append(to);
        if (!bInside)
            Break();
    }

    // Liang-Barsky clipping of the segment to the guard rectangle.
    bool Clip(QPointF &a, QPointF &b) const
    {
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        double t0 = 0, t1 = 1;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {a.x() - m_guard.left(), m_guard.right() - a.x(), a.y() - m_guard.top(),
                             m_guard.bottom() - a.y()};
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0) {
                if (q[i] < 0)
                    return false;
                continue;
            }
            const double t = q[i] / p[i];
            if (p[i] < 0)
                t0 = std::max(t0, t);
            else
                t1 = std::min(t1, t);
            if (t0 > t1)
                return false;
        }
        const QPointF start = a;
        a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
        b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
        return true;
    }

    QRectF m_guard;
    QVector<QPolygonF> m_lines;
    QPolygonF m_current;
    QPointF m_last;
    bool m_hasLast = false;
};

bool Finite(double x, double y)
{
    return std::isfinite(x) && std::isfinite(y);
}

} // namespace

QVector<QPolygonF> LinePolylines(const std::vector<double> &x, const std::vector<double> &y, bool sortedByX,
                                 const PixelMapping &mapping, const QRectF &field)
{
    const double margin = 4 * std::max({field.width(), field.height(), 100.0});
    PolylineBuilder builder(field.adjusted(-margin, -margin, margin, margin));
    const size_t count = std::min(x.size(), y.size());
    if (!sortedByX) {
        QPointF last;
        bool hasLast = false;
        for (size_t i = 0; i < count; ++i) {
            const bool valid = Finite(x[i], y[i]);
            const QPointF p = valid ? mapping.ToPixel(x[i], y[i]) : QPointF();
            // Consecutive points on the same pixel add nothing to the picture.
            if (valid && hasLast && std::floor(p.x()) == std::floor(last.x()) &&
                std::floor(p.y()) == std::floor(last.y()) && i + 1 < count)
                continue;
            builder.Point(p, valid);
            last = p;
            hasLast = valid;
        }
        return builder.Take();
    }

    size_t first = 0, last = 0;
    VisibleRange(x, mapping.X, first, last);
    last = std::min(last, count);
    // One pixel column at a time: its first, lowest, highest and last point, in index order.
    size_t column[4];
    int used = 0;
    double columnKey = 0;
    auto flush = [&]() {
        std::sort(column, column + used);
        size_t previous = size_t(-1);
        for (int k = 0; k < used; ++k) {
            if (column[k] == previous)
                continue;
            previous = column[k];
            builder.Point(mapping.ToPixel(x[column[k]], y[column[k]]), true);
        }
        used = 0;
    };
    size_t lowest = 0, highest = 0;
    for (size_t i = first; i < last; ++i) {
        if (!std::isfinite(y[i])) {
            if (used)
                flush();
            builder.Point(QPointF(), false);
            continue;
        }
        const double px = ValueToPixel(x[i], mapping.X, mapping.XPixelAtMin, mapping.XPixelAtMax);
        const double key = std::floor(px);
        if (used && key == columnKey) {
            if (y[i] < y[lowest])
                lowest = i;
            if (y[i] > y[highest])
                highest = i;
            column[1] = lowest;
            column[2] = highest;
            column[3] = i;
            used = 4;
            continue;
        }
        if (used)
            flush();
        columnKey = key;
        lowest = highest = i;
        column[0] = i;
        used = 1;
    }
    if (used)
        flush();
    return builder.Take();
}
