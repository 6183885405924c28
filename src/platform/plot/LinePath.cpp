/*
 * Turns data series into pixel polylines for drawing. Points are mapped through PixelMapping and
 * then fed to PolylineBuilder. The builder splits lines at non-finite points and clips every
 * segment to a rectangle far larger than the field. Unsorted data is passed point by point,
 * skipping repeats on the same pixel. Data sorted by x is limited to its visible index range and
 * reduced in each pixel column to at most four points, which keeps the drawn shape of dense data.
 */
#include "platform/plot/LinePath.h"

#include <algorithm>
#include <cmath>

QPointF PixelMapping::ToPixel(double x, double y) const
{
    return QPointF(ValueToPixel(x, X, XPixelAtMin, XPixelAtMax),
                   ValueToPixel(y, Y, YPixelAtMin, YPixelAtMax));
}

// Expects x sorted ascending; the range ends are put in order first. The found range is widened by
// one index on each side so lines running into and out of the field are drawn: x 0,1,2,3,4 with
// range 1.5..2.5 gives first 1 and last 4, exclusive.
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
        // A non-finite point ends the current line and forgets the last point, so no segment
        // bridges the gap.
        if (!valid) {
            Break();
            m_hasLast = false;
            return;
        }
        if (!m_hasLast) {
            m_last = p;
            m_hasLast = true;
            // A first point outside the guard starts nothing; the clipped entry point of the next
            // segment starts the line instead.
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
            // Equal consecutive points are not appended twice.
            if (m_current.back() != b)
                m_current.append(b);
            return;
        }
        QPointF from = a, to = b;
        // A segment that misses the guard entirely ends the current line.
        if (!Clip(from, to)) {
            Break();
            return;
        }
        // A segment entering from outside starts a new line at its entry point.
        if (m_current.isEmpty() || m_current.back() != from)
            Start(from);
        m_current.append(to);
        // When the segment leaves the guard, the line ends at the exit point.
        if (!bInside)
            Break();
    }

    // Liang-Barsky clipping of the segment to the guard rectangle.
    bool Clip(QPointF &a, QPointF &b) const
    {
        const double dx = b.x() - a.x(), dy = b.y() - a.y();
        // t0 and t1 are the parameters along a to b where the segment enters and leaves. Each side
        // narrows them, and t0 > t1 means a miss. A side parallel to the segment (p of 0) rejects
        // it only when the start lies outside that side.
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
    // A field of 800 × 600 gives a margin of 3200 pixels on each side, and even a tiny field gets
    // at least 400.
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
            // The i + 1 < count test above lets the final point always through, so the line ends
            // where the data ends.
            builder.Point(p, valid);
            last = p;
            hasLast = valid;
        }
        return builder.Take();
    }

    size_t first = 0, last = 0;
    VisibleRange(x, mapping.X, first, last);
    // Clamped to the shorter array, since y may hold fewer values than x.
    last = std::min(last, count);
    const auto columnOf = [&](size_t i) {
        return std::floor(ValueToPixel(x[i], mapping.X, mapping.XPixelAtMin, mapping.XPixelAtMax));
    };
    // One pixel column at a time: its first, lowest, highest and last point, in index order.
    // The x values are sorted, so a column is a run of indices; its end is found by a
    // galloping search, and only the y values are walked point by point.
    size_t i = first;
    while (i < last) {
        const double key = columnOf(i);
        // The probe distance doubles, so high goes to i+1, i+3, i+7 and so on until it leaves the
        // column or reaches last.
        size_t step = 1, low = i, high = i + 1;
        while (high < last && columnOf(high) == key) {
            low = high;
            step *= 2;
            high = std::min(last, high + step);
        }
        // columnOf(low) == key; the run ends in (low, high].
        while (high - low > 1) {
            const size_t middle = low + (high - low) / 2;
            if (columnOf(middle) == key)
                low = middle;
            else
                high = middle;
        }
        const size_t end = high;
        while (i < end) {
            // A non-finite y splits the line even inside one column.
            if (!std::isfinite(y[i])) {
                builder.Point(QPointF(), false);
                ++i;
                continue;
            }
            // The finite run [i, stop) of this column.
            size_t lowest = i, highest = i, stop = i + 1;
            double minimum = y[i], maximum = y[i];
            for (; stop < end; ++stop) {
                const double value = y[stop];
                if (!std::isfinite(value))
                    break;
                if (value < minimum) {
                    minimum = value;
                    lowest = stop;
                } else if (value > maximum) {
                    maximum = value;
                    highest = stop;
                }
            }
            // The first, lowest, highest and last points of the run are sorted back into index
            // order so the line follows the data. For y 5, 9, 1 at indices 10 to 12, the set 10,
            // 12, 11, 12 becomes 10, 11, 12 once the repeat is dropped.
            size_t kept[4] = {i, lowest, highest, stop - 1};
            std::sort(kept, kept + 4);
            for (int k = 0; k < 4; ++k) {
                if (k > 0 && kept[k] == kept[k - 1])
                    continue;
                builder.Point(mapping.ToPixel(x[kept[k]], y[kept[k]]), true);
            }
            i = stop;
        }
    }
    return builder.Take();
}
