/*
 * Shows the sensor's inputs as separate step plots. Each input has its own series, markers, label,
 * show/hide toggle and send-to-table button. ParseData splits each stream block by input, and
 * AddData turns each channel into steps synced onto that input's line. The controls send text
 * commands, and registerReplies routes each reply, by exact query or by prefix, to an On...
 * handler that updates the matching control. Cooperative mode changes how the stream is parsed and
 * leaves only input 0 shown. StartMeasure sends the magnet's start mode and locks the controls;
 * StopMeasure unlocks them and asks for the magnet state again.
 */
#include "sensors/gates/G348FM.h"

#include "platform/StringTable.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/MessageBox.h"
#include "sensors/gates/GateWindowParts.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace
{
// String-table id of the warning shown by magnetFailed.
constexpr int MagnetFailed = 1012;
// Replies that begin with this text, or for magnet commands contain it, count as acknowledgements.
const QString kConnectOk = QStringLiteral("CONNECT: Ok.");

// A checkable tool button, created unchecked.
QToolButton *makeToggle(QWidget *parent, const char *name, const QString &caption, const QString &hint)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setToolTip(hint);
    button->setCheckable(true);
    return button;
}
} // namespace

TfmG348::TfmG348(QWidget *parent) : TfmBinMeasureMDI(parent)
{
    setObjectName(QStringLiteral("fmG348"));
    // AddData multiplies Period by 0.001 twice, so the default 500 becomes a step of 0.0005 on the
    // time axis.
    Period = 500;
    MinPeriod = 500;
    MaxPeriod = 100000;

    // Holds the inputs' show/hide toggles; enterCooperative hides it and leaveCooperative shows
    // it.
    tbCharts = new QWidget(cbMDI);
    tbCharts->setObjectName(QStringLiteral("tbCharts"));
    auto *chartsLayout = new QHBoxLayout(tbCharts);
    chartsLayout->setContentsMargins(0, 0, 0, 0);
    chartsLayout->setSpacing(0);
    AddToControlBar(tbCharts);

    for (int i = 0; i < Inputs; ++i) {
        const QString digit = QString::number(i);
        Plot[i] = gate::MakeSignalPlot(this, QStringLiteral("Plot") + digit, 11, 20);
        Plot[i]->LeftAxis()->SetCaption(digit);
        Plot[i]->SetZoomEnabled(false);
        Plot[i]->SetPanEnabled(false);
        Line[i] = gate::MakeStepLine(Plot[i], QStringLiteral("Line") + digit);
        LineMarker_[i] = gate::MakeMarker(Plot[i], QStringLiteral("LineMarker") + digit, PlotColors::Yellow);
        StaticMarker[i] = gate::MakeMarker(Plot[i], QStringLiteral("StaticMarker") + digit, PlotColors::Lime);

        // bb[i] sits on its plot and stays hidden until StopMeasure or tb0Click shows it;
        // Plot0MouseUp ignores clicks while it is hidden.
        bb[i] = new QPushButton(QStringLiteral(">>"), Plot[i]);
        bb[i]->setObjectName(QStringLiteral("bb") + digit);
        bb[i]->setFixedSize(32, 24);
        bb[i]->hide();
        // The plot's resize events reach eventFilter, which moves bb[i] to the top-right corner.
        Plot[i]->installEventFilter(this);

        // The toggle starts checked, but the line's own active state decides what tb0Click does
        // next.
        tb[i] = makeToggle(tbCharts, "", QStringLiteral("  %1  ").arg(i), QString());
        tb[i]->setObjectName(QStringLiteral("tb") + digit);
        tb[i]->setChecked(true);
        chartsLayout->addWidget(tb[i]);

        // i is copied into every handler, so each toggle, button and plot acts on its own input.
        connect(tb[i], &QToolButton::clicked, this, [this, i] { Guarded([&] { tb0Click(i); }); });
        connect(bb[i], &QPushButton::clicked, this, [this, i] { Guarded([&] { bbClick(i); }); });
        connect(Plot[i], &XYPlot::MouseUp, this,
                [this, i](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int) {
                    Guarded([&] { Plot0MouseUp(i, button, x); });
                });
        connect(Plot[i], &XYPlot::DoubleClicked, this, [this, i] { Plot0DblClick(i); });
        // Each zoom first pushes the axis range, and a double click pops it again.
        connect(Plot[i], &XYPlot::ZoomAboutToHappen, this, [this](PlotAxis *axis) { PushAxisRange(axis); });
    }
    // Input 3 at the top.
    for (int i = Inputs - 1; i >= 0; --i)
        ClientLayout()->addWidget(Plot[i], 1);

    tlbCoop = new QWidget(cbMDI);
    tlbCoop->setObjectName(QStringLiteral("tlbCoop"));
    auto *coopLayout = new QHBoxLayout(tlbCoop);
    coopLayout->setContentsMargins(0, 0, 0, 0);
    tbCooperative = makeToggle(tlbCoop, "tbCooperative", QStringLiteral("  C  "),
                               QStringLiteral("Установить/снять совместный режим работы"));
    coopLayout->addWidget(tbCooperative);
    AddToControlBar(tlbCoop);

    sbSignal = makeToggle(cbMDI, "sbSignal", QStringLiteral("N"), QStringLiteral("Установить вид сигнала"));
    sbSignal->setChecked(true);
    AddToControlBar(sbSignal);

    acPower = new QAction(QStringLiteral("Магнит"), this);
    acPower->setObjectName(QStringLiteral("acPower"));
    acPower->setToolTip(QStringLiteral("Включить/Выключить магнит"));
    acPower->setCheckable(true);
    // Added to the window so that setControlsEnabled finds it among the window's actions; the
    // toolbar only shows it.
    addAction(acPower);
    auto *tlbPower = new QToolBar(cbMDI);
    tlbPower->setObjectName(QStringLiteral("tlbPower"));
    tlbPower->addAction(acPower);
    tbPower = qobject_cast<QToolButton *>(tlbPower->widgetForAction(acPower));
    AddToControlBar(tlbPower);

    cbSensorType = new QComboBox(cbMDI);
    cbSensorType->setObjectName(QStringLiteral("cbSensorType"));
    cbSensorType->setToolTip(QStringLiteral("Выбор типа подключенных датчиков"));
    // The item index is sent as the sensor type and read back from a digit, so the order of the
    // items matters.
    cbSensorType->addItems({QStringLiteral("Оптопара"), QStringLiteral("Геркон")});
    AddToControlBar(cbSensorType);

    pnMagnet = new QWidget(cbMDI);
    pnMagnet->setObjectName(QStringLiteral("pnMagnet"));
    auto *magnetLayout = new QHBoxLayout(pnMagnet);
    magnetLayout->setContentsMargins(0, 0, 0, 0);
    auto *lbMagnet = new QLabel(QStringLiteral("Магнит при старте:"), pnMagnet);
    lbMagnet->setObjectName(QStringLiteral("lbMagnet"));
    magnetLayout->addWidget(lbMagnet);
    cbAutoPower = new QComboBox(pnMagnet);
    cbAutoPower->setObjectName(QStringLiteral("cbAutoPower"));
    // The items follow the order 0, 1, I, N used by StartMeasure and OnGetAutoPower. The box stays
    // hidden until Init.
    cbAutoPower->addItems({QStringLiteral("Выключать"), QStringLiteral("Включать"),
                           QStringLiteral("Инвертировать"), QStringLiteral("Игнорировать")});
    cbAutoPower->hide();
    magnetLayout->addWidget(cbAutoPower);
    AddToControlBar(pnMagnet);

    QFont bold(QStringLiteral("Tahoma"));
    bold.setPixelSize(13);
    bold.setBold(true);
    for (int i = 0; i < Inputs; ++i) {
        lbX[i] = new QLabel(cbMDI);
        lbX[i]->setObjectName(QStringLiteral("lbX%1").arg(i));
        lbX[i]->setFont(bold);
        lbX[i]->hide();
        // eventFilter copies the label to the clipboard on a click or a double click.
        lbX[i]->installEventFilter(this);
        AddToControlBar(lbX[i]);
    }

    connect(tbCooperative, &QToolButton::clicked, this,
            [this] { Guarded([this] { tbCooperativeClick(); }); });
    connect(sbSignal, &QToolButton::clicked, this, [this] { Guarded([this] { sbSignalClick(); }); });
    // activated, clicked and triggered are emitted only for user actions, so the reply handlers
    // can set these controls without sending a command back.
    connect(cbSensorType, &QComboBox::activated, this, [this] { Guarded([this] { cbSensorTypeChange(); }); });
    connect(acPower, &QAction::triggered, this, [this] { Guarded([this] { acPowerExecute(); }); });
    registerReplies();
}

