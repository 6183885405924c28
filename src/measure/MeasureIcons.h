#pragma once
// The images of the measurement windows' tool-bar actions, drawn by the program itself so
// that they look the same on every desktop theme.
#include <QIcon>
#include <QString>

// The image of an action by its key ("period", "export", "table", "picture", "autoMinX",
// "limitsX", "autoMaxX"); a null icon for an unknown key.
QIcon MeasureIcon(const QString &key);
