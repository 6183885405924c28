/*
 * Builds the window every oscilloscope shares. The constructor puts one XYPlot in the client
 * layout with its zero lines, one or two traces and four markers, adds the marker toggle, the
 * readout label and the point button, and routes plot clicks, double clicks and zooms to the
 * handlers. BeginRun and EndRun frame a run: BeginRun clears the traces and markers and locks the
 * actions, zoom, pan and toggle, and EndRun unlocks them and empties Sweeps. While idle,
 * SingleTraceMouseUp sends clicks to LevelMarkerClick or SingleTraceTimeClick, which place markers
 * and write readings into lbData and the status line.
 */
#include "sensors/scopes/ScopeWindow.h"

#include "catalogue/NameValueList.h"
#include "core/Exceptions.h"
#include "core/LogFile.h"
#include "measure/MarkedPlot.h"
#include "platform/NumberFormat.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYLine.h"
#include "platform/plot/XYPlot.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// Each trace is an XYLine owned by the plot, given the name passed in, and drawn 2 pixels wide in
// its color.
XYLine *makeTrace(XYPlot *plot, const char *name, PlotColor color)
{
    auto *line = new XYLine(plot);
    line->setObjectName(QString::fromLatin1(name));
    line->SetPenColor(color);
    line->SetPenWidth(2);
    return line;
}

} // namespace

// `traces` decides whether ZeroLine1 and Line1 are created. With 1 or less both stay null, and
// BeginRun checks Line1 for null before clearing it.
TfmScopeWindow::TfmScopeWindow(int traces, QWidget *parent) : TfmDatMeasureMDI(parent)
{
    // The inherited axis bars and averaging controls are hidden because this window sets its axes
    // itself.
    tbXAxis->hide();
    tbYAxis->hide();
    edAVG->hide();
    chAVG->hide();

    Plot0 = new XYPlot(this);
    Plot0->setObjectName(QStringLiteral("Plot0"));
    // Zooming needs Alt held, so plain clicks reach the MouseUp handler that places markers.
    Plot0->SetZoomModifiers(Qt::AltModifier);
    for (PlotAxis *axis : {Plot0->LeftAxis(), Plot0->BottomAxis()}) {
        // Eleven ticks per axis mark the ten divisions of the screen.
        axis->SetTicks(11);
        axis->SetLabelFormat(QStringLiteral("###0.##"));
        axis->SetGridVisible(true);
    }
    // The time axis starts at 0–20 until a sweep layout or frequency reply sets it.
    Plot0->BottomAxis()->SetMinMax(0, 20);
    ClientLayout()->addWidget(Plot0, 1);

    ZeroLine0 = NewPlotMarker(Plot0, "ZeroLine0", LineMarker::Horizontal, PlotColors::Red);
    ZeroLine0->SetPenWidth(1);
    ZeroLine0->SetDrawnAfterSeries(false);
    ZeroLine0->SetVisible(true);
    if (traces > 1) {
        ZeroLine1 = NewPlotMarker(Plot0, "ZeroLine1", LineMarker::Horizontal, PlotColors::Navy);
        ZeroLine1->SetPenWidth(1);
        ZeroLine1->SetDrawnAfterSeries(false);
        ZeroLine1->SetVisible(true);
    }
    Line0 = makeTrace(Plot0, "Line0", PlotColors::Red);
    if (traces > 1)
        Line1 = makeTrace(Plot0, "Line1", PlotColors::Navy);
    LineMarker0 = NewPlotMarker(Plot0, "LineMarker0", LineMarker::Vertical, PlotColors::Yellow);
    StaticMarker0 = NewPlotMarker(Plot0, "StaticMarker0", LineMarker::Vertical, PlotColors::Lime);
    hLineMarker0 = NewPlotMarker(Plot0, "hLineMarker0", LineMarker::Horizontal, PlotColors::Fuchsia);
    hStaticMarker0 = NewPlotMarker(Plot0, "hStaticMarker0", LineMarker::Horizontal, PlotColors::Blue);

    sbMarker = new QToolButton(cbMDI);
    sbMarker->setObjectName(QStringLiteral("sbMarker"));
    sbMarker->setText(QStringLiteral("↕"));
    sbMarker->setToolTip(QStringLiteral("Фиксирует на экране вертикальные маркеры"));
    sbMarker->setCheckable(true);
    AddToControlBar(sbMarker);
    lbData = NewReadoutLabel(cbMDI);
    AddToControlBar(lbData);
    // The point button starts hidden. SingleTraceMouseUp ignores clicks while it is hidden, so its
    // visibility also marks whether clicks are taken.
    bb0 = NewTableButton(Plot0);
    bb0->hide();
    connect(bb0, &QPushButton::clicked, this, [this] { Guarded([this] { bb0Click(); }); });
    // The filter lets eventFilter see the plot's resize events so bb0 can follow the corner.
    Plot0->installEventFilter(this);

    connect(Plot0, &XYPlot::MouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                // The keyboard modifiers are dropped; only the button and the pixel reach
                // Plot0MouseUp.
                Guarded([&] { Plot0MouseUp(button, x, y); });
            });
    connect(Plot0, &XYPlot::DoubleClicked, this, [this] { Plot0DblClick(); });
    connect(Plot0, &XYPlot::ZoomAboutToHappen, this, [this](PlotAxis *axis) { Plot0AxisZoom(axis); });
}

