#pragma once
// The images of the main window's actions and the program's logo, drawn by the program
// itself so that they look the same on every desktop theme.
#include <QIcon>
#include <QPixmap>
#include <QString>

// The image of an action by its key ("connect", "start", "stop", ...); a null icon for an
// unknown or empty key.
QIcon ShellIcon(const QString &key);
// The application's icon.
QIcon ApplicationIcon();
// The logo of the about box, `size` pixels square.
QPixmap ProgramLogo(int size);
