#include "sensors/StreamPlotWindow.h"

#include "core/Functions.h"
#include "platform/NumberFormat.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYPlot.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{
LineMarker *makeMarker(XYPlot *plot, const char *name, PlotColor color)
{
    auto *marker = new LineMarker(plot, LineMarker::Vertical);
    marker->setObjectName(QString::fromLatin1(name));
    marker->SetPenColor(color);
    marker->SetPenWidth(2);
    marker->SetVisible(false);
    return marker;
}
} // namespace

tStreamPlotWindow::tStreamPlotWindow(QWidget *parent) : TfmDatMeasureMDI(parent)
{
    Plot0 = new XYPlot(this);
    Plot0->setObjectName(QStringLiteral("Plot0"));
    Plot0->SetZoomModifiers(Qt::AltModifier);
    for (PlotAxis *axis : {Plot0->LeftAxis(), Plot0->BottomAxis()}) {
        axis->SetTicks(11);
        axis->SetLabelFormat(QStringLiteral("###0.##"));
        axis->SetGridVisible(true);
    }
    Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
    ClientLayout()->addWidget(Plot0, 1);
    Line0 = new XYLine(Plot0);
    Line0->setObjectName(QStringLiteral("Line0"));
    Line0->SetPenColor(PlotColors::Red);
    Line0->SetPenWidth(2);
    LineMarker0 = makeMarker(Plot0, "LineMarker0", PlotColors::Yellow);
    LineMarker0->SetDrawnAfterSeries(true);
    StaticMarker0 = makeMarker(Plot0, "StaticMarker0", PlotColors::Lime);

    lbData = new QLabel(cbMDI);
    lbData->setObjectName(QStringLiteral("lbData"));
    lbData->hide();
    lbData->installEventFilter(this);
    AddToControlBar(lbData);
    bb0 = new QPushButton(QStringLiteral(">>"), Plot0);
    bb0->setObjectName(QStringLiteral("bb0"));
    bb0->setToolTip(QStringLiteral("Передать точку в таблицу"));
    bb0->setFixedSize(32, 24);
    bb0->hide();
    Plot0->installEventFilter(this);

    connect(Plot0, &XYPlot::MouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                Guarded([&] { Plot0MouseUp(button, x, y); });
            });
    connect(Plot0, &XYPlot::DoubleClicked, this, [this] { Plot0DblClick(); });
    connect(Plot0, &XYPlot::ZoomAboutToHappen, this, [this](PlotAxis *axis) { Plot0AxisZoom(axis); });
    connect(bb0, &QPushButton::clicked, this, [this] { Guarded([this] { bb0Click(); }); });
}

QString tStreamPlotWindow::LeftCaption() const
{
    return Plot0->LeftAxis()->Caption();
}

QString tStreamPlotWindow::BottomCaption() const
{
    return Plot0->BottomAxis()->Caption();
}

QString tStreamPlotWindow::Fx(double value) const
{
    return FormatFloat(FormatX, value, DecimalSeparator());
}

QString tStreamPlotWindow::Fy(double value) const
{
    return FormatFloat(FormatY, value, DecimalSeparator());
}

void tStreamPlotWindow::SetActionsEnabled(bool on)
{
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(on);
}

void tStreamPlotWindow::SetXRange(double min, double max)
{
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

void tStreamPlotWindow::Plot0DblClick()
{
    for (PlotAxis *axis : {Plot0->LeftAxis(), Plot0->BottomAxis(), Plot0->RightAxis(), Plot0->TopAxis()})
        PopAxisRange(axis);
}

void tStreamPlotWindow::Plot0AxisZoom(PlotAxis *axis)
{
    PushAxisRange(axis);
}

void tStreamPlotWindow::lbDataDblClick()
{
    QGuiApplication::clipboard()->setText(lbData->text());
}

void tStreamPlotWindow::FormResize()
{
    bb0->move(Plot0->width() - bb0->width() - 5, 5);
    bb0->raise();
}

bool tStreamPlotWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Plot0 && event->type() == QEvent::Resize)
        FormResize();
    if (watched == lbData && event->type() == QEvent::MouseButtonDblClick)
        lbDataDblClick();
    return TfmDatMeasureMDI::eventFilter(watched, event);
}
