/*
 * Builds the widgets of a measurement window's plot and runs tMarkedPlot, which works on those
 * widgets for the window. The free functions make the plot, its red line, the corner button, the
 * two point markers and the readout label under fixed object names. ExportedPoints picks the point
 * indexes an export lists. A tMarkedPlot is made afterwards from those parts. It sets the window's
 * RangePlot, watches plot resizes and label double clicks, and links zooms and plot double clicks
 * to the window's range history for each axis. Markers keep their point index in Tag, and the
 * readout, export and point-following code all rely on it.
 */
#include "measure/MarkedPlot.h"

#include "measure/AutoAddLink.h"
#include "measure/ChosenPoints.h"
#include "measure/DatMeasureMDIFM.h"
#include "measure/MeasureModes.h"
#include "measure/PointPlacement.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"

#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <cmath>

XYPlot *NewMeasurePlot(QWidget *window, bool grid)
{
    auto *plot = new XYPlot(window);
    plot->setObjectName(QStringLiteral("Plot0"));
    plot->SetZoomModifiers(Qt::AltModifier);
    // Only the left and bottom axes get the ticks, label format and optional grid here.
    for (PlotAxis *axis : {plot->LeftAxis(), plot->BottomAxis()}) {
        axis->SetTicks(11);
        axis->SetLabelFormat(QStringLiteral("###0.##"));
        if (grid)
            axis->SetGridVisible(true);
    }
    return plot;
}

XYLine *NewMeasureLine(XYPlot *plot)
{
    auto *line = new XYLine(plot);
    line->setObjectName(QStringLiteral("Line0"));
    line->SetPenColor(PlotColors::Red);
    line->SetPenWidth(2);
    return line;
}

QPushButton *NewTableButton(XYPlot *plot)
{
    auto *button = new QPushButton(QStringLiteral(">>"), plot);
    button->setObjectName(QStringLiteral("bb0"));
    button->setFixedSize(32, 24);
    return button;
}

LineMarker *NewPlotMarker(XYPlot *plot, const QString &name, LineMarker::Orientation orientation,
                          PlotColor color)
{
    auto *marker = new LineMarker(plot, orientation);
    marker->setObjectName(name);
    marker->SetPenColor(color);
    marker->SetPenWidth(2);
    // Markers stay hidden until a click or a sync from another window places them.
    marker->SetVisible(false);
    return marker;
}

void NewPointMarkers(XYPlot *plot, LineMarker *&lineMarker, LineMarker *&staticMarker)
{
    lineMarker = NewPlotMarker(plot, "LineMarker0", LineMarker::Vertical, PlotColors::Yellow);
    lineMarker->SetDrawnAfterSeries(true);
    staticMarker = NewPlotMarker(plot, "StaticMarker0", LineMarker::Vertical, PlotColors::Lime);
}

QLabel *NewReadoutLabel(QWidget *bar)
{
    auto *label = new QLabel(bar);
    label->setObjectName(QStringLiteral("lbData"));
    label->hide();
    return label;
}

std::vector<int> ExportedPoints(const std::vector<int> &chosen, int count, const LineMarker *lineMarker,
                                const LineMarker *staticMarker)
{
    std::vector<int> points;
    // An empty line gives no points, even when points are chosen or markers are visible.
    if (count == 0)
        return points;
    if (!chosen.empty())
        return ChosenPointsInOrder(chosen, count);
    // Examples with count 10: both markers hidden gives 0..9. The reference hidden and the line
    // marker at Tag 3 gives 0..3. The reference at 7 and the line marker at 2 are swapped and give
    // 2..7.
    int a = staticMarker->Visible() ? staticMarker->Tag() : 0;
    int b = lineMarker->Visible() ? lineMarker->Tag() : count - 1;
    if (a > b)
        std::swap(a, b);
    // The range is clamped to the line, so a Tag beyond a line that has since shrunk is cut back
    // to count - 1.
    for (int i = std::max(0, a); i <= std::min(b, count - 1); ++i)
        points.push_back(i);
    return points;
}