void TfmG348::registerReplies()
{
    using Handler = void (TfmG348::*)(const QString &, const QString &, bool &);
    // bind wraps a member handler into the callback that the reply tables take.
    auto bind = [this](Handler handler) {
        return [this, handler](const QString &command, const QString &reply, bool &handled) {
            (this->*handler)(command, reply, handled);
        };
    };
    // Queries are matched in full; the set commands below are matched by prefix, so a command with
    // any value reaches its handler.
    ExactReplies.Add(QStringLiteral("SENSORS=?"), bind(&TfmG348::OnGetSensors));
    ExactReplies.Add(QStringLiteral("SENSOR_TYPE=?"), bind(&TfmG348::OnGetSensorType));
    ExactReplies.Add(QStringLiteral("POWER=?"), bind(&TfmG348::OnGetPower));
    ExactReplies.Add(QStringLiteral("AUTO_POWER=?"), bind(&TfmG348::OnGetAutoPower));
    ExactReplies.Add(QStringLiteral("COOPERATIVE=?"), bind(&TfmG348::OnGetCooperative));
    PrefixReplies.Add(QStringLiteral("AUTO_POWER"), bind(&TfmG348::OnSetAutoPower));
    PrefixReplies.Add(QStringLiteral("POWER"), bind(&TfmG348::OnSetPower));
    PrefixReplies.Add(QStringLiteral("VIEW"), bind(&TfmG348::OnView));
    PrefixReplies.Add(QStringLiteral("COOPERATIVE"), bind(&TfmG348::OnSetCooperative));
    PrefixReplies.Add(QStringLiteral("SENSOR_TYPE"), bind(&TfmG348::OnSetSensorType));
}

