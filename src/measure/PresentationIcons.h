#pragma once
// Images of the presentation windows' own tool buttons, drawn by the program.
#include <QIcon>
#include <QString>

// "dropLine", "clearLines" or "transfer"; a null icon for another key.
QIcon PresentationIcon(const QString &key);