tMarkedPlot::tMarkedPlot(TfmDatMeasureMDI &window, const Parts &parts)
    : QObject(&window), m_window(window), m_parts(parts)
{
    window.RangePlot = parts.plot;
    m_parts.plot->installEventFilter(this);
    m_parts.label->installEventFilter(this);
    // Before each zoom, the zoomed axis' range is pushed to the window's history; a double click
    // pops one step on every axis, so a zoom and a double click undo each other.
    connect(m_parts.plot, &XYPlot::DoubleClicked, this, [this] { PopAxisRanges(); });
    connect(m_parts.plot, &XYPlot::ZoomAboutToHappen, this,
            [this](PlotAxis *axis) { m_window.PushAxisRange(axis); });
}

QString tMarkedPlot::LeftCaption() const
{
    return m_parts.plot->LeftAxis()->Caption();
}

QString tMarkedPlot::BottomCaption() const
{
    return m_parts.plot->BottomAxis()->Caption();
}

QString tMarkedPlot::Fx(double value) const
{
    return FormatFloat(m_window.FormatX, value, DecimalSeparator());
}

QString tMarkedPlot::Fy(double value) const
{
    return FormatFloat(m_window.FormatY, value, DecimalSeparator());
}

QString tMarkedPlot::YText(double y) const
{
    return LeftCaption() + QStringLiteral(" = ") + Fy(y);
}

QString tMarkedPlot::XText(double x, double dx) const
{
    return BottomCaption() + QStringLiteral(" = ") + Fx(x) + QStringLiteral("\r\nd") + BottomCaption() +
           QStringLiteral(" = ") + Fx(dx);
}

void tMarkedPlot::ShowLineReadout(int index)
{
    // dx uses the reference marker's stored position even while it is hidden. After
    // ResetStaticMarker that position is 0, so dx equals x.
    const double x = m_parts.line->X(index), y = m_parts.line->Y(index);
    m_parts.label->setText(YText(y) + QStringLiteral("\r\n") +
                           XText(x, x - m_parts.staticMarker->Position()));
    m_parts.label->show();
    m_window.SetStatusText(YText(y));
}

void tMarkedPlot::PlaceLineMarker(int index)
{
    LineMarker *marker = m_parts.lineMarker;
    // The marker takes the point's X as its position and the point index as its Tag.
    marker->SetPosition(m_parts.line->X(index));
    marker->SetVisible(true);
    marker->SetTag(index);
    ShowLineReadout(index);
}

void tMarkedPlot::PlaceStaticMarker(int index)
{
    LineMarker *marker = m_parts.staticMarker;
    marker->SetPosition(m_parts.line->X(index));
    marker->SetVisible(true);
    marker->SetTag(index);
    // Placing the reference also shows the line marker, because the label then gives the distance
    // between the two; for example, a line marker at 12 and a reference at 5 read " <caption> =
    // 7".
    m_parts.lineMarker->SetVisible(true);
    m_parts.label->setText(QStringLiteral(" ") + BottomCaption() + QStringLiteral(" = ") +
                           Fx(m_parts.lineMarker->Position() - marker->Position()));
    m_parts.label->show();
}

void tMarkedPlot::Click(Qt::MouseButton button, int index)
{
    if (button == Qt::LeftButton) {
        PlaceLineMarker(index);
        // After placing, the marker itself goes to the window's broadcast. Any button other than
        // left and right is ignored.
        m_window.BroadcastMarker(m_parts.lineMarker);
    } else if (button == Qt::RightButton) {
        PlaceStaticMarker(index);
        m_window.BroadcastMarker(m_parts.staticMarker);
    }
}

void tMarkedPlot::SyncLineMarker(const LineMarker *marker)
{
    // The other window's marker X is mapped to this line's nearest point, because the lines of
    // different windows need not share their x values.
    if (marker && m_parts.line->Count() > 0)
        PlaceLineMarker(m_parts.line->NearestByX(marker->Position()));
}

void tMarkedPlot::SyncStaticMarker(const LineMarker *marker)
{
    if (marker && m_parts.line->Count() > 0)
        PlaceStaticMarker(m_parts.line->NearestByX(marker->Position()));
}