// --- Stream ------------------------------------------------------------------------------

void TfmG348::ParseData(const QByteArray &bytes)
{
    GateStream::Output block;
    // The cooperative toggle changes how the stream is split into channels.
    GateStream(GateStream::Form::FourInputs, tbCooperative->isChecked(), Period).Parse(bytes, block);
    gate::ReportBlock(block, Tag);
    // Invalidation of the lines is held off until every channel of the block has been added.
    for (XYLine *line : Line)
        line->SetLockInvalidate(true);
    for (int input = Inputs - 1; input >= 0; --input)
        AddData(block.channels[std::size_t(input)], quint8(input));
    for (XYLine *line : Line)
        line->SetLockInvalidate(false);
}

void TfmG348::AddData(const std::vector<double> &values, quint8 channel)
{
    // Channels past the last input and empty blocks change nothing.
    if (channel >= Inputs || values.empty())
        return;
    StepSeries &steps = m_steps[channel];
    const double t = Period * 0.001 * 0.001;
    // As in TfmG347::AddData, before ends as the count just before the last value was added, so
    // the axis is fitted to the point before it. A series that was empty until then is not fitted.
    int before = 0;
    for (double v : values) {
        before = steps.Count();
        steps.Add(v, t);
    }
    steps.SyncTo(*Line[channel]);
    if (before > 0)
        FitXAxis(Line[channel], steps.X(before - 1));
}

// --- Life cycle --------------------------------------------------------------------------

