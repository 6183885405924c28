/*
 * Sets up the accelerometer window on its four line rows, adds a relative item per line and hides
 * averaging.
 */
#include "sensors/motion/N347FM.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>

TfmN347::TfmN347(QWidget *parent)
    : TfmThreeAxisWindow(std::span<const MotionLineRow, 4>(AccelerometerLines), true,
                         QStringLiteral("TfmN347"), parent)
{
    for (int line = 0; line < 4; ++line)
        AddRelativeItem(line);
    // This window does not average.
    edAVG->hide();
    chAVG->hide();
}
