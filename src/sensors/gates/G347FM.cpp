/*
 * Shows one two-state input over time. Stream blocks are parsed into one channel, turned into
 * steps by a StepSeries and synced onto Line0. Two markers measure the time between points.
 * StartMeasure clears the data and locks zoom, pan, markers and controls; StopMeasure unlocks them
 * and shows bb0, and mouse clicks place markers only while bb0 is shown. The signal view is asked
 * for in Init and set by the toggle; OnView updates the toggle from a one-character reply or from
 * the acknowledgement of a set command.
 */
#include "sensors/gates/G347FM.h"

#include "measure/ChosenPoints.h"
#include "platform/plot/XYPlot.h"
#include "sensors/gates/GateWindowParts.h"

#include <QAction>
#include <QClipboard>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

TfmG347::TfmG347(QWidget *parent) : TfmBinMeasureMDI(parent)
{
    setObjectName(QStringLiteral("fmG347"));
    // AddData multiplies Period by 0.001 twice, so the default 100 becomes a step of 0.0001 on the
    // time axis.
    Period = 100;
    MinPeriod = 100;
    MaxPeriod = 100000;
    MinX = 0;
    MaxX = 5;

    Plot0 = gate::MakeSignalPlot(this, QStringLiteral("Plot0"), 11, 5);
    Plot0->LeftAxis()->SetCaption(QStringLiteral("Состояние"));
    // Zoom and pan work only along time; StopMeasure sets the same directions again after a run.
    Plot0->SetZoomDirections(Qt::Horizontal);
    Plot0->SetPanDirections(Qt::Horizontal);
    ClientLayout()->addWidget(Plot0, 1);
    Line0 = gate::MakeStepLine(Plot0, QStringLiteral("Line0"));
    LineMarker0 = gate::MakeMarker(Plot0, QStringLiteral("LineMarker0"), PlotColors::Yellow);
    StaticMarker0 = gate::MakeMarker(Plot0, QStringLiteral("StaticMarker0"), PlotColors::Lime);

    lbX0 = new QLabel(QStringLiteral("0"), cbMDI);
    lbX0->setObjectName(QStringLiteral("lbX0"));
    QFont bold(QStringLiteral("Tahoma"));
    bold.setPixelSize(13);
    bold.setBold(true);
    lbX0->setFont(bold);
    lbX0->hide();
    lbX0->installEventFilter(this);
    AddToControlBar(lbX0);

    sbSignal = new QToolButton(cbMDI);
    sbSignal->setObjectName(QStringLiteral("sbSignal"));
    sbSignal->setText(QStringLiteral("N"));
    sbSignal->setToolTip(QStringLiteral("Установить вид сигнала"));
    sbSignal->setCheckable(true);
    sbSignal->setChecked(true);
    AddToControlBar(sbSignal);

    // bb0 sits on the plot and stays hidden until StopMeasure; Plot0MouseUp ignores clicks while
    // it is hidden, so markers can be placed only after a run.
    bb0 = new QPushButton(QStringLiteral(">>"), Plot0);
    bb0->setObjectName(QStringLiteral("bb0"));
    bb0->setFixedSize(32, 24);
    bb0->hide();
    Plot0->installEventFilter(this);

    connect(Plot0, &XYPlot::MouseUp, this, [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int) {
        Guarded([&] { Plot0MouseUp(button, x); });
    });
    connect(Plot0, &XYPlot::DoubleClicked, this, [this] { Plot0DblClick(); });
    // Each axis range is pushed before a zoom, so a double click can pop it back.
    connect(Plot0, &XYPlot::ZoomAboutToHappen, this, [this](PlotAxis *axis) { PushAxisRange(axis); });
    connect(bb0, &QPushButton::clicked, this, [this] { Guarded([this] { bb0Click(); }); });
    connect(sbSignal, &QToolButton::clicked, this, [this] { Guarded([this] { sbSignalClick(); }); });
    PrefixReplies.Add(QStringLiteral("VIEW"), [this](const QString &command, const QString &reply,
                                                     bool &handled) { OnView(command, reply, handled); });
}

