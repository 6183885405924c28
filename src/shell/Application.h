#pragma once
// The start routine and what the entry does before it.
#include <QString>

// Makes "Tahoma" the default font of every window made afterwards; the font's other
// properties stay.
void SetTrueTypeFont();

// Names the application, gives it its icon and lets the driver tables warn through the
// program's message boxes. ApplicationMain calls it first.
void PrepareApplication();

// The name of the program's single-copy lock and of its socket.
QString ProgramInstanceKey();

// Runs the program: the log, the main window, the message loop. Needs the QApplication
// made by the entry; always returns 0.
//
// With VELTRIN_QUIT_AFTER_MS=<n> in the environment the main window, once shown, reports
// its title on the standard error stream and the program ends n ms later, so whole-program
// tests can start and stop it without a user; a request of a second copy to come to the
// front is reported as "MAIN WINDOW ACTIVATED".
int ApplicationMain();
