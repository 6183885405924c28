// The generator's entry.
#include "generator/GeneratorApp.h"

#include <QApplication>

// The QApplication must exist before GeneratorMain creates any widget.
int main(int argc, char **argv)
{
    QApplication application(argc, argv);
    return GeneratorMain();
}