QString TfmG347::BottomCaption() const
{
    return Plot0->BottomAxis()->Caption();
}

void TfmG347::ParseData(const QByteArray &bytes)
{
    GateStream::Output block;
    // Parsed as a single non-cooperative input at the current Period; only channel 0 is then used.
    GateStream(GateStream::Form::OneInput, false, Period).Parse(bytes, block);
    gate::ReportBlock(block, Tag);
    Line0->SetLockInvalidate(true);
    AddData(block.channels[0], 0);
    Line0->SetLockInvalidate(false);
}

void TfmG347::AddData(const std::vector<double> &values, quint8 channel)
{
    if (channel != 0 || values.empty())
        return;
    const double t = Period * 0.001 * 0.001;
    // After the loop, before holds the series count just before the last value was added, so the
    // axis is fitted to the point before that value; if the series was empty until then, before is
    // 0 and no fit is made.
    int before = 0;
    for (double v : values) {
        before = m_steps.Count();
        m_steps.Add(v, t);
    }
    m_steps.SyncTo(*Line0);
    if (before >= 1)
        FitXAxis(Line0, m_steps.X(before - 1));
}

void TfmG347::Init()
{
    TfmBinMeasureMDI::Init();
    LineMarker0->SetVisible(false);
    // OnView sets the toggle from the one-character reply to this query.
    SendCommand(QStringLiteral("VIEW=?"), 1);
}

void TfmG347::StartMeasure()
{
    TfmBinMeasureMDI::StartMeasure();
    // Every action of the window and the view toggle are disabled for the run, so no setting
    // changes while data arrive.
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(false);
    // Both the series and the line are cleared, so each run starts from an empty plot over MinX to
    // MaxX.
    m_steps.Clear();
    Line0->Clear();
    Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
    Plot0->SetZoomEnabled(false);
    Plot0->SetPanEnabled(false);
    LineMarker0->SetVisible(false);
    StaticMarker0->SetVisible(false);
    lbX0->hide();
    bb0->hide();
    sbSignal->setEnabled(false);
}

void TfmG347::StopMeasure()
{
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(true);
    Plot0->SetZoomDirections(Qt::Horizontal);
    Plot0->SetPanDirections(Qt::Horizontal);
    StaticMarker0->SetPosition(0);
    bb0->show();
    sbSignal->setEnabled(true);
    TfmBinMeasureMDI::StopMeasure();
}

void TfmG347::SetXRange(double min, double max)
{
    TfmBinMeasureMDI::SetXRange(min, max);
    Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
}

void TfmG347::OnView(const QString &command, const QString &reply, bool &handled)
{
    // A one-character reply answers VIEW=?; it counts as handled only when ShowViewReply accepts
    // it.
    if (reply.size() == 1) {
        if (gate::ShowViewReply(sbSignal, reply))
            handled = true;
        return;
    }
    const bool set =
        command.startsWith(QLatin1String("VIEW=P")) || command.startsWith(QLatin1String("VIEW=N"));
    // Otherwise only the acknowledgement of VIEW=P or VIEW=N is taken; unlike TfmG348::OnView, an
    // empty reply is not.
    if (!set || !reply.startsWith(QLatin1String("CONNECT: Ok.")))
        return;
    // The caption becomes the sixth character of the command, so VIEW=N gives N.
    sbSignal->setText(command.mid(5, 1));
    handled = true;
}

void TfmG347::sbSignalClick()
{
    // The click has already flipped the check: checked sends VIEW=N, unchecked VIEW=P. The caption
    // changes only when OnView sees the acknowledgement.
    SendCommand(sbSignal->isChecked() ? QStringLiteral("VIEW=N") : QStringLiteral("VIEW=P"), 0);
}

void TfmG347::hideMarker(LineMarker *marker)
{
    marker->SetVisible(false);
    marker->SetPosition(0);
    marker->SetTag(0);
    BroadcastMarker(marker);
}