QString TfmScopeWindow::Formatted(const QString &pattern, double value) const
{
    return FormatFloat(pattern, value, DecimalSeparator());
}

void TfmScopeWindow::SetActionsEnabled(bool on)
{
    // findChildren searches recursively by default, so actions held by child widgets are switched
    // too, including those added by AddToolAction.
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(on);
}

void TfmScopeWindow::ResetMarker(LineMarker *marker)
{
    marker->SetVisible(false);
    marker->SetPosition(0);
    marker->SetTag(0);
}

// Steps in order: lock the actions, clear the traces (Line1 may be null), hide the four markers at
// 0 with tag 0, freeze zoom, pan and the marker toggle, hide the point button, and only then mark
// the run as started.
void TfmScopeWindow::BeginRun()
{
    SetActionsEnabled(false);
    for (XYLine *line : {Line0, Line1})
        if (line)
            line->Clear();
    for (LineMarker *marker : {LineMarker0, hLineMarker0, StaticMarker0, hStaticMarker0})
        ResetMarker(marker);
    Plot0->SetZoomEnabled(false);
    Plot0->SetPanEnabled(false);
    sbMarker->setEnabled(false);
    bb0->hide();
    m_measuring = true;
}

void TfmScopeWindow::EndRun()
{
    // The run flag is cleared first, then the controls BeginRun locked are released. Sweeps.Clear
    // drops buffered samples but keeps the run's counts.
    m_measuring = false;
    SetActionsEnabled(true);
    Plot0->SetZoomEnabled(true);
    Plot0->SetPanEnabled(true);
    sbMarker->setEnabled(true);
    Sweeps.Clear();
}

void TfmScopeWindow::DrawTrace(XYLine *line, const std::vector<double> &heights)
{
    // Period is in microseconds, so x is in milliseconds. For example, Period 20 with 101 heights
    // gives x from 0 to 2.0 ms in steps of 0.02.
    std::vector<double> xs(heights.size());
    for (size_t i = 0; i < xs.size(); ++i)
        xs[i] = double(i) * Period / 1000.0;
    line->Assign(xs, heights);
}

void TfmScopeWindow::OnGetMinValue(const QString &command, const QString &reply, bool &handled)
{
    // Without TakesLimits the base class handles the reply unchanged. Otherwise TakeLimitReply
    // gets it with false here and true in OnGetMaxValue, and the reply is marked handled.
    if (!TakesLimits)
        return TfmDatMeasureMDI::OnGetMinValue(command, reply, handled);
    TakeLimitReply(reply, false);
    handled = true;
}

