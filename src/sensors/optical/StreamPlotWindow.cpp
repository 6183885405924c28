/*
 * Builds the shared plot window. The plot, Line0, both markers, the readout label and the table
 * button are created here and handed together to tMarkedPlot, which places the markers and builds
 * the readouts. Mouse releases and table-button clicks are routed through Guarded to the pure
 * virtual handlers of the derived windows.
 */
#include "sensors/optical/StreamPlotWindow.h"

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
    Plot0 = NewMeasurePlot(this, true);
    Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
    ClientLayout()->addWidget(Plot0, 1);
    Line0 = NewMeasureLine(Plot0);
    NewPointMarkers(Plot0, LineMarker0, StaticMarker0);

    lbData = NewReadoutLabel(cbMDI);
    AddToControlBar(lbData);
    bb0 = NewTableButton(Plot0);
    bb0->setToolTip(QStringLiteral("Передать точку в таблицу"));
    bb0->hide();
    Marks = new tMarkedPlot(*this, {Plot0, Line0, LineMarker0, StaticMarker0, lbData, bb0});

    connect(Plot0, &XYPlot::MouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                Guarded([&] { Plot0MouseUp(button, x, y); });
            });
    connect(bb0, &QPushButton::clicked, this, [this] { Guarded([this] { bb0Click(); }); });
}

void tStreamPlotWindow::SetActionsEnabled(bool on)
{
    // Every QAction among the window's children is switched, wherever it was created.
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(on);
}

void tStreamPlotWindow::OnGetMinValue(const QString &, const QString &reply, bool &handled)
{
    // Only the lower limit changes and the upper stays MaxY; OnGetMaxValue does the reverse.
    const double min = StrToFloatLocal(FixDecimalSeparator(reply.trimmed()));
    SetYRange(min, MaxY);
    handled = true;
}

void tStreamPlotWindow::OnGetMaxValue(const QString &, const QString &reply, bool &handled)
{
    const double max = StrToFloatLocal(FixDecimalSeparator(reply.trimmed()));
    SetYRange(MinY, max);
    handled = true;
}