void TfmG347::Plot0MouseUp(Qt::MouseButton button, int x)
{
    if (!Line0->Active() || Line0->Count() == 0 || bb0->isHidden())
        return;
    const double value = Plot0->BottomAxis()->PixelToValue(x);
    // True for a click at a time below the axis minimum, left of the plotted range.
    const bool leftOfAxis = value < Plot0->BottomAxis()->Min();
    // A right click there, with LineMarker0 on an existing point, resets the static marker to 0,
    // so the label shows LineMarker0's own position as the difference.
    if (leftOfAxis && button == Qt::RightButton && LineMarker0->Tag() < Line0->Count()) {
        StaticMarker0->SetVisible(false);
        StaticMarker0->SetPosition(0);
        StaticMarker0->SetTag(0);
        lbX0->setText(BottomCaption() + QStringLiteral(" = ") +
                      gate::Format(FormatX, LineMarker0->Position() - StaticMarker0->Position()));
        lbX0->show();
        BroadcastMarker(StaticMarker0);
        return;
    }
    // A left click there clears both markers and the label.
    if (leftOfAxis && button == Qt::LeftButton) {
        hideMarker(StaticMarker0);
        hideMarker(LineMarker0);
        lbX0->clear();
        lbX0->hide();
        return;
    }
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    // Any other left or right click puts a marker on the point nearest in time; PlaceMarker
    // returns the difference shown in the label.
    const double difference =
        gate::PlaceMarker(Line0, Line0->NearestByX(value), button, LineMarker0, StaticMarker0);
    lbX0->setText(QStringLiteral(" ") + BottomCaption() + QStringLiteral(" = ") +
                  gate::Format(FormatX, difference));
    lbX0->show();
}

void TfmG347::GetDataAsText(QStringList &lines)
{
    lines.append(QStringLiteral("t, с\t") + Plot0->LeftAxis()->Caption());
    auto row = [&](int i) {
        lines.append(gate::Format(FormatX, Line0->X(i)) + QLatin1Char('\t') +
                     gate::Format(FormatY, Line0->Y(i)));
    };
    // Chosen points, when there are any, are the only rows, in the order ChosenPointsInOrder
    // gives.
    if (!ChosenPoints.empty()) {
        for (int i : ChosenPointsInOrder(ChosenPoints, Line0->Count()))
            row(i);
        return;
    }
    const int count = Line0->Count();
    if (count == 0)
        return;
    // Otherwise the rows span the two markers, or run to the line's end where a marker is hidden;
    // tags are point indexes, clamped to the line.
    const int a = StaticMarker0->Visible() ? StaticMarker0->Tag() : 0;
    const int b = LineMarker0->Visible() ? LineMarker0->Tag() : count - 1;
    const int lo = std::clamp(std::min(a, b), 0, count - 1);
    const int hi = std::clamp(std::max(a, b), 0, count - 1);
    // Writes the first point, each point whose state differs from the one before it, and the last
    // point: states 0,0,1,1 at points 0 to 3 give rows 0, 2 and 3.
    row(lo);
    for (int i = lo + 1; i <= hi; ++i)
        if (Line0->Y(i) != Line0->Y(i - 1))
            row(i);
    row(hi);
}

void TfmG347::bb0Click()
{
    SendPointToTable(this, LineMarker0, StaticMarker0, Line0, true);
}

void TfmG347::Plot0DblClick()
{
    for (PlotAxis *axis : {Plot0->BottomAxis(), Plot0->LeftAxis(), Plot0->TopAxis(), Plot0->RightAxis()})
        PopAxisRange(axis);
}

void TfmG347::lbX0DblClick()
{
    QGuiApplication::clipboard()->setText(lbX0->text());
}

void TfmG347::FormResize()
{
    bb0->move(Plot0->width() - bb0->width() - 5, 5);
    bb0->raise();
}

bool TfmG347::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Plot0 && event->type() == QEvent::Resize)
        FormResize();
    if (watched == lbX0 && event->type() == QEvent::MouseButtonDblClick)
        lbX0DblClick();
    return TfmBinMeasureMDI::eventFilter(watched, event);
}
