/*
 * Builders and helpers shared by the gate windows. Plots, step lines and markers are made with
 * fixed axes and styles, and ReportBlock hands a parsed block's log lines and unplugged count to
 * the program log and app messages. On a click, CountReadout finds the nearest point, lets
 * PlaceMarker move a marker onto it, then fills the label and broadcasts the moved marker.
 */
#include "sensors/gates/GateWindowParts.h"

#include "core/LogFile.h"
#include "measure/MarkedPlot.h"
#include "measure/MeasureMDIFM.h"
#include "platform/AppMessage.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"

#include <QLabel>
#include <QToolButton>

namespace gate
{

XYPlot *MakeSignalPlot(QWidget *parent, const QString &name, int bottomTicks, double bottomMax)
{
    auto *plot = new XYPlot(parent);
    plot->setObjectName(name);
    plot->SetZoomModifiers(Qt::AltModifier);
    plot->LeftAxis()->SetTicks(3);
    // The margin of 0.1 keeps the 0 and 1 levels of a step line off the plot's edges.
    plot->LeftAxis()->SetMinMax(-0.1, 1.1);
    plot->LeftAxis()->SetLabelFormat(QStringLiteral("###0.##"));
    plot->BottomAxis()->SetCaption(QStringLiteral("t, с"));
    plot->BottomAxis()->SetTicks(bottomTicks);
    plot->BottomAxis()->SetLabelFormat(QStringLiteral("###0.##"));
    plot->BottomAxis()->SetMinMax(0, bottomMax);
    return plot;
}

XYLine *MakeStepLine(XYPlot *plot, const QString &name)
{
    auto *line = new XYLine(plot);
    line->setObjectName(name);
    line->SetPenColor(PlotColors::Red);
    line->SetPenWidth(2);
    line->SetPointsVisible(false);
    return line;
}

LineMarker *MakeMarker(XYPlot *plot, const QString &name, PlotColor color)
{
    LineMarker *marker = NewPlotMarker(plot, name, LineMarker::Vertical, color);
    marker->SetDrawnAfterSeries(color == PlotColors::Yellow);
    return marker;
}

void ReportBlock(const GateStream::Output &block, int tag)
{
    for (const QString &line : block.logLines)
        LogToProgramLog(line);
    // Each counted unplugged byte posts its own message, so a block with two of them posts two for
    // the same tag.
    for (int i = 0; i < block.unplugged; ++i)
        PostAppMessage(AppMsg::SensorUnplugged, tag, 0);
}

QString Format(const QString &pattern, double value)
{
    return FormatFloat(pattern, value, DecimalSeparator());
}

bool ShowViewReply(QToolButton *button, const QString &reply)
{
    if (reply != QLatin1String("N") && reply != QLatin1String("P"))
        return false;
    button->setText(reply);
    button->setChecked(reply == QLatin1String("N"));
    return true;
}

double PlaceMarker(XYLine *line, int index, Qt::MouseButton button, LineMarker *lineMarker,
                   LineMarker *staticMarker)
{
    // Both buttons place a marker at the point's time, not at the clicked time, so markers always
    // stand on a sample.
    const double px = line->X(index);
    if (button == Qt::LeftButton) {
        lineMarker->SetPosition(px);
        lineMarker->SetVisible(true);
        lineMarker->SetTag(index);
        // The difference uses wherever the reference marker stands, shown or not. For example, a
        // line marker at 2.5 and a reference at 1.0 give 1.5.
        return px - staticMarker->Position();
    }
    staticMarker->SetPosition(px);
    staticMarker->SetVisible(true);
    staticMarker->SetTag(index);
    // The line marker keeps its old position, so the answer is the line marker minus the new
    // reference. For example, a line marker at 2.5 and a reference placed at 3.0 give -0.5.
    lineMarker->SetVisible(true);
    return lineMarker->Position() - staticMarker->Position();
}

void CountReadout(TfmMeasureMDI &window, XYLine *line, LineMarker *lineMarker, LineMarker *staticMarker,
                  QLabel *label, Qt::MouseButton button, int x)
{
    // Any other button, or an empty line, leaves the markers and the label untouched.
    if (line->Count() == 0 || (button != Qt::LeftButton && button != Qt::RightButton))
        return;
    XYPlot *plot = line->Plot();
    const QString left = plot->LeftAxis()->Caption();
    const QString bottom = plot->BottomAxis()->Caption();
    const int index = line->NearestByX(plot->BottomAxis()->PixelToValue(x));
    const double px = line->X(index), py = line->Y(index);
    const double difference = PlaceMarker(line, index, button, lineMarker, staticMarker);
    if (button == Qt::LeftButton) {
        // The label has three lines separated by CR LF: the value, the time, and the time from the
        // reference. Each is in the window's number patterns.
        label->setText(left + QStringLiteral(" = ") + Format(window.FormatY, py) + QStringLiteral("\r\n") +
                       bottom + QStringLiteral(" = ") + Format(window.FormatX, px) + QStringLiteral("\r\nd") +
                       bottom + QStringLiteral(" = ") + Format(window.FormatX, difference));
        label->show();
        window.SetStatusText(left + QStringLiteral(" = ") + Format(window.FormatY, py));
        window.BroadcastMarker(lineMarker);
        return;
    }
    // The right button's readout holds only the time between the two markers.
    label->setText(QStringLiteral(" ") + bottom + QStringLiteral(" = ") + Format(window.FormatX, difference));
    label->show();
    window.BroadcastMarker(staticMarker);
}

} // namespace gate
