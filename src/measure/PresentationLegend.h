#pragma once
// The legend box the presentation windows paint over their plot after every redraw: one row
// per visible series that holds points, a sample of the series and its caption, on a silver
// box framed in black, in the top-left or the bottom-left corner of the plot field.
#include <QRect>
#include <optional>

class QPainter;
class XYPlot;

enum class LegendCorner { TopLeft, BottomLeft };

// Where the box goes for `rows` rows of height rowHeight and text at most textWidth wide;
// none when there is no row or the box would not fit the field.
std::optional<QRect> LegendBoxRect(const QRect &field, int rowHeight, int textWidth, int rows,
                                   LegendCorner corner);

void DrawPresentationLegend(XYPlot *plot, QPainter &painter, LegendCorner corner);