void TfmG348::Init()
{
    TfmBinMeasureMDI::Init();
    // Asks for the active inputs, magnet, cooperative mode, view and sensor type; AUTO_POWER is
    // not queried here.
    for (const char *query : {"SENSORS=?", "POWER=?", "COOPERATIVE=?", "VIEW=?", "SENSOR_TYPE=?"})
        SendCommand(QString::fromLatin1(query), 1);
    // The magnet start mode becomes choosable only once the window is initialised.
    cbAutoPower->show();
}

void TfmG348::setControlsEnabled(bool on)
{
    // This includes acPower, so the magnet cannot be switched by hand during a run.
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(on);
    tbCooperative->setEnabled(on);
    sbSignal->setEnabled(on);
    cbSensorType->setEnabled(on);
    cbAutoPower->setEnabled(on);
}

void TfmG348::StartMeasure()
{
    TfmBinMeasureMDI::StartMeasure();
    setControlsEnabled(false);
    static const char *const starts[] = {"AUTO_POWER=0", "AUTO_POWER=1", "AUTO_POWER=I"};
    const int item = cbAutoPower->currentIndex();
    // Index 0, 1 or 2 sends 0, 1 or I; index 3, or -1 with no selection, sends N.
    SendCommand(QString::fromLatin1(item >= 0 && item < 3 ? starts[item] : "AUTO_POWER=N"), 0);
    // Only the check is cleared: setChecked does not trigger acPowerExecute, so no POWER command
    // is sent.
    acPower->setChecked(false);
    for (int i = 0; i < Inputs; ++i) {
        // Every input is reset, whether shown or not, and each axis goes back to MinX..MaxX.
        m_steps[i].Clear();
        Line[i]->Clear();
        Plot[i]->BottomAxis()->SetMinMax(MinX, MaxX);
        LineMarker_[i]->SetVisible(false);
        StaticMarker[i]->SetVisible(false);
        bb[i]->hide();
        Plot[i]->SetZoomEnabled(false);
        Plot[i]->SetPanEnabled(false);
    }
}

void TfmG348::StopMeasure()
{
    setControlsEnabled(true);
    for (int i = 0; i < Inputs; ++i) {
        Plot[i]->SetZoomDirections(Qt::Horizontal);
        Plot[i]->SetPanDirections(Qt::Horizontal);
        StaticMarker[i]->SetPosition(0);
        // Buttons are shown only for plots that are visible, so markers can be placed only on
        // shown inputs.
        bb[i]->setVisible(!Plot[i]->isHidden());
    }
    TfmBinMeasureMDI::StopMeasure();
    // The magnet may have changed during the run.
    SendCommand(QStringLiteral("POWER=?"), 1);
}

void TfmG348::SetXRange(double min, double max)
{
    TfmBinMeasureMDI::SetXRange(min, max);
    for (XYPlot *plot : Plot)
        plot->BottomAxis()->SetMinMax(MinX, MaxX);
}

void TfmG348::InitExperiment(const tMySensor &sensor)
{
    // The experiment's Cooperative parameter, 0 when absent, turns the mode on only when it is 1.
    const bool cooperative = sensor.Params.IntValue(QStringLiteral("Cooperative"), 0) == 1;
    if (cooperative != tbCooperative->isChecked()) {
        tbCooperative->setChecked(cooperative);
        // setChecked does not emit clicked, so the command is sent by calling the handler
        // directly; the layout changes once the sensor acknowledges it.
        tbCooperativeClick();
    }
    TfmBinMeasureMDI::InitExperiment(sensor);
}

// --- Replies -----------------------------------------------------------------------------

void TfmG348::OnGetSensors(const QString &, const QString &reply, bool &handled)
{
    if (reply.size() != 1)
        return;
    // Bit i of the reply character's code stands for input i, so a code of 5 (binary 0101) shows
    // inputs 0 and 2 and hides 1 and 3. The G341 model always uses 3, which is inputs 0 and 1.
    const int mask = ModelCode == QLatin1String("G341") ? 3 : reply[0].unicode();
    for (int i = 0; i < Inputs; ++i)
        if (bool(mask & (1 << i)) != Line[i]->Active())
            tb0Click(i);
    handled = true;
}

