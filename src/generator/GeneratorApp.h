#pragma once
// The generator's start routine: one copy per user, the window over the ALSA sound
// output and mixer, the message loop.

// Needs the QApplication made by the entry; returns the exit code.
//
// With VELTRIN_QUIT_AFTER_MS=<n> in the environment the window, once shown, reports its
// title on the standard error stream and the program ends n ms later, so whole-program
// tests can start and stop it without a user; a request of a second copy to come to the
// front is reported as "MAIN WINDOW ACTIVATED".
int GeneratorMain();
