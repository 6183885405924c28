/*
 * Hides inputs 2 and 3 of the four-input window: their chart toggles and plots.
 */
#include "sensors/gates/G341FM.h"

#include "platform/plot/XYPlot.h"

#include <QToolButton>

TfmG341::TfmG341(QWidget *parent) : TfmG348(parent)
{
    setWindowTitle(QStringLiteral("G341"));
    tb[2]->hide();
    tb[3]->hide();
    Plot[2]->hide();
    Plot[3]->hide();
}