void TfmG348::OnSetSensorType(const QString &, const QString &, bool &handled)
{
    // Any reply to a sensor-type command is accepted without checking.
    handled = true;
}

void TfmG348::OnGetSensorType(const QString &, const QString &reply, bool &handled)
{
    if (reply.size() != 1)
        return;
    // A digit the list has no item for changes nothing.
    const int item = reply[0].unicode() - '0';
    if (item >= 0 && item < cbSensorType->count())
        cbSensorType->setCurrentIndex(item);
    handled = true;
}

void TfmG348::OnGetPower(const QString &, const QString &reply, bool &handled)
{
    if (reply.size() != 1)
        return;
    // Only 1 means the magnet is on; any other single character unchecks the action.
    acPower->setChecked(reply == QLatin1String("1"));
    handled = true;
}

void TfmG348::OnGetAutoPower(const QString &, const QString &reply, bool &handled)
{
    // The reply's place in the list is the combo index; a reply not in the list is left unhandled.
    const int item =
        QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("I"), QStringLiteral("N")}
            .indexOf(reply);
    if (item < 0)
        return;
    cbAutoPower->setCurrentIndex(item);
    handled = true;
}

void TfmG348::enterCooperative()
{
    tbCharts->hide();
    // The frequency limits are asked for again on each mode change.
    SendCommand(QStringLiteral("MIN_FREQ=?"), 39);
    SendCommand(QStringLiteral("MAX_FREQ=?"), 39);
    // Only input 0 stays.
    if (!tb[0]->isChecked())
        tb0Click(0);
    for (int i = 1; i < Inputs; ++i)
        if (tb[i]->isChecked())
            tb0Click(i);
    FormResize();
}

void TfmG348::leaveCooperative()
{
    tbCharts->show();
    SendCommand(QStringLiteral("MIN_FREQ=?"), 39);
    SendCommand(QStringLiteral("MAX_FREQ=?"), 39);
    // OnGetSensors then decides again, from the sensor's input mask, which inputs are shown.
    SendCommand(QStringLiteral("SENSORS=?"), 1);
    FormResize();
}

void TfmG348::OnGetCooperative(const QString &, const QString &reply, bool &handled)
{
    // A means cooperative and B means not; any other reply is left unhandled.
    if (reply == QLatin1String("A")) {
        tbCooperative->setChecked(true);
        enterCooperative();
    } else if (reply == QLatin1String("B")) {
        tbCooperative->setChecked(false);
        leaveCooperative();
    } else {
        return;
    }
    handled = true;
}

void TfmG348::magnetFailed(const QString &command, const QString &reply)
{
    // An empty reply, or one with the acknowledgement anywhere in it, means the magnet command was
    // accepted.
    if (reply.isEmpty() || reply.contains(kConnectOk))
        return;
    ShowMessage(this, LoadStr(MagnetFailed), Caption::Warning, QMessageBox::Warning);
    // The magnet's real state, so that the check does not show the refused one.
    if (command.startsWith(QLatin1String("POWER=")) && command != QLatin1String("POWER=?"))
        SendCommand(QStringLiteral("POWER=?"), 1);
}

void TfmG348::OnSetAutoPower(const QString &command, const QString &reply, bool &handled)
{
    magnetFailed(command, reply);
    // Handled whether the command was refused or not.
    handled = true;
}

void TfmG348::OnSetPower(const QString &command, const QString &reply, bool &handled)
{
    magnetFailed(command, reply);
    handled = true;
}

void TfmG348::OnView(const QString &command, const QString &reply, bool &handled)
{
    if (reply.size() == 1) {
        if (gate::ShowViewReply(sbSignal, reply))
            handled = true;
        return;
    }
    // Only the acknowledgement of a view the window set counts; the caption follows it.
    const bool set = command == QLatin1String("VIEW=N") || command == QLatin1String("VIEW=P");
    // Unlike TfmG347, an empty reply here also counts as an acknowledgement.
    if (!set || !(reply.isEmpty() || reply.startsWith(kConnectOk)))
        return;
    sbSignal->setText(command.mid(5, 1));
    handled = true;
}

