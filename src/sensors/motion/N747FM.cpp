#include "sensors/motion/N747FM.h"

#include "platform/plot/XYPlot.h"

#include <QComboBox>
#include <QToolButton>

TfmN747::TfmN747(QWidget *parent) : TfmN383(true, parent)
{
    LZeroLine = new LineMarker(Plot0, LineMarker::Horizontal);
    LZeroLine->setObjectName(QStringLiteral("LZeroLine"));
    LZeroLine->SetAxis(PlotAxis::Left);
    LZeroLine->SetPenColor(PlotColors::Purple);
    LZeroLine->SetPenStyle(Qt::DotLine);
    LZeroLine->SetDrawnAfterSeries(false);
    LZeroLine->SetPosition(0);
    LZeroLine->SetVisible(true);
    for (size_t line = 0; line < Lines.size(); ++line)
        Lines[line]->SetActive(line == 5);
    cbAccRange->hide();
    cbGyroRange->hide();
    tbToolsChooseCoords->hide();
}

void TfmN747::SetYRange(double min, double max)
{
    // Unlike the six-axis base, which ignores it, the stored MinY/MaxY become the gyro limits.
    TfmDatMeasureMDI::SetYRange(min, max);
    GyroMin = MinY;
    GyroMax = MaxY;
    ApplyGyroLimits();
}
