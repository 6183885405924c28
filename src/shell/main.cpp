// The program entry: default font first, then the start routine, whose result is the
// exit code.
#include "shell/Application.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    SetTrueTypeFont();
    return ApplicationMain();
}
