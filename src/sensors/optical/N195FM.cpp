/*
 * Turbidity window built on tStreamPlotWindow. Channel 0 data is averaged in blocks and appended
 * through AddMean, and Marks handles the markers, status text and export. READY=? replies become
 * ReadyState: -1 while a poll is pending, 0 when the sensor is not ready or gave no answer, and 1
 * when ready. Poll sets -1 before sending, so a -1 left after SendCommand returns means OnReady
 * never ran. The set-up sends BALANCE, then polls once a second until a ready reply, silence, a
 * cancel or SetupPolls polls.
 */
#include "sensors/optical/N195FM.h"

#include "measure/BlockMeans.h"
#include "platform/AppMessage.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/MessageBox.h"
#include "sensors/optical/SetupProgress.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace
{
constexpr int SetupPollMs = 1000;
} // namespace

TfmN195::TfmN195(QWidget *parent) : tStreamPlotWindow(parent)
{
    // Period counts microseconds: AddMean multiplies it by 1e-6, so 100000 is 0.1 s per sample.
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
    ExactReplies.Add(QStringLiteral("READY=?"),
                     [this](const QString &c, const QString &r, bool &h) { OnReady(c, r, h); });
    connect(acSetupSensor, &QAction::triggered, this,
            [this] { Guarded([this] { acSetupSensorExecute(); }); });
}

bool TfmN195::IsReady()
{
    // No answer counts as not ready.
    if (!Poll())
        ReadyState = 0;
    return ReadyState > 0;
}

bool TfmN195::Poll()
{
    ReadyState = -1;
    SendCommand(QStringLiteral("READY=?"), 1);
    return ReadyState >= 0;
}

void TfmN195::OnReady(const QString &, const QString &reply, bool &handled)
{
    handled = true;
    // An empty reply gives a null QChar and ends as not ready.
    const QChar first = reply.isEmpty() ? QChar() : reply.at(0);
    // '2' means ready; '3' also means ready, but with a warning.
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

void TfmN195::acSetupSensorExecute()
{
    SendCommand(QStringLiteral("BALANCE"), 0);
    tSetupProgress progress(this, QStringLiteral("Идет настройка датчика..."), true);
    progress.show();
    bool answered = true;
    int polls = 0;
    // The sensor reports "2" or "3" once it has adapted; a sensor that stops answering, a
    // cancel or the end of the budget ends the wait as well.
    while (!progress.Cancelled() && polls < SetupPolls) {
        // The wait comes first, and the second cancel check stops a cancel made during the wait
        // from sending another poll.
        SetupWait(SetupPollMs);
        if (progress.Cancelled())
            break;
        ++polls;
        answered = Poll();
        progress.Step();
        if (!answered || ReadyState == 1)
            break;
    }
    // Silence forces 0 with no message, a used-up budget warns, and a cancel ends quietly.
    if (!answered)
        ReadyState = 0;
    else if (ReadyState != 1 && !progress.Cancelled())
        ShowMessage(this, QStringLiteral("Датчик не закончил настройку за отведённое время."),
                    Caption::Warning, QMessageBox::Warning);
    // The pending -1 never outlives the set-up.
    if (ReadyState < 0)
        ReadyState = 0;
}

void TfmN195::StartMeasure()
{
    TfmDatMeasureMDI::StartMeasure();
    SetActionsEnabled(false);
    Marks->StartPage();
    // Both markers are hidden and reset to index 0 for the new run.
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
    // The static marker returns to position and tag 0 once measuring stops.
    StaticMarker0->SetPosition(0);
    StaticMarker0->SetTag(0);
    bb0->show();
    Marks->PlaceButton();
    TfmDatMeasureMDI::StopMeasure();
}

void TfmN195::AddMean(double mean, int n)
{
    // s is the sample period in seconds. A block of n samples becomes point k = Line0->Count() at
    // its middle, (k*n + n/2)*s; for k=3, n=10 and s=0.1 that is 3.5 s.
    const double s = Period * 0.001 * 0.001;
    Marks->AddMean(mean, (Line0->Count() * n + 0.5 * n) * s);
    // lastX is read after Marks->AddMean, so it is the x of the newest point.
    const QString lastX = Line0->Count() > 0 ? Marks->Fx(Line0->X(Line0->Count() - 1)) : QString();
    SetStatusText(Marks->YText(mean) + QLatin1Char('\t') + Marks->BottomCaption() + QStringLiteral(" = ") +
                  lastX);
}

void TfmN195::AddData(const std::vector<double> &values, quint8 channel)
{
    if (channel != 0)
        return;
    // The count before the block lets Marks follow only the points this call adds.
    const int before = Line0->Count();
    TakeBlockMeans(*this, values, [this](double mean, int n) { AddMean(mean, n); });
    Marks->FollowNewPoints(before);
}

bool TfmN195::GetCurrentValue(int, double &value)
{
    // An empty line yields no current value.
    if (Line0->Count() == 0)
        return false;
    value = Line0->Y(Line0->Count() - 1);
    return true;
}

void TfmN195::Plot0MouseUp(Qt::MouseButton button, int x, int)
{
    // Markers sit on points; an empty line has none.
    if (bb0->isHidden() || Line0->Count() == 0)
        return;
    // The click's pixel becomes an axis value, and the point nearest it in x gets the marker.
    Marks->Click(button, Line0->NearestByX(Plot0->BottomAxis()->PixelToValue(x)));
}

void TfmN195::SyncStaticMarker(LineMarker *marker)
{
    Marks->SyncStaticMarker(marker);
}

void TfmN195::SyncLineMarker(LineMarker *marker)
{
    Marks->SyncLineMarker(marker);
}

void TfmN195::SendPointOnSync()
{
    // bb0 is hidden while measuring, so a sync then sends no point.
    if (bb0->isVisible())
        SendPointToTable(this, LineMarker0, StaticMarker0, Line0, true);
}

void TfmN195::bb0Click()
{
    SendPointToTable(this, LineMarker0, StaticMarker0, Line0, true);
    PostAppMessage(AppMsg::SyncPointStore, Tag, 0);
}

void TfmN195::GetDataAsText(QStringList &lines)
{
    // A header row, then one row per point, as x and y formatted by Marks.
    lines.append(QStringLiteral("t, с\t") + Marks->LeftCaption());
    for (int i = 0; i < Line0->Count(); ++i)
        lines.append(Marks->Fx(Line0->X(i)) + QLatin1Char('\t') + Marks->Fy(Line0->Y(i)));
}
