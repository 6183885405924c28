/*
 * Widths are set from the end of the list: the last four panels get measured widths and panel 0
 * takes what remains of the bar, never below zero.
 */
#include "shell/StatusPanels.h"

QList<int> StatusPanelWidths(int barWidth, const QList<QString> &texts,
                             const std::function<int(const QString &)> &textWidth)
{
    const int n = int(texts.size());
    QList<int> widths(n, 0);
    // With fewer than four texts every width stays zero.
    if (n < 4)
        return widths;
    widths[n - 4] = textWidth(texts[n - 4]);
    widths[n - 1] = int(1.5 * textWidth(QStringLiteral(" 88:88:88 ")));
    widths[n - 2] = int(1.5 * textWidth(QStringLiteral("88:88.8")));
    widths[n - 3] = int(1.5 * textWidth(QStringLiteral("88,88,88,88")));
    int rest = barWidth;
    for (int i = 1; i < n; ++i)
        rest -= widths[i];
    widths[0] = rest > 0 ? rest : 0;
    return widths;
}
