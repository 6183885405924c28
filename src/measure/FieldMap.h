#pragma once
// What the field-map window computes without the window: a point is made of the latest
// distance r and the latest induction B once both have arrived since the last point, and
// the curves (one per measuring height) export as column groups side by side.
#include <QList>
#include <QPointF>
#include <QStringList>
#include <optional>

class XYDataSeries;

class FieldMapPoint
{
public:
    // The point (r, B) when this value completes one; none otherwise. A second B before the
    // next r replaces the first.
    std::optional<QPointF> SetR(double r);
    std::optional<QPointF> SetB(double b);
    // Forgets values that have not made a point yet.
    void Reset() { m_arrived = 0; }
    double R() const { return m_r; }
    double B() const { return m_b; }

private:
    std::optional<QPointF> tryPoint();

    double m_r = 0;
    double m_b = 0;
    int m_arrived = 0; // bit 0: a new r, bit 1: a new B
};

// The export of the curves in plot order: a header group "Z<i>, мм", "r<i>, мм",
// "B<i>, мТл" per curve, then one row per point index with each curve's height (its legend
// from the third character on), r and B. Where a curve has no point at a row its three
// fields stay empty, so every value stays under its own header.
QStringList FieldMapExportLines(const QList<const XYDataSeries *> &curves);
