/*
 * Turns the two-channel window into a pair of time plots: channel 0 on PlotF and channel 1 on
 * PlotX, whose bottom axes mirror each other's range. StartMeasure and StopMeasure call
 * TfmDatCMeasureMDI directly, not TfmTwoChannel, then restart the pairing and lock actions, zoom
 * and pan while m_running is set. Clicks either put time markers on the nearest point or, with
 * sbMarker checked, put horizontal value markers on PlotX. A double click on stbData toggles
 * LineC, a curve derived from LineF in blocks of 20 points.
 */
#include "sensors/twochannel/Y887FM.h"

#include "core/Functions.h"
#include "core/LogFile.h"
#include "measure/MarkedPlot.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <tuple>

namespace
{

// Markers are not announced and stored points are not posted. A null FormatY1Name keeps the work
// from changing FormatY1. X defaults to -15..15.
const TwoChannelDescriptor y887{
    .ChannelKey = "SRC_CHANNEL",
    .Items = {"Абсолютное давление", "Пульсации"},
    .Pages = {"P(Q)", "P(t); Q(t)"},
    .FirstPage = 1,
    .FCaption = "P, мм рт. ст.",
    .XCaption = "Давление",
    .XTimeCaption = "Давление",
    .XMinName = "X_MIN",
    .XMaxName = "X_MAX",
    .XMinDefault = -15,
    .XMaxDefault = 15,
    .FormatY1 = "",
    .ExtraQueries = {},
    .FormatY1Name = nullptr,
    .AnnouncesMarkers = false,
    .PostsStoredPoint = false,
};

} // namespace

TfmY887::TfmY887(QWidget *parent) : TfmTwoChannel(y887, parent)
{
    // Two time plots and no F(X) page.
    cbView->hide();
    nb->setCurrentIndex(1);
    tbYAxis->hide();
    chAVG->setFixedWidth(0);
    bb0->hide();
    bb1->hide();
    PlotX->LeftAxis()->SetMinMax(-15, 15);

    sbMarker = new QToolButton(cbMDI);
    sbMarker->setObjectName(QStringLiteral("sbMarker"));
    sbMarker->setText(QStringLiteral("—"));
    sbMarker->setToolTip(QStringLiteral("Фиксирует на экране вертикальные маркеры"));
    sbMarker->setCheckable(true);
    sbMarker->setAutoRaise(true);
    AddToControlBar(sbMarker);

    LineC = new XYLine(PlotX);
    LineC->setObjectName(QStringLiteral("LineC"));
    LineC->SetPenColor(PlotColors::Teal);
    LineC->SetPenWidth(2);
    // LineC starts hidden; stbDataDblClick fills it and shows it.
    LineC->SetActive(false);
    // The horizontal markers are used only while sbMarker is checked.
    hStaticMarkerX = NewPlotMarker(PlotX, "hStaticMarkerX", LineMarker::Horizontal, PlotColors::Blue);
    hLineMarkerX = NewPlotMarker(PlotX, "hLineMarkerX", LineMarker::Horizontal, PlotColors::Fuchsia);

    // One time axis for both plots: a zoom or pan of either moves the other.
    connect(PlotF->BottomAxis(), &PlotAxis::Changed, this, [this] { mirrorTimeAxis(PlotF, PlotX); });
    connect(PlotX->BottomAxis(), &PlotAxis::Changed, this, [this] { mirrorTimeAxis(PlotX, PlotF); });
    // The filter catches double clicks on stbData, which toggle LineC.
    stbData->installEventFilter(this);
}

void TfmY887::mirrorTimeAxis(XYPlot *from, XYPlot *to)
{
    // Setting the other plot's axis fires its Changed signal, which calls back with the plots
    // swapped. The flag ends that echo, and the equal-range check skips a set that would change
    // nothing.
    if (m_mirroring)
        return;
    const AxisRange range = from->BottomAxis()->Range();
    if (to->BottomAxis()->Range().Min == range.Min && to->BottomAxis()->Range().Max == range.Max)
        return;
    m_mirroring = true;
    to->BottomAxis()->SetMinMax(range.Min, range.Max);
    m_mirroring = false;
}

bool TfmY887::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == stbData && event->type() == QEvent::MouseButtonDblClick)
        Guarded([this] { stbDataDblClick(); });
    return TfmTwoChannel::eventFilter(watched, event);
}

void TfmY887::OnLimit(const QString &reply, bool &handled, bool isMax)
{
    // Does not call TfmTwoChannel::OnLimit. A channel 0 limit sets PlotF's value range through
    // SetYRange, and a channel 1 limit sets the pulse range on PlotX's left axis. Handled is set
    // even when no limit can be read, so the reply counts as consumed.
    if (const std::optional<double> limit = LimitOfReply(reply, isMax)) {
        const double value = *limit;
        if (Channel == 0) {
            (isMax ? MaxY : MinY) = value;
            SetYRange(MinY, MaxY);
        } else {
            (isMax ? PulseMax : PulseMin) = value;
            PlotX->LeftAxis()->SetMinMax(PulseMin, PulseMax);
        }
    }
    handled = true;
}

