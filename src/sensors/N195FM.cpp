/*
 * A stream plot window that averages channel-0 values into points on one line. It places the
 * abscissas by time or by points the measure-mode host has stored, and sends new points to the
 * processing table. A readiness handshake on "READY=?" fills ReadyState, which Poll, IsReady and
 * the set-up loop read right after each send. Two markers snap to points, give readouts, and are
 * broadcast to and followed from other windows. StartMeasure locks the markers, zoom, pan and
 * set-up button for the run, and StopMeasure unlocks them.
 */
#include "sensors/N195FM.h"

#include "measure/AutoAddLink.h"
#include "measure/MeasureModes.h"
#include "platform/AppMessage.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/MessageBox.h"
#include "sensors/SetupProgress.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <cmath>

namespace
{
// Returns null when no measure-mode host exists. Every use below either checks it first or runs
// only in a mode case that a non-null host selected.
MeasureModeHost *modes()
{
    return MeasureModeHost::Get();
}
// The pause between readiness polls in the set-up loop; SetupPolls of them bound the wait.
constexpr int SetupPollMs = 1000;
} // namespace

TfmN195::TfmN195(QWidget *parent) : tStreamPlotWindow(parent)
{
    Period = 100000;
    MinPeriod = 100000;
    MaxPeriod = 500000;
    SetXRange(0, 20);
    SetYRange(0, 200);
    Plot0->LeftAxis()->SetCaption(QStringLiteral("FNU"));
    Plot0->BottomAxis()->SetCaption(QStringLiteral("t, c"));
    acSetupSensor = new QAction(QStringLiteral("Настройка"), this);
    acSetupSensor->setObjectName(QStringLiteral("acSetupSensor"));
    acSetupSensor->setToolTip(QStringLiteral("Подстроить датчик под окружающую среду"));
    bbSetup = new QToolButton(cbMDI);
    bbSetup->setObjectName(QStringLiteral("bbSetup"));
    bbSetup->setDefaultAction(acSetupSensor);
    AddToControlBar(bbSetup);
    // Replies to "READY=?" go to OnReady, which always marks them handled.
    ExactReplies.Add(QStringLiteral("READY=?"),
                     [this](const QString &c, const QString &r, bool &h) { OnReady(c, r, h); });
    connect(acSetupSensor, &QAction::triggered, this,
            [this] { Guarded([this] { acSetupSensorExecute(); }); });
}

// True only when the sensor answered "2" or "3". A missing reply turns Poll's -1 into 0, so
// ReadyState is never negative after this call.
bool TfmN195::IsReady()
{
    if (!Poll())
        ReadyState = 0;
    return ReadyState > 0;
}

bool TfmN195::Poll()
{
    // -1 means no reply yet. If OnReady has not run by the time SendCommand returns, the value
    // stays -1 and Poll returns false.
    ReadyState = -1;
    SendCommand(QStringLiteral("READY=?"), 1);
    return ReadyState >= 0;
}

void TfmN195::OnReady(const QString &, const QString &reply, bool &handled)
{
    handled = true;
    // An empty reply gives a null QChar, which falls through to the not-ready branch.
    const QChar first = reply.isEmpty() ? QChar() : reply.at(0);
    // "2" means ready. "3" means ready after a failed set-up and shows a warning. Any other reply
    // sets 0, not ready.
    if (first == QLatin1Char('2')) {
        ReadyState = 1;
    } else if (first == QLatin1Char('3')) {
        // The set-up failed, but the sensor measures all the same.
        ShowMessage(
            this,
            QStringLiteral("Процедура настройки закончилась неудачей.\r\nВнешняя засветка слишком сильна."),
            Caption::Warning, QMessageBox::Warning);
        ReadyState = 1;
    } else {
        ReadyState = 0;
    }
}

// "BALANCE" starts the adaptation, followed by up to SetupPolls polls spaced SetupPollMs apart.
// Example: if the first poll is answered "1" and the second "2", the loop ends after two polls
// with ReadyState 1 and no message.
void TfmN195::acSetupSensorExecute()
{
    SendCommand(QStringLiteral("BALANCE"), 0);
    tSetupProgress progress(this, QStringLiteral("Идет настройка датчика..."), true);
    progress.show();
    // Starts as true so that a cancel before the first poll is not taken for a silent sensor.
    bool answered = true;
    int polls = 0;
    // The sensor reports "2" or "3" once it has adapted; a sensor that stops answering, a
    // cancel or the end of the budget ends the wait as well.
    while (!progress.Cancelled() && polls < SetupPolls) {
        SetupWait(SetupPollMs);
        if (progress.Cancelled())
            break;
        ++polls;
        answered = Poll();
        progress.Step();
        if (!answered || ReadyState == 1)
            break;
    }
    // A silent sensor ends as not ready with no message. A sensor that keeps answering but is
    // never ready within the budget gets the time-out warning, unless the user cancelled.
    if (!answered)
        ReadyState = 0;
    else if (ReadyState != 1 && !progress.Cancelled())
        ShowMessage(this, QStringLiteral("Датчик не закончил настройку за отведённое время."),
                    Caption::Warning, QMessageBox::Warning);
    // Keeps ReadyState out of the negative range on every way out of the set-up.
    if (ReadyState < 0)
        ReadyState = 0;
}