void TfmScopeWindow::OnGetMaxValue(const QString &command, const QString &reply, bool &handled)
{
    if (!TakesLimits)
        return TfmDatMeasureMDI::OnGetMaxValue(command, reply, handled);
    TakeLimitReply(reply, true);
    handled = true;
}

void TfmScopeWindow::TakeOverFreqAction(const std::function<void()> &execute)
{
    // This removes every connection from the action's triggered signal to this window, the base's
    // handler included, so only `execute` runs. Calling it again replaces the handler instead of
    // adding a second one.
    disconnect(acToolsFreq, &QAction::triggered, this, nullptr);
    connect(acToolsFreq, &QAction::triggered, this, [this, execute] { Guarded(execute); });
}

QAction *TfmScopeWindow::AddToolAction(const char *name, const QString &caption, const QString &hint)
{
    // The action is parented to the window, so SetActionsEnabled also locks it during a run.
    auto *action = new QAction(caption, this);
    action->setObjectName(QString::fromLatin1(name));
    action->setToolTip(hint);
    action->setStatusTip(hint);
    addAction(action);
    tbMDI->addAction(action);
    return action;
}

double TfmScopeWindow::PlotX(int x) const
{
    return Plot0->BottomAxis()->PixelToValue(x);
}

double TfmScopeWindow::PlotY(int y) const
{
    return Plot0->LeftAxis()->PixelToValue(y);
}

int TfmScopeWindow::NearestPoint(XYLine *line, int x) const
{
    return line ? line->NearestByX(PlotX(x)) : -1;
}

void TfmScopeWindow::LevelMarkerClick(Qt::MouseButton button, double y, const QString &caption,
                                      const std::function<double(double)> &valueOf)
{
    // With valueOf set, each marker height is converted before any subtraction, so the difference
    // is taken between converted values, not heights.
    auto value = [&](double height) { return valueOf ? valueOf(height) : height; };
    if (button == Qt::LeftButton || button == Qt::RightButton) {
        // The difference is always the level marker minus the reference, whichever button set it.
        // For example, a level at 3.0 and a reference at 1.0 show " d<caption> = 2".
        LineMarker *set = button == Qt::LeftButton ? hLineMarker0 : hStaticMarker0;
        LineMarker *other = button == Qt::LeftButton ? hStaticMarker0 : hLineMarker0;
        set->SetPosition(y);
        set->SetVisible(true);
        lbData->setText(
            other->Visible()
                ? QStringLiteral(" d") + caption + QStringLiteral(" = ") +
                      Formatted(FormatY, value(hLineMarker0->Position()) - value(hStaticMarker0->Position()))
                : QStringLiteral(" ") + caption + QStringLiteral(" = ") + Formatted(FormatY, value(y)));
    }
    // The label and status are shown for every button, even one that placed no marker, and the
    // status always gives the single value at y.
    lbData->show();
    SetStatusText(caption + QStringLiteral(" = ") + Formatted(FormatY, value(y)));
}

void TfmScopeWindow::SingleTraceMouseUp(Qt::MouseButton button, int px, int py)
{
    // While running, bb0 is hidden, so clicks are ignored.
    if (bb0->isHidden())
        return;
    if (sbMarker->isChecked())
        LevelMarkerClick(button, PlotY(py), Plot0->LeftAxis()->Caption());
    else
        SingleTraceTimeClick(button, px);
}

void TfmScopeWindow::ShowDirectionReply(QComboBox *list, const QString &reply)
{
    // 'D' is tested before 'U'. A reply starting with neither, or an empty one, gives -1, which
    // leaves the list with no current item.
    list->setCurrentIndex(reply.startsWith(QLatin1Char('D'))   ? 1
                          : reply.startsWith(QLatin1Char('U')) ? 0
                                                               : -1);
}