void tMarkedPlot::ResetStaticMarker()
{
    // Position and Tag go back to 0 with the hidden flag, so the readout's dx and later exports
    // start again from 0.
    m_parts.staticMarker->SetVisible(false);
    m_parts.staticMarker->SetPosition(0);
    m_parts.staticMarker->SetTag(0);
}

void tMarkedPlot::AddMean(double mean, double timeX)
{
    MeasureModeHost *modes = MeasureModeHost::Get();
    // Without a mode host, the time mode is assumed.
    const int mode = modes ? modes->MeasureMode() : MeasureMode::Time;
    // With no mode chosen (an empty mode box) the points are plotted against time.
    if (mode < MeasureMode::Time || mode > MeasureMode::OneOfOtherByPress)
        m_parts.line->AddXY(timeX, mean);
    else
        PlacePointByMode(modes, *m_parts.line, mean, timeX, quint8(m_window.Tag));
}

void tMarkedPlot::StartPage()
{
    MeasureModeHost *modes = MeasureModeHost::Get();
    XYLine *line = m_parts.line;
    PlotAxis *bottom = m_parts.plot->BottomAxis();
    const bool keep = modes && modes->ContinueCurve();
    if (keep && line->Count() > 0) {
        // Example: MinX 0, MaxX 100 and a last point at X 250 give k = 2, so the axis shows
        // 200..300. With a span of zero or less, k is 0 and there is no division.
        const double span = m_window.MaxX - m_window.MinX;
        const double k = span > 0 ? std::trunc(line->X(line->Count() - 1) / span) : 0;
        bottom->SetMinMax(k * span, (k + 1) * span);
    } else {
        // When the curve goes on but the line is still empty, nothing is cleared and the window's
        // own range is used.
        if (!keep)
            line->Clear();
        bottom->SetMinMax(m_window.MinX, m_window.MaxX);
    }
    m_parts.plot->LeftAxis()->SetMinMax(m_window.MinY, m_window.MaxY);
}

void tMarkedPlot::FollowNewPoints(int before)
{
    XYLine *line = m_parts.line;
    if (line->Count() == 0)
        return;
    const int last = line->Count() - 1;
    // Tag is set to each new index before it is sent, so SendAutoPoint gets that point through the
    // marker; when `before` is past the last point, nothing is sent.
    if (AutoAddActive()) {
        for (int i = before; i <= last; ++i) {
            m_parts.lineMarker->SetTag(i);
            m_window.SendAutoPoint(m_parts.lineMarker, m_parts.staticMarker, line);
        }
    }
    // Tag ends at the last point whether or not anything was sent, and both axes are fitted around
    // that point.
    m_parts.lineMarker->SetTag(last);
    m_window.FitXAxis(line, line->X(last));
    m_window.FitYAxis(line, line->Y(last));
}

void tMarkedPlot::PopAxisRanges()
{
    XYPlot *plot = m_parts.plot;
    // The history is popped on all four axes, the right and top ones included.
    for (PlotAxis *axis : {plot->LeftAxis(), plot->BottomAxis(), plot->RightAxis(), plot->TopAxis()})
        m_window.PopAxisRange(axis);
}

void tMarkedPlot::CopyReadout()
{
    QGuiApplication::clipboard()->setText(m_parts.label->text());
}

void tMarkedPlot::PlaceButton()
{
    QPushButton *button = m_parts.button;
    // The button sits 5 pixels from the top and right edges; raise keeps it above the plot's other
    // children.
    button->move(m_parts.plot->width() - button->width() - 5, 5);
    button->raise();
}

bool tMarkedPlot::eventFilter(QObject *watched, QEvent *event)
{
    // Each resize moves the button again, so it follows the plot's right edge.
    if (watched == m_parts.plot && event->type() == QEvent::Resize)
        PlaceButton();
    if (watched == m_parts.label && event->type() == QEvent::MouseButtonDblClick)
        CopyReadout();
    // Events are passed on, so the plot and the label still handle them themselves.
    return QObject::eventFilter(watched, event);
}