void TfmN195::StartMeasure()
{
    TfmDatMeasureMDI::StartMeasure();
    SetActionsEnabled(false);
    // In continue-curve mode the existing points are kept and the run extends the same line.
    const bool keep = modes() && modes()->ContinueCurve();
    if (keep && Line0->Count() > 0) {
        const double span = MaxX - MinX;
        // The x axis shows the span-wide window that holds the last point. With span 20 and last x
        // 47, k = trunc(47/20) = 2 and the axis runs from 40 to 60. A zero span gives k = 0.
        const double k = span > 0 ? std::trunc(Line0->X(Line0->Count() - 1) / span) : 0;
        Plot0->BottomAxis()->SetMinMax(k * span, (k + 1) * span);
    } else {
        // When not continuing, the line is cleared and the axis returns to MinX to MaxX.
        if (!keep)
            Line0->Clear();
        Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
    }
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
    // Both markers are hidden and their tags reset to point 0. The point-sending button is hidden
    // as well, so no readout or transfer happens during the run.
    for (LineMarker *marker : {LineMarker0, StaticMarker0}) {
        marker->SetVisible(false);
        marker->SetTag(0);
    }
    bb0->hide();
    Plot0->SetZoomEnabled(false);
    Plot0->SetPanEnabled(false);
    bbSetup->setEnabled(false);
}

void TfmN195::StopMeasure()
{
    SetActionsEnabled(true);
    Plot0->SetZoomEnabled(true);
    Plot0->SetPanEnabled(true);
    bbSetup->setEnabled(true);
    // Undoes StartMeasure's locks and returns the reference marker to x 0 and tag 0. The
    // base-class stop runs last, after the controls are restored.
    StaticMarker0->SetPosition(0);
    StaticMarker0->SetTag(0);
    bb0->show();
    FormResize();
    TfmDatMeasureMDI::StopMeasure();
}

void TfmN195::AddMean(double mean, int n)
{
    // s is the sampling period in seconds, 0.1 for a Period of 100000.
    const double s = Period * 0.001 * 0.001;
    // Without a host, the time branch is taken, so the mode cases below only run when modes() is
    // non-null.
    const int mode = modes() ? modes()->MeasureMode() : MeasureMode::Time;
    const int c = Line0->Count();
    double x = 0;
    switch (mode) {
    case MeasureMode::ByPress:
    case MeasureMode::VariableStep: {
        // The host's TakeSavePoint supplies x and reports whether the user stored a point. A new
        // point is added only in that case, or when the line is empty.
        const bool stored = modes()->TakeSavePoint(x, quint8(Tag), 0);
        if (c == 0 || stored)
            Line0->AddXY(x, mean);
        else // the newest point follows the live value until the user stores it
            Line0->SetXY(c - 1, x, mean);
        break;
    }
    // With a typed abscissa, a mean is added only when a point was stored; otherwise it is
    // dropped.
    case MeasureMode::TypedAbscissa:
        if (modes()->TakeSavePoint(x, quint8(Tag), 0))
            Line0->AddXY(x, mean);
        break;
    default:
        // Puts the point in the middle of its averaging block. With s = 0.1, n = 5 and 3 points
        // already present, x = (3·5 + 2.5)·0.1 = 1.75 s.
        Line0->AddXY((c * n + 0.5 * n) * s, mean);
        break;
    }
    // The status line pairs the new mean with the last point's x. In typed-abscissa mode, when no
    // point was stored, that x belongs to an earlier point.
    const QString lastX = Line0->Count() > 0 ? Fx(Line0->X(Line0->Count() - 1)) : QString();
    SetStatusText(LeftCaption() + QStringLiteral(" = ") + Fy(mean) + QLatin1Char('\t') + BottomCaption() +
                  QStringLiteral(" = ") + lastX);
}