void TfmG348::OnSetCooperative(const QString &command, const QString &reply, bool &handled)
{
    // Only an empty or acknowledging reply switches the layout; the click has already set the
    // toggle itself.
    if (!(reply.isEmpty() || reply.startsWith(kConnectOk)))
        return;
    if (command == QLatin1String("COOPERATIVE=B"))
        leaveCooperative();
    else if (command == QLatin1String("COOPERATIVE=A"))
        enterCooperative();
    else
        return;
    handled = true;
}

// --- User actions ------------------------------------------------------------------------

void TfmG348::acPowerExecute()
{
    // triggered comes after the action's check has flipped, so the check holds the wanted state:
    // checked sends POWER=1. magnetFailed handles a refusal.
    SendCommand(QStringLiteral("POWER=%1").arg(acPower->isChecked() ? 1 : 0), 0);
}

void TfmG348::sbSignalClick()
{
    // The caption changes only when OnView sees the acknowledgement.
    SendCommand(sbSignal->isChecked() ? QStringLiteral("VIEW=N") : QStringLiteral("VIEW=P"), 0);
}

void TfmG348::tbCooperativeClick()
{
    SendCommand(
        tbCooperative->isChecked() ? QStringLiteral("COOPERATIVE=A") : QStringLiteral("COOPERATIVE=B"), 0);
}

void TfmG348::cbSensorTypeChange()
{
    // The combo index is sent as it is, so the second item gives SENSOR_TYPE=1.
    SendCommand(QStringLiteral("SENSOR_TYPE=%1").arg(cbSensorType->currentIndex()), 0);
}

void TfmG348::tb0Click(int input)
{
    // Hidden toggles, such as inputs 2 and 3 of the G341, do nothing.
    if (tb[input]->isHidden())
        return;
    // The new state comes from the line, not from the button, whose own click toggle is
    // overwritten here.
    const bool active = !Line[input]->Active();
    Line[input]->SetActive(active);
    tb[input]->setChecked(active);
    Plot[input]->setVisible(active);
    bb[input]->setVisible(active);
    const bool anyDown =
        std::any_of(tb.begin(), tb.end(), [](const QToolButton *button) { return button->isChecked(); });
    // While any input is checked, the client area is set to half the top-level window's height:
    // 800 pixels give 400.
    if (anyDown)
        setClientHeight(window()->height() / 2);
    FormResize();
}

void TfmG348::setClientHeight(int client)
{
    auto *frame = qobject_cast<QMdiSubWindow *>(parentWidget());
    // The MDI frame keeps its decoration size: a 600-pixel frame around a 570-pixel client, set to
    // 400, becomes 430. Without an MDI frame nothing is resized.
    if (frame)
        frame->resize(frame->width(), frame->height() - height() + client);
}

void TfmG348::FormResize()
{
    // With no plot to show, only the control bar stays.
    const bool none = std::none_of(tb.begin(), tb.end(), [](const QToolButton *button) {
        return button->isChecked() && !button->isHidden();
    });
    if (none)
        setClientHeight(cbMDI->sizeHint().height());
    for (int i = 0; i < Inputs; ++i) {
        // Keeps each button 5 pixels inside its plot's top-right corner and above the plot's
        // drawing.
        bb[i]->move(Plot[i]->width() - bb[i]->width() - 5, 5);
        bb[i]->raise();
    }
}

void TfmG348::bbClick(int input)
{
    SendPointToTable(this, LineMarker_[input], StaticMarker[input], Line[input], true);
}

void TfmG348::Plot0MouseUp(int input, Qt::MouseButton button, int x)
{
    XYLine *line = Line[input];
    if (!line->Active() || line->Count() == 0 || bb[input]->isHidden())
        return;
    // Unlike TfmG347, there is no left-of-axis command: any left or right click places a marker on
    // the point nearest in time.
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    const int index = line->NearestByX(Plot[input]->BottomAxis()->PixelToValue(x));
    const double difference = gate::PlaceMarker(line, index, button, LineMarker_[input], StaticMarker[input]);
    // The label names the input and shows the difference that PlaceMarker returns.
    lbX[input]->setText(QStringLiteral(" %1 : ").arg(input) + Plot[input]->BottomAxis()->Caption() +
                        QStringLiteral(" = ") + gate::Format(FormatX, difference));
    lbX[input]->show();
}

