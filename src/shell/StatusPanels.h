#pragma once
// Widths of the main window's five status panels: 0 hints, 1 empty, 2 ports of the open
// devices, 3 elapsed measurement time, 4 clock. The last three are 1.5 times their sample
// texts, panel 1 fits its own text and panel 0 takes the rest of the bar.
#include <QList>
#include <QString>
#include <functional>

namespace StatusPanel
{
constexpr int Hint = 0;
constexpr int Empty = 1;
constexpr int Ports = 2;
constexpr int Elapsed = 3;
constexpr int Clock = 4;
constexpr int Count = 5;
} // namespace StatusPanel

// `textWidth` measures a text in the bar's font; `texts` holds the panels' current texts.
QList<int> StatusPanelWidths(int barWidth, const QList<QString> &texts,
                             const std::function<int(const QString &)> &textWidth);