void TfmY887::SetYRange(double min, double max)
{
    TfmDatCMeasureMDI::SetYRange(min, max);
    // Only PlotF takes MinY..MaxY; PlotX's left axis keeps PulseMin..PulseMax.
    PlotF->LeftAxis()->SetMinMax(MinY, MaxY);
}

void TfmY887::SetXRange(double min, double max)
{
    TfmDatCMeasureMDI::SetXRange(min, max);
    // The time range goes to both plots so they stay aligned.
    PlotX->BottomAxis()->SetMinMax(MinX, MaxX);
    PlotF->BottomAxis()->SetMinMax(MinX, MaxX);
}

void TfmY887::InitExperiment(const tMySensor &sensor)
{
    // Calls TfmDatMeasureMDI's version, so TfmTwoChannel::InitExperiment does not run for this
    // window.
    TfmDatMeasureMDI::InitExperiment(sensor);
}

void TfmY887::StartMeasure()
{
    TfmDatCMeasureMDI::StartMeasure(); // refuses an averaging count below 1
    // Scales Period by 10^-6; e.g. 50000 gives 0.05.
    const double period = Period * 0.001 * 0.001;
    m_pairing.Start(AveragingCount(), period, ChannelPairing::MinuteOfSamples(period));
    // Every child action is disabled for the run; StopMeasure enables every one of them again.
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(false);
    LineF->Clear();
    PlotF->BottomAxis()->SetMinMax(MinX, MaxX);
    PlotF->LeftAxis()->SetMinMax(MinY, MaxY);
    LineX->Clear();
    PlotX->BottomAxis()->SetMinMax(MinX, MaxX);
    PlotX->LeftAxis()->SetMinMax(PulseMin, PulseMax);
    // Every marker is hidden and reset to position 0 and tag 0, so none points into the cleared
    // lines.
    for (LineMarker *marker :
         {LineMarkerF, StaticMarkerF, LineMarkerX, StaticMarkerX, hLineMarkerX, hStaticMarkerX}) {
        marker->SetVisible(false);
        marker->SetPosition(0);
        marker->SetTag(0);
    }
    for (XYPlot *plot : {PlotF, PlotX}) {
        plot->SetZoomEnabled(false);
        plot->SetPanEnabled(false);
    }
    cbChannel->setEnabled(false);
    sbMarker->setEnabled(false);
    // Set last; PlotMouseUp ignores clicks while it is true.
    m_running = true;
}

void TfmY887::StopMeasure()
{
    m_running = false;
    TfmDatCMeasureMDI::StopMeasure();
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(true);
    for (XYPlot *plot : {PlotF, PlotX}) {
        plot->SetZoomEnabled(true);
        plot->SetPanEnabled(true);
    }
    cbChannel->setEnabled(true);
    sbMarker->setEnabled(true);
}

void TfmY887::AddData(const std::vector<double> &values, quint8 channel)
{
    // One call may yield any number of pairs. Each pair adds one point to both lines, keeping
    // their counts equal, so index i names the same moment on both plots.
    for (const PairedPoint &p : m_pairing.Add(channel, values)) {
        LineF->AddXY(p.t, p.f);
        LineX->AddXY(p.t, p.x);
    }
    if (m_pairing.TakeDropNotice())
        LogToProgramLog(
            QStringLiteral("TfmY887::AddData: один канал отстаёт, старые отсчёты другого отброшены"));
    const QChar point = DecimalSeparator();
    // The status line shows the newest pair.
    if (LineF->Count() > 0 && LineX->Count() > 0)
        SetStatusText(PlotF->LeftAxis()->Caption() + QStringLiteral(" = ") +
                      FormatFloat(FormatY, LineF->Y(LineF->Count() - 1), point) + u'\t' +
                      PlotX->LeftAxis()->Caption() + QStringLiteral(" = ") +
                      FormatFloat(FormatY1, LineX->Y(LineX->Count() - 1), point));
    FitTimeLines(PulseMin, PulseMax);
}

void TfmY887::PlotAxisZoom(XYPlot *plot, PlotAxis *axis)
{
    // A zoom of the time axis also pushes the other plot's time range, so a later double click
    // undoes both in step.
    PushAxisRange(axis);
    // The time axis is shared: its range is kept for the other plot too.
    XYPlot *other = plot == PlotF ? PlotX : PlotF;
    if (axis == plot->BottomAxis())
        PushAxisRange(other->BottomAxis());
    else if (axis == plot->TopAxis())
        PushAxisRange(other->TopAxis());
}

void TfmY887::PlotDblClick(XYPlot *plot)
{
    XYPlot *other = plot == PlotF ? PlotX : PlotF;
    // Undoes one zoom step on every axis of both plots.
    for (XYPlot *p : {plot, other})
        for (PlotAxis *axis : {p->LeftAxis(), p->RightAxis(), p->TopAxis(), p->BottomAxis()})
            PopAxisRange(axis);
}

