/*
 * Builds a measurement window around one XY plot: a red line, a yellow vertical marker drawn over
 * the series, a fixed lime marker, a hidden data label and a hidden ">>" button. All six are
 * handed to a tMarkedPlot together with the window. The range setters pass to the base class first
 * and then copy its MinX/MaxX or MinY/MaxY onto the axes, so the base holds the values and the
 * plot follows them. Each reply to a minimum or maximum query moves one end of the Y range and
 * keeps the other.
 */
#include "sensors/StreamPlotWindow.h"

#include "core/Functions.h"
#include "platform/NumberFormat.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYPlot.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

tStreamPlotWindow::tStreamPlotWindow(QWidget *parent) : TfmDatMeasureMDI(parent)
{
    Plot0 = new XYPlot(this);
    Plot0->setObjectName(QStringLiteral("Plot0"));
    Plot0->SetZoomModifiers(Qt::AltModifier);
    // Both axes get the same 11 ticks, label format and grid.
    for (PlotAxis *axis : {Plot0->LeftAxis(), Plot0->BottomAxis()}) {
        axis->SetTicks(11);
        axis->SetLabelFormat(QStringLiteral("###0.##"));
        axis->SetGridVisible(true);
    }
    // The axes start from the range the base window already holds.
    Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
    ClientLayout()->addWidget(Plot0, 1);
    Line0 = new XYLine(Plot0);
    Line0->setObjectName(QStringLiteral("Line0"));
    Line0->SetPenColor(PlotColors::Red);
    Line0->SetPenWidth(2);
    LineMarker0 = NewPlotMarker(Plot0, "LineMarker0", LineMarker::Vertical, PlotColors::Yellow);
    LineMarker0->SetDrawnAfterSeries(true);
    StaticMarker0 = NewPlotMarker(Plot0, "StaticMarker0", LineMarker::Vertical, PlotColors::Lime);

    lbData = new QLabel(cbMDI);
    lbData->setObjectName(QStringLiteral("lbData"));
    lbData->hide();
    AddToControlBar(lbData);
    // The button's parent is the plot, not the control bar, so it is placed over the plot area.
    bb0 = new QPushButton(QStringLiteral(">>"), Plot0);
    bb0->setObjectName(QStringLiteral("bb0"));
    bb0->setToolTip(QStringLiteral("Передать точку в таблицу"));
    bb0->setFixedSize(32, 24);
    bb0->hide();
    Marks = new tMarkedPlot(*this, {Plot0, Line0, LineMarker0, StaticMarker0, lbData, bb0});

    // Only the button and the coordinates reach Plot0MouseUp; the keyboard modifiers are dropped.
    connect(Plot0, &XYPlot::MouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                Guarded([&] { Plot0MouseUp(button, x, y); });
            });
    connect(bb0, &QPushButton::clicked, this, [this] { Guarded([this] { bb0Click(); }); });
}

void tStreamPlotWindow::SetActionsEnabled(bool on)
{
    // findChildren searches recursively, so this switches every action anywhere below the window.
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(on);
}

void tStreamPlotWindow::SetXRange(double min, double max)
{
    // The base call comes first so that MinX and MaxX already hold the new values when the axis
    // reads them.
    TfmDatMeasureMDI::SetXRange(min, max);
    Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
}

void tStreamPlotWindow::SetYRange(double min, double max)
{
    TfmDatMeasureMDI::SetYRange(min, max);
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
}

void tStreamPlotWindow::OnGetMinValue(const QString &, const QString &reply, bool &handled)
{
    // The reply is trimmed and its decimal separator adjusted before it is parsed as a
    // local-format number.
    const double min = StrToFloatLocal(FixDecimalSeparator(reply.trimmed()));
    // Only the lower end changes; the current MaxY is kept.
    SetYRange(min, MaxY);
    handled = true;
}

void tStreamPlotWindow::OnGetMaxValue(const QString &, const QString &reply, bool &handled)
{
    const double max = StrToFloatLocal(FixDecimalSeparator(reply.trimmed()));
    SetYRange(MinY, max);
    handled = true;
}
