#pragma once
// The driver tables (FTDI, BLE) cannot show a window themselves: when they fail to bind
// while no program log exists they hand their warning to the window layer. These handlers
// show it as the program's warning box (caption 20001, warning icon, OK).
#include <QString>

// Shows one warning of a driver table.
void ShowDriverWarning(const QString &text);
// Makes both driver tables report through ShowDriverWarning; the start routine calls it
// before anything binds a table.
void InstallDriverWarningHandlers();
