// The two-channel window after a run: one marker index for all three plots (their lines
// hold the same number of points, point i of each from the same pair of blocks), the
// readout of the marked point, the point buttons, zoom history and the layout.
#include "sensors/twochannel/TwoChannelWindow.h"

#include "platform/AppMessage.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"

#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStackedWidget>

int TfmTwoChannel::NearestPoint(const XYLine *line, double x, double y, bool both)
{
    int best = -1;
    double bestDistance = 0;
    for (int i = 0; i < line->Count(); ++i) {
        const double dx = line->X(i) - x;
        const double dy = both ? line->Y(i) - y : 0;
        const double distance = dx * dx + dy * dy;
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

void TfmTwoChannel::ShowPoint(int i, bool line, bool announce)
{
    const struct {
        XYLine *line;
        LineMarker *lineMarker, *staticMarker;
    } plots[] = {{LineFX, LineMarkerFX, StaticMarkerFX},
                 {LineF, LineMarkerF, StaticMarkerF},
                 {LineX, LineMarkerX, StaticMarkerX}};
    for (const auto &p : plots) {
        if (i >= p.line->Count())
            continue;
        LineMarker *marker = line ? p.lineMarker : p.staticMarker;
        marker->SetPosition(p.line->X(i));
        marker->SetVisible(true);
        marker->SetTag(i);
        if (!line && !p.lineMarker->Visible() && p.line->Count() > 0) {
            p.lineMarker->SetPosition(p.line->X(0));
            p.lineMarker->SetVisible(true);
            p.lineMarker->SetTag(0);
        }
    }
    if (announce && m_d.AnnouncesMarkers)
        BroadcastMarker(line ? LineMarkerF : StaticMarkerF);

    const QChar point = DecimalSeparator();
    const QStringList parts = {
        PlotF->LeftAxis()->Caption() + QStringLiteral(" = ") + FormatFloat(FormatY, LineF->Y(i), point),
        PlotX->LeftAxis()->Caption() + QStringLiteral(" = ") + FormatFloat(FormatY1, LineX->Y(i), point),
        PlotF->BottomAxis()->Caption() + QStringLiteral(" = ") +
            FormatFloat(FormatX, LineMarkerF->Position() - StaticMarkerF->Position(), point)};
    lbData->setText(parts.join(QStringLiteral("\r\n")));
    lbData->show();
    SetStatusText(parts.join(u'\t'));
}

void TfmTwoChannel::PlotMouseUp(XYPlot *plot, Qt::MouseButton button, int x, int y)
{
    if (bb0->isHidden() || (button != Qt::LeftButton && button != Qt::RightButton))
        return;
    XYLine *line = plot == PlotFX ? LineFX : plot == PlotF ? LineF : LineX;
    const double xc = plot->BottomAxis()->PixelToValue(x);
    const double yc = plot->LeftAxis()->PixelToValue(y);
    const int i = NearestPoint(line, xc, yc, plot == PlotFX);
    // Markers sit on points; an empty line has none.
    if (i < 0)
        return;
    ShowPoint(i, button == Qt::LeftButton, true);
}

void TfmTwoChannel::PlotDblClick(XYPlot *plot)
{
    for (PlotAxis *axis : {plot->LeftAxis(), plot->BottomAxis(), plot->RightAxis(), plot->TopAxis()})
        PopAxisRange(axis);
}

void TfmTwoChannel::PlotAxisZoom(XYPlot *, PlotAxis *axis)
{
    PushAxisRange(axis);
}

void TfmTwoChannel::bbClick()
{
    // The reference at 0 makes the stored abscissa the X value itself.
    const double reference = StaticMarkerFX->Position();
    StaticMarkerFX->SetPosition(0);
    try {
        SendPointToTable(this, LineMarkerFX, StaticMarkerFX, LineFX, true);
    } catch (...) {
        StaticMarkerFX->SetPosition(reference);
        throw;
    }
    StaticMarkerFX->SetPosition(reference);
    if (m_d.PostsStoredPoint)
        PostAppMessage(AppMsg::SyncPointStore, Tag, 0);
}

void TfmTwoChannel::acChangeXLimitsExecute()
{
    if (nb->currentIndex() != 0) {
        TfmDatCMeasureMDI::acChangeXLimitsExecute();
        return;
    }
    // The dialog edits MinX, MaxX in FormatX and applies them through SetXRange, which on
    // this page sets the X-quantity axes; the time range and format are put back after.
    const double minX = MinX, maxX = MaxX;
    const QString formatX = FormatX;
    MinX = XMin;
    MaxX = XMax;
    FormatX = FormatY1;
    try {
        TfmDatCMeasureMDI::acChangeXLimitsExecute();
    } catch (...) {
        MinX = minX;
        MaxX = maxX;
        FormatX = formatX;
        throw;
    }
    XMin = MinX;
    XMax = MaxX;
    MinX = minX;
    MaxX = maxX;
    FormatX = formatX;
}

void TfmTwoChannel::FormResize()
{
    const int height = Splitter1->height() - Splitter1->handleWidth();
    if (height > 0)
        Splitter1->setSizes({height / 2, height - height / 2});
}

bool TfmTwoChannel::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        // The buttons follow their plots; the split is reset only when the window is
        // resized, so a split the user dragged stays until then.
        if (watched == Splitter1)
            FormResize();
        else if (watched == PlotFX || watched == PlotF)
            for (QPushButton *button : {bb0, bb1})
                if (button->parentWidget() == watched) {
                    button->move(static_cast<QWidget *>(watched)->width() - button->width() - 5, 5);
                    button->raise();
                }
    }
    return TfmDatCMeasureMDI::eventFilter(watched, event);
}