void TfmN195::AddData(const std::vector<double> &values, quint8 channel)
{
    if (channel != 0)
        return;
    // Only channel 0 is used.
    const int before = Line0->Count();
    for (double v : values) {
        AverageSum += v;
        // AverageSum and AverageCountdown persist across calls, so an averaging block may span
        // several batches.
        if (--AverageCountdown > 0)
            continue;
        // n is read when a block ends. It both divides that block's sum and sets the next block's
        // length.
        const int n = AveragingCount();
        AverageCountdown = n;
        const double mean = AverageSum / n;
        AverageSum = 0;
        AddMean(mean, n);
    }
    // With no points yet there is nothing to send or fit.
    if (Line0->Count() == 0)
        return;
    const int last = Line0->Count() - 1;
    // Each new point goes to the processing table once; a batch without one sends nothing.
    if (AutoAddActive()) {
        for (int i = before; i <= last; ++i) {
            // The tag is moved to each new point before it is sent. After the loop it is set to
            // the last point.
            LineMarker0->SetTag(i);
            SendPointToTable(this, LineMarker0, StaticMarker0, Line0, false);
        }
    }
    LineMarker0->SetTag(last);
    // Both axes are fitted to the newest point.
    FitXAxis(Line0, Line0->X(last));
    FitYAxis(Line0, Line0->Y(last));
}

// Returns the last y on the line, or false when the line is empty. The channel argument is
// ignored.
bool TfmN195::GetCurrentValue(int, double &value)
{
    if (Line0->Count() == 0)
        return false;
    value = Line0->Y(Line0->Count() - 1);
    return true;
}

// The label shows y, x, and x minus the reference marker's position. The status bar shows y alone.
void TfmN195::ShowLineReadout(int index)
{
    const double x = Line0->X(index), y = Line0->Y(index);
    lbData->setText(LeftCaption() + QStringLiteral(" = ") + Fy(y) + QStringLiteral("\r\n") + BottomCaption() +
                    QStringLiteral(" = ") + Fx(x) + QStringLiteral("\r\nd") + BottomCaption() +
                    QStringLiteral(" = ") + Fx(x - StaticMarker0->Position()));
    lbData->show();
    SetStatusText(LeftCaption() + QStringLiteral(" = ") + Fy(y));
}

// Snaps the line marker to point index and shows its readout. The index must lie in 0..Count-1,
// which every caller in this window ensures by checking Count first.
void TfmN195::PlaceLineMarker(int index)
{
    LineMarker0->SetPosition(Line0->X(index));
    LineMarker0->SetVisible(true);
    LineMarker0->SetTag(index);
    ShowLineReadout(index);
}

// Snaps the reference marker to a point and shows the x distance from the line marker. The line
// marker is made visible too, wherever it currently is.
void TfmN195::PlaceStaticMarker(int index)
{
    StaticMarker0->SetPosition(Line0->X(index));
    StaticMarker0->SetVisible(true);
    StaticMarker0->SetTag(index);
    LineMarker0->SetVisible(true);
    lbData->setText(QStringLiteral(" ") + BottomCaption() + QStringLiteral(" = ") +
                    Fx(LineMarker0->Position() - StaticMarker0->Position()));
    lbData->show();
}

void TfmN195::Plot0MouseUp(Qt::MouseButton button, int x, int)
{
    // Markers sit on points; an empty line has none.
    if (bb0->isHidden() || Line0->Count() == 0)
        return;
    // The click's pixel is converted to an x value and snapped to the nearest point by x. A left
    // click places the line marker and a right click the reference; each is then broadcast to the
    // other windows. Clicks are ignored while the send button is hidden, that is, during a run.
    const int index = Line0->NearestByX(Plot0->BottomAxis()->PixelToValue(x));
    if (button == Qt::LeftButton) {
        PlaceLineMarker(index);
        BroadcastMarker(LineMarker0);
    } else if (button == Qt::RightButton) {
        PlaceStaticMarker(index);
        BroadcastMarker(StaticMarker0);
    }
}

// Follows another window's marker by snapping to the nearest point of this line. Does nothing for
// a null marker or an empty line.
void TfmN195::SyncStaticMarker(LineMarker *marker)
{
    if (marker && Line0->Count() > 0)
        PlaceStaticMarker(Line0->NearestByX(marker->Position()));
}

void TfmN195::SyncLineMarker(LineMarker *marker)
{
    if (marker && Line0->Count() > 0)
        PlaceLineMarker(Line0->NearestByX(marker->Position()));
}

// A synced store sends a point only while the send button is visible, which is outside a run.
void TfmN195::SendPointOnSync()
{
    if (bb0->isVisible())
        SendPointToTable(this, LineMarker0, StaticMarker0, Line0, true);
}

// Sends the marked point, then posts SyncPointStore carrying this window's Tag.
void TfmN195::bb0Click()
{
    SendPointToTable(this, LineMarker0, StaticMarker0, Line0, true);
    PostAppMessage(AppMsg::SyncPointStore, Tag, 0);
}

// The header always reads "t, с" regardless of the bottom caption. It is followed by one
// tab-separated row per point, formatted through Fx and Fy.
void TfmN195::GetDataAsText(QStringList &lines)
{
    lines.append(QStringLiteral("t, с\t") + LeftCaption());
    for (int i = 0; i < Line0->Count(); ++i)
        lines.append(Fx(Line0->X(i)) + QLatin1Char('\t') + Fy(Line0->Y(i)));
}