void TfmG348::Plot0DblClick(int input)
{
    XYPlot *plot = Plot[input];
    // Undoes one pushed zoom on each of the plot's four axes.
    for (PlotAxis *axis : {plot->BottomAxis(), plot->LeftAxis(), plot->TopAxis(), plot->RightAxis()})
        PopAxisRange(axis);
}

void TfmG348::lbX0DblClick(int input)
{
    QGuiApplication::clipboard()->setText(lbX[input]->text());
}

bool TfmG348::eventFilter(QObject *watched, QEvent *event)
{
    for (int i = 0; i < Inputs; ++i) {
        if (watched == Plot[i] && event->type() == QEvent::Resize) {
            // The same placement as FormResize, for the plot being resized.
            bb[i]->move(Plot[i]->width() - bb[i]->width() - 5, 5);
            bb[i]->raise();
        }
        // Input 1's label copies on a single click, the others on a double click.
        const QEvent::Type copyOn = i == 1 ? QEvent::MouseButtonRelease : QEvent::MouseButtonDblClick;
        if (watched == lbX[i] && event->type() == copyOn)
            lbX0DblClick(i);
    }
    // Every event then goes on to the base filter.
    return TfmBinMeasureMDI::eventFilter(watched, event);
}

// --- Export ------------------------------------------------------------------------------

void TfmG348::GetDataAsText(QStringList &lines)
{
    // In cooperative mode only input 0 is written, with every point.
    if (tbCooperative->isChecked()) {
        lines.append(QStringLiteral("t, с\tСостояние"));
        for (int i = 0; i < Line[0]->Count(); ++i)
            lines.append(gate::Format(FormatX, Line[0]->X(i)) + QLatin1Char('\t') +
                         gate::Format(FormatY, Line[0]->Y(i)));
        return;
    }
    lines.append(QStringLiteral("t, с\tДатчик №1\tДатчик №2\tДатчик №3\tДатчик №4"));
    // With no points on input 0, only the header is written.
    if (Line[0]->Count() == 0)
        return;
    // Every row has a cell per input; an input without a point there leaves it empty, so the
    // columns stay in place.
    auto row = [&](double t, const std::function<int(const XYLine *)> &pointOf) {
        QString text = gate::Format(FormatX, t);
        for (const XYLine *line : Line) {
            text += QLatin1Char('\t');
            const int i = pointOf(line);
            if (i >= 0)
                text += gate::Format(FormatY, line->Y(i));
        }
        lines.append(text);
    };
    // The first row is at input 0's first time, with each line's first state; an empty line gives
    // an empty cell.
    row(Line[0]->X(0), [](const XYLine *line) { return line->Count() > 0 ? 0 : -1; });
    std::vector<double> changes;
    // Collects the times where a line changes state, from its second point to its last but one,
    // leaving the last point to the final row. Equal times from two lines give two rows. For X
    // 0,1,2,3 and states 0,1,1,0, only X 1 is taken.
    for (const XYLine *line : Line)
        for (int i = 1; i <= line->Count() - 2; ++i)
            if (line->Y(i - 1) != line->Y(i))
                changes.push_back(line->X(i));
    std::sort(changes.begin(), changes.end());
    for (double t : changes)
        row(t, [t](const XYLine *line) {
            const std::vector<double> &x = line->XValues();
            // A line's state at a change time is taken from its first point at or after that time,
            // which needs its X values in ascending order; a line that ends before that time gets
            // an empty cell.
            const auto found = std::lower_bound(x.begin(), x.end(), t);
            return found == x.end() ? -1 : int(found - x.begin());
        });
    // The last row is at input 0's last time, with each line's last state.
    row(Line[0]->X(Line[0]->Count() - 1), [](const XYLine *line) { return line->Count() - 1; });
}