void TfmScopeWindow::SingleTraceTimeClick(Qt::MouseButton button, int px)
{
    // The readings snap to the nearest point of Line0, so the marker positions are sample times,
    // not the raw click.
    const int i = NearestPoint(Line0, px);
    if (i < 0)
        return;
    const QString ct = Plot0->BottomAxis()->Caption(), cu = Plot0->LeftAxis()->Caption();
    const double x = Line0->X(i), yi = Line0->Y(i);
    // The right button moves the reference and shows the yellow marker. After BeginRun that marker
    // still sits at 0, so the label then gives the time from 0 to the reference, negated.
    if (button == Qt::RightButton) {
        StaticMarker0->SetPosition(x);
        StaticMarker0->SetVisible(true);
        StaticMarker0->SetTag(i);
        LineMarker0->SetVisible(true);
        lbData->setText(QStringLiteral(" ") + ct + QStringLiteral(" = ") +
                        Formatted(FormatX, LineMarker0->Position() - StaticMarker0->Position()));
        lbData->show();
    } else if (button == Qt::LeftButton) {
        LineMarker0->SetPosition(x);
        LineMarker0->SetVisible(true);
        LineMarker0->SetTag(i);
        // After a reset the reference is at 0, so the left-click time is the point's absolute
        // time. "\r\n" splits the label into a time line and a value line.
        lbData->setText(QStringLiteral(" ") + ct + QStringLiteral(" = ") +
                        Formatted(FormatX, x - StaticMarker0->Position()) + QStringLiteral("\r\n ") + cu +
                        QStringLiteral(" = ") + Formatted(FormatY, yi));
        lbData->show();
        SetStatusText(cu + QStringLiteral(" = ") + Formatted(FormatY, yi));
    }
}

void TfmScopeWindow::Plot0DblClick()
{
    // Zooming pushes each axis range before it changes, so a double click pops one entry per axis
    // and undoes one zoom step.
    for (PlotAxis *axis : {Plot0->LeftAxis(), Plot0->BottomAxis(), Plot0->RightAxis(), Plot0->TopAxis()})
        PopAxisRange(axis);
}

void TfmScopeWindow::Plot0AxisZoom(PlotAxis *axis)
{
    PushAxisRange(axis);
}

void TfmScopeWindow::FormResize()
{
    // Keeps the button 5 pixels in from the plot's top right corner and above the plot.
    bb0->move(Plot0->width() - bb0->width() - 5, 5);
    bb0->raise();
}

bool TfmScopeWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Plot0 && event->type() == QEvent::Resize)
        FormResize();
    // The event is always passed on, so the base filter still sees the plot's events.
    return TfmDatMeasureMDI::eventFilter(watched, event);
}

void TfmScopeWindow::ApplyWorkItem(QComboBox *list, const tNameValueList &params, const char *key,
                                   int fallback)
{
    const QString name = QString::fromLatin1(key);
    // A missing key gives the fallback. A present value outside 0..count-1 (for example 5 on a
    // three-item list) is replaced by the fallback and logged with the raw text. The fallback
    // itself is not range-checked.
    const int item = params.IntValue(name, fallback);
    if (item >= 0 && item < list->count()) {
        list->setCurrentIndex(item);
        return;
    }
    list->setCurrentIndex(fallback);
    LogToProgramLog(QStringLiteral("Work parameter %1=%2 names no item; %3 kept")
                        .arg(name, params.Value(name), QString::number(fallback)));
}

void TfmScopeWindow::ApplyWorkCheck(QCheckBox *box, const tNameValueList &params, const char *key)
{
    // A missing key counts as 1, so the box is checked; any nonzero value checks it.
    box->setChecked(params.IntValue(QString::fromLatin1(key), 1) != 0);
}

void TfmScopeWindow::BadReply(const char *handler, const QString &command, const QString &reply)
{
    // The message reads handler, then "-> command" and "<- reply" on separate lines, each quoted.
    throw Exception(QString::fromLatin1(handler) + QStringLiteral(":\r\n -> \"") + command +
                    QStringLiteral("\"\r\n <- \"") + reply + QLatin1Char('"'));
}
