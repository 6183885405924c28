#pragma once
// The legend of a fitted curve: the curve type's text with its coefficient placeholders
// replaced, each at its first occurrence, in the order A, B, Yo, Wo. A negative B, Yo or
// Wo takes the place of a "+" in front of its placeholder, so "Y=A·X+B" reads Y=2.1·;
// an empty text leaves its placeholder standing (a value that could not be computed).
#include <QString>

QString ChartFitLegend(const QString &type, const QString &aText, const QString &bText, const QString &yoText,
                       const QString &woText);