// Like ShowPoint, but for the two time plots and without announcing. A right click before any left
// click also puts the line marker on point 0, so the time difference has a start; e.g. line marker
// 3.0 and static marker 1.2 give 1.8.
void TfmY887::showMarkers(int i, bool line)
{
    for (const auto &[l, lineMarker, staticMarker] :
         {std::tuple{LineF, LineMarkerF, StaticMarkerF}, std::tuple{LineX, LineMarkerX, StaticMarkerX}}) {
        if (i >= l->Count())
            continue;
        LineMarker *marker = line ? lineMarker : staticMarker;
        marker->SetPosition(l->X(i));
        marker->SetVisible(true);
        marker->SetTag(i);
        if (!line && !lineMarker->Visible()) {
            lineMarker->SetPosition(l->X(0));
            lineMarker->SetVisible(true);
            lineMarker->SetTag(0);
        }
    }
    const QChar point = DecimalSeparator();
    const QString p =
        PlotF->LeftAxis()->Caption() + QStringLiteral(" = ") + FormatFloat(FormatY, LineF->Y(i), point);
    // LineX may hold fewer points than LineF; its value is then left blank.
    const QString q = PlotX->LeftAxis()->Caption() + QStringLiteral(" = ") +
                      (i < LineX->Count() ? FormatFloat(FormatY1, LineX->Y(i), point) : QString());
    const QString time = PlotF->BottomAxis()->Caption() + QStringLiteral(" = ");
    const QString difference =
        time + FormatFloat(FormatX, LineMarkerF->Position() - StaticMarkerF->Position(), point);
    // After a left click the label shows the point's own time, the status line the time
    // from the reference; after a right click both show the time from the reference.
    lbData->setText(p + QStringLiteral("\r\n") + q + QStringLiteral("\r\n") +
                    (line ? time + FormatFloat(FormatX, LineF->X(i), point) : difference));
    lbData->show();
    SetStatusText(p + u'\t' + q + u'\t' + difference);
}

void TfmY887::PlotMouseUp(XYPlot *plot, Qt::MouseButton button, int x, int y)
{
    if (m_running || (button != Qt::LeftButton && button != Qt::RightButton))
        return;
    XYLine *line = plot == PlotF ? LineF : LineX;
    // Pixels are converted through the clicked line's own axes.
    const double xc = line->XAxis()->PixelToValue(x);
    const double yc = line->YAxis()->PixelToValue(y);
    // In marker mode only PlotX reacts. A left click sets the moving marker and a right click sets
    // the reference. Once both are visible the label shows the moving value minus the reference;
    // e.g. 5 and 2 give d = 3.
    if (sbMarker->isChecked()) {
        if (plot != PlotX)
            return;
        const QChar point = DecimalSeparator();
        const QString caption = PlotX->LeftAxis()->Caption();
        auto value = [&](double v) { return FormatFloat(FormatY, v, point); };
        if (button == Qt::LeftButton) {
            hLineMarkerX->SetPosition(yc);
            hLineMarkerX->SetVisible(true);
            lbData->setText(hStaticMarkerX->Visible()
                                ? QStringLiteral(" d") + caption + QStringLiteral(" = ") +
                                      value(yc - hStaticMarkerX->Position())
                                : QStringLiteral(" ") + caption + QStringLiteral(" = ") + value(yc));
        } else {
            hStaticMarkerX->SetPosition(yc);
            hStaticMarkerX->SetVisible(true);
            lbData->setText(hLineMarkerX->Visible()
                                ? QStringLiteral(" d") + caption + QStringLiteral(" = ") +
                                      value(hLineMarkerX->Position() - yc)
                                : QStringLiteral(" ") + caption + QStringLiteral(" = ") + value(yc));
        }
        lbData->show();
        SetStatusText(caption + QStringLiteral(" = ") + value(yc));
        return;
    }
    // The nearest point is found by time alone, and the earliest of equal candidates is taken.
    const int i = NearestPoint(line, xc, yc, false);
    // Markers sit on points; an empty line has none.
    if (i < 0)
        return;
    showMarkers(i, button == Qt::LeftButton);
}

void TfmY887::DerivedCurve(const XYLine &pressure, XYLine &curve)
{
    curve.Clear();
    constexpr int block = 20;
    // Every whole block counts, also the last one that ends on the last point.
    for (int s = 0; s <= pressure.Count() - block; s += block) {
        double sum = 0;
        for (int j = s; j < s + block; ++j)
            sum += pressure.Y(j);
        // Each block adds one point at its middle sample (offset 10): that sample's value minus
        // the block's mean.
        curve.AddXY(pressure.X(s + block / 2), pressure.Y(s + block / 2) - sum / block);
    }
}

void TfmY887::stbDataDblClick()
{
    // Does nothing while PlotX allows no pan direction.
    if (PlotX->PanDirections() == Qt::Orientations())
        return;
    LineC->SetActive(!LineC->Active());
    // The curve is rebuilt from LineF each time it is shown.
    if (LineC->Active())
        DerivedCurve(*LineF, *LineC);
}
