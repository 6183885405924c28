/*
 * Lays out the shared counting window: a vertical splitter with the signal plot over the count
 * plot, a hidden readout label on the control bar, and Plot1's mouse, double-click and zoom
 * signals routed to the marker readout and to an axis-range history. ParseData decodes each block
 * and hands its first channel to the subclass's AddData. Subclasses call BeginCounting and
 * EndCounting around a run.
 */
#include "sensors/gates/CountWindow.h"

#include "platform/plot/LineMarker.h"
#include "platform/plot/XYLine.h"
#include "platform/plot/XYPlot.h"
#include "sensors/gates/GateWindowParts.h"

#include <QLabel>
#include <QSplitter>
#include <QVBoxLayout>

TfmCountWindow::TfmCountWindow(QWidget *parent, const QString &name, double maxX, int signalTicks,
                               double period, const QString &countCaption)
    : TfmBinMeasureMDI(parent)
{
    setObjectName(name);
    MinX = 0;
    MaxX = maxX;

    slV = new QSplitter(Qt::Vertical, this);
    slV->setObjectName(QStringLiteral("slV"));
    ClientLayout()->addWidget(slV, 1);
    Plot0 = gate::MakeSignalPlot(slV, QStringLiteral("Plot0"), signalTicks, period);
    // The signal plot zooms and pans only along time, so its level axis keeps the range the
    // subclasses set.
    Plot0->SetZoomDirections(Qt::Horizontal);
    Plot0->SetPanDirections(Qt::Horizontal);
    Line0 = gate::MakeStepLine(Plot0, QStringLiteral("Line0"));

    Plot1 = new XYPlot(slV);
    Plot1->setObjectName(QStringLiteral("Plot1"));
    Plot1->SetZoomModifiers(Qt::AltModifier);
    Plot1->LeftAxis()->SetCaption(countCaption);
    Plot1->LeftAxis()->SetTicks(11);
    Plot1->LeftAxis()->SetMinMax(0, 100);
    Plot1->BottomAxis()->SetCaption(QStringLiteral("t, c"));
    Plot1->BottomAxis()->SetTicks(7);
    Plot1->BottomAxis()->SetMinMax(0, maxX);
    for (PlotAxis *axis : {Plot1->LeftAxis(), Plot1->BottomAxis()})
        axis->SetLabelFormat(QStringLiteral("###0.##"));
    Line1 = new XYLine(Plot1);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->SetPenColor(PlotColors::Red);
    Line1->SetPointsVisible(true);
    LineMarker1 = gate::MakeMarker(Plot1, QStringLiteral("LineMarker1"), PlotColors::Yellow);
    StaticMarker1 = gate::MakeMarker(Plot1, QStringLiteral("StaticMarker1"), PlotColors::Lime);
    slV->addWidget(Plot0);
    slV->addWidget(Plot1);
    // The signal plot starts 120 px high and the count plot 300 px.
    slV->setSizes({120, 300});

    lbData = new QLabel(cbMDI);
    lbData->setObjectName(QStringLiteral("lbData"));
    lbData->hide();
    AddToControlBar(lbData);

    connect(Plot1, &XYPlot::MouseUp, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int) {
        Guarded([&] { Plot1MouseUp(button, x); });
    });
    connect(Plot1, &XYPlot::DoubleClicked, this, [this] { Plot1DblClick(); });
    // Each axis's range is pushed before it zooms, so one double-click undoes one zoom step on all
    // four axes.
    connect(Plot1, &XYPlot::ZoomAboutToHappen, this, [this](PlotAxis *axis) { PushAxisRange(axis); });
}

void TfmCountWindow::ParseData(const QByteArray &bytes)
{
    GateStream::Output block;
    GateStream(GateStream::Form::OneInput, false, Period).Parse(bytes, block);
    gate::ReportBlock(block, Tag);
    // Line0's invalidation is locked while AddData runs, since the subclasses rewrite Line0 there
    // through m_steps.SyncTo; only channel 0 of the block is used.
    Line0->SetLockInvalidate(true);
    AddData(block.channels[0], 0);
    Line0->SetLockInvalidate(false);
}

void TfmCountWindow::Plot1MouseUp(Qt::MouseButton button, int x)
{
    // The readout waits for the end of the measurement.
    if (!acToolsFreq->isEnabled())
        return;
    gate::CountReadout(*this, Line1, LineMarker1, StaticMarker1, lbData, button, x);
}

void TfmCountWindow::Plot1DblClick()
{
    for (PlotAxis *axis : {Plot1->LeftAxis(), Plot1->BottomAxis(), Plot1->RightAxis(), Plot1->TopAxis()})
        PopAxisRange(axis);
}

void TfmCountWindow::BeginCounting()
{
    Plot1->SetZoomEnabled(false);
    Plot1->SetPanEnabled(false);
    // The step series and Line0, which is synced from it, are cleared together so both begin
    // empty.
    m_steps.Clear();
    Line0->Clear();
    Line1->Clear();
    LineMarker1->SetVisible(false);
    StaticMarker1->SetVisible(false);
    Count = 0;
}

void TfmCountWindow::EndCounting()
{
    Plot1->SetZoomEnabled(true);
    Plot1->SetPanEnabled(true);
}
