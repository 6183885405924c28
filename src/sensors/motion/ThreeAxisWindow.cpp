/*
 * Builds the three-axis motion window and turns the sensor's replies into widget state. Channels
 * 0-2 each pass through their own tAxisReading onto Lines[0..2], and each call also appends to
 * Lines[3] the magnitudes NewMagnitudes returns for points not yet summed. The constructor
 * registers the reply handlers in two tables: ExactReplies for the ADC queries and PrefixReplies
 * for MODE, RANGE, CURRENT_* and ZERO_*. Init sends the first queries, and every mode or range
 * reply calls QueryLimits. ZeroDialog is non-null only inside acToolsSetZeroExecute, which is what
 * OnGetCurrent and OnGetZero test before writing to it, and tmZero polls the current levels during
 * that time.
 */
#include "sensors/motion/ThreeAxisWindow.h"

#include "core/Functions.h"
#include "platform/plot/XYPlot.h"
#include "sensors/motion/SetZeroFM.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>
#include <stdexcept>

namespace
{
// File-static, so one hook serves every window of this class; an empty function brings back the
// modal loop.
std::function<void(TfmSetZero &)> g_zeroDialogHook;
}

void TfmThreeAxisWindow::SetZeroDialogHook(std::function<void(TfmSetZero &)> hook)
{
    g_zeroDialogHook = std::move(hook);
}

TfmThreeAxisWindow::TfmThreeAxisWindow(std::span<const MotionLineRow, 4> rows, bool withRange,
                                       const QString &className, QWidget *parent)
    : TfmMotionWindow(parent), m_className(className)
{
    // The caption follows the first row's axis only; the -160..160 span holds until StartMeasure
    // or SetYRange applies MinY..MaxY.
    PlotAxis *left = Plot0->LeftAxis();
    left->SetCaption(rows[0].Axis == MotionAxis::Acceleration ? QStringLiteral("a, м/с^2")
                                                              : QStringLiteral("w"));
    left->SetMinMax(-160, 160);
    left->SetTicks(11);
    // Lines[i] matches rows[i]; AddData writes channel c to Lines[c] and the magnitude to
    // Lines[3], so the row order must be X, Y, Z, magnitude.
    for (const MotionLineRow &row : rows)
        AddLine(row, PlotAxis::Left);
    SetCoreLines(4);

    // The gauge stays hidden until channel 15 delivers data and is hidden again by StopMeasure;
    // values outside 0..100 are ignored by QProgressBar.
    cgSignal = new QProgressBar(this);
    cgSignal->setObjectName(QStringLiteral("cgSignal"));
    cgSignal->setOrientation(Qt::Vertical);
    cgSignal->setRange(0, 100);
    cgSignal->setTextVisible(false);
    cgSignal->setFixedWidth(40);
    cgSignal->setStyleSheet(QStringLiteral("QProgressBar::chunk { background: blue; }"));
    cgSignal->hide();
    // Plot0 is taken out of the client layout and put back in a horizontal row, with stretch 1 for
    // the plot and the 40 px gauge to its right.
    ClientLayout()->removeWidget(Plot0);
    auto *row = new QHBoxLayout;
    row->addWidget(Plot0, 1);
    row->addWidget(cgSignal);
    ClientLayout()->addLayout(row, 1);

    cbMode = new QComboBox(cbMDI);
    cbMode->setObjectName(QStringLiteral("cbMode"));
    // Index 0 is the physical quantity and index 1 the raw ADC mode; OnMode maps the replies N and
    // A to these, and cbModeChange maps them back.
    cbMode->addItems({rows[0].Axis == MotionAxis::Acceleration ? QStringLiteral("Ускорение")
                                                               : QStringLiteral("Угл. скорость"),
                      QStringLiteral("АЦП")});
    cbMode->setToolTip(QStringLiteral("Выбор типа получаемых данных"));
    cbRange = new QComboBox(cbMDI);
    cbRange->setObjectName(QStringLiteral("cbRange"));
    cbRange->addItems(RangeItemTexts(AccRangeItems));
    // Starting with no selection means cbRangeChange sends nothing until a RANGE reply or the user
    // picks an item.
    cbRange->setCurrentIndex(-1);
    cbRange->setToolTip(QStringLiteral("Выбор диапазона измерений"));
    // Init tests isHidden to decide whether to ask RANGE=?, so visibility doubles as the "has a
    // range" flag.
    cbRange->setVisible(withRange);
    chIIR = new QCheckBox(QStringLiteral("Фильтрация"), cbMDI);
    chIIR->setObjectName(QStringLiteral("chIIR"));
    for (QWidget *control : std::initializer_list<QWidget *>{cbMode, cbRange, chIIR})
        AddToControlBar(control);

    acToolsSetZero = new QAction(QStringLiteral("Установка нуля"), this);
    acToolsSetZero->setObjectName(QStringLiteral("acToolsSetZero"));
    acToolsSetZero->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_Z));
    addAction(acToolsSetZero);
    tmZero = new QTimer(this);
    tmZero->setObjectName(QStringLiteral("tmZero"));
    // Polling period of the CURRENT_* queries while the zero dialog is open.
    tmZero->setInterval(200);

    // exact and key wrap a member-function pointer in a lambda, so both tables store the same
    // callable shape; each lambda captures this.
    auto exact = [this](const char *command,
                        void (TfmThreeAxisWindow::*handler)(const QString &, const QString &, bool &)) {
        ExactReplies.Add(
            QString::fromLatin1(command),
            [this, handler](const QString &c, const QString &r, bool &h) { (this->*handler)(c, r, h); });
    };
    auto key = [this](const char *command,
                      void (TfmThreeAxisWindow::*handler)(const QString &, const QString &, bool &)) {
        PrefixReplies.Add(
            QString::fromLatin1(command),
            [this, handler](const QString &c, const QString &r, bool &h) { (this->*handler)(c, r, h); });
    };
    exact("ADC_REF", &TfmThreeAxisWindow::OnGetAdcRef);
    exact("ADC_DROP", &TfmThreeAxisWindow::OnGetAdcDrop);
    key("MODE", &TfmThreeAxisWindow::OnMode);
    // Without a range list no RANGE handler exists, so RANGE replies are not handled here.
    if (withRange)
        key("RANGE", &TfmThreeAxisWindow::OnRange);
    // One handler serves all three axes; OnGetCurrent tells them apart by _X, _Y or _Z in the
    // command.
    for (const char *current : {"CURRENT_X", "CURRENT_Y", "CURRENT_Z"})
        key(current, &TfmThreeAxisWindow::OnGetCurrent);
    for (const char *zero : {"ZERO_X", "ZERO_Y", "ZERO_Z"})
        key(zero, &TfmThreeAxisWindow::OnGetZero);

    connect(cbMode, &QComboBox::activated, this, [this] { Guarded([this] { cbModeChange(); }); });
    connect(cbRange, &QComboBox::activated, this, [this] { Guarded([this] { cbRangeChange(); }); });
    // Toggling the filter either way resets all three filter states.
    connect(chIIR, &QCheckBox::clicked, this, [this] { chIIRClick(); });
    connect(acToolsSetZero, &QAction::triggered, this,
            [this] { Guarded([this] { acToolsSetZeroExecute(); }); });
    connect(tmZero, &QTimer::timeout, this, [this] { Guarded([this] { tmZeroTimer(); }); });
}

void TfmThreeAxisWindow::Init()
{
    TfmDatMeasureMDI::Init();
    // When the range is asked, both the RANGE and the MODE reply call QueryLimits, so the limits
    // are queried twice.
    SendCommand(QStringLiteral("ADC_REF"), 39);
    SendCommand(QStringLiteral("ADC_DROP"), 39);
    if (!cbRange->isHidden())
        SendCommand(QStringLiteral("RANGE=?"), 1);
    SendCommand(QStringLiteral("MODE=?"), 1);
}

void TfmThreeAxisWindow::StartMeasure()
{
    TfmDatMeasureMDI::StartMeasure();
    cbRange->setEnabled(false);
    cbMode->setEnabled(false);
    // The axis takes MinY..MaxY from the limit replies, and the filters restart so no state
    // carries over from an earlier run.
    BeginMeasure();
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
    for (tAxisReading &reading : Readings)
        reading.Filter.Clear();
}

void TfmThreeAxisWindow::StopMeasure()
{
    EndMeasure();
    cgSignal->hide();
    TfmDatMeasureMDI::StopMeasure();
    // The controls come back only after the base stop has run.
    cbRange->setEnabled(true);
    cbMode->setEnabled(true);
}

void TfmThreeAxisWindow::AddData(const std::vector<double> &values, quint8 channel)
{
    // Channel 15 carries the signal level and never reaches the lines; only its last value is
    // shown, truncated toward zero. For example, {12.7, 48.9} sets the gauge to 48.
    if (channel == 15) {
        if (!values.empty()) {
            cgSignal->show();
            cgSignal->setValue(int(std::trunc(values.back())));
        }
        return;
    }
    // Channels 3-14 and above 15 are dropped, since Lines and Readings index X, Y and Z at 0-2.
    if (channel > 2)
        return;
    XYLine *line = Lines[channel];
    tAxisReading &reading = Readings[channel];
    const bool relative = Relative(channel);
    const bool filtered = chIIR->isChecked();
    for (double v : values) {
        // n is the index the point will get. Its x is derived from n and Period, and n == 0 marks
        // the line's first point for Take; the relative and filtered flags are read once per call.
        const int n = line->Count();
        line->AddXY(MotionPointTime(n, Period), reading.Take(v, n == 0, relative, filtered));
        // The line marker's tag follows the index of the newest point.
        LineMarker0->SetTag(n);
    }
    XYLine *sum = Lines[3];
    // The sum line's current count is passed in, and every returned magnitude is appended after
    // it.
    const std::vector<double> magnitudes =
        NewMagnitudes(Lines[0]->YValues(), Lines[1]->YValues(), Lines[2]->YValues(), size_t(sum->Count()));
    for (double m : magnitudes) {
        // The first magnitude of the line is kept in FirstSum, and in relative mode later ones
        // plot as differences from it: 9.8 then 10.1 plots 0 and 0.3.
        if (sum->Count() == 0)
            FirstSum = m;
        sum->AddXY(MotionPointTime(sum->Count(), Period), Relative(3) ? m - FirstSum : m);
    }
    QString status;
    // The status shows each active, non-empty core line's label and last value, tab-separated.
    for (size_t i = 0; i < CoreLines(); ++i)
        if (Lines[i]->Active() && Lines[i]->Count() > 0)
            status += QString::fromUtf8(Rows[i]->StatusLabel) +
                      Format(FormatY, Lines[i]->Y(Lines[i]->Count() - 1)) + QLatin1Char('\t');
    SetStatusText(status);
    // Axis fitting follows the channel just received, not the magnitude line.
    if (line->Count() > 0) {
        FitXAxis(line, line->X(line->Count() - 1));
        FitYAxis(line, line->Y(line->Count() - 1));
    }
}

void TfmThreeAxisWindow::SetYRange(double min, double max)
{
    TfmDatMeasureMDI::SetYRange(min, max);
    // The axis is read back from MinY and MaxY after the base call.
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
}

void TfmThreeAxisWindow::OnGetMinValue(const QString &, const QString &reply, bool &handled)
{
    // Each limit reply sets one bound and reapplies the pair, so the axis gets both bounds only
    // after both replies.
    MinY = StrToFloatLocal(FixDecimalSeparator(reply.trimmed()));
    SetYRange(MinY, MaxY);
    handled = true;
}

void TfmThreeAxisWindow::OnGetMaxValue(const QString &, const QString &reply, bool &handled)
{
    MaxY = StrToFloatLocal(FixDecimalSeparator(reply.trimmed()));
    SetYRange(MinY, MaxY);
    handled = true;
}

void TfmThreeAxisWindow::AdcReply(const QString &command, const QString &reply, bool &handled, double &target,
                                  const char *handlerName)
{
    double value = 0;
    // A reply that is not a number throws with the class, the handler, the command and the reply,
    // leaving target and handled unchanged.
    if (!TryStrToFloatLocal(reply.trimmed(), value))
        throw std::runtime_error((m_className + QStringLiteral("::") + QString::fromLatin1(handlerName) +
                                  QStringLiteral(":\r\n -> \"") + command + QStringLiteral("\"\r\n <- \"") +
                                  reply + QStringLiteral("\""))
                                     .toStdString());
    target = value;
    handled = true;
}

void TfmThreeAxisWindow::OnGetAdcRef(const QString &command, const QString &reply, bool &handled)
{
    AdcReply(command, reply, handled, AdcRef, "OnGetAdcRef");
}

void TfmThreeAxisWindow::OnGetAdcDrop(const QString &command, const QString &reply, bool &handled)
{
    AdcReply(command, reply, handled, AdcDrop, "OnGetAdcDrop");
}

void TfmThreeAxisWindow::QueryLimits()
{
    for (const char *query : {"MIN_VALUE=?", "MAX_VALUE=?", "MIN_FREQ=?", "MAX_FREQ=?", "FREQ=?"})
        SendCommand(QString::fromLatin1(query), 39);
}

void TfmThreeAxisWindow::OnMode(const QString &, const QString &reply, bool &handled)
{
    // Only A and N change the list; any other reply keeps the selection, and the limits are
    // queried either way.
    if (reply == QLatin1String("A"))
        cbMode->setCurrentIndex(1);
    else if (reply == QLatin1String("N"))
        cbMode->setCurrentIndex(0);
    QueryLimits();
    handled = true;
}

void TfmThreeAxisWindow::OnRange(const QString &, const QString &reply, bool &handled)
{
    // A one-character reply that names no item leaves no selection.
    if (reply.size() == 1)
        cbRange->setCurrentIndex(RangeReplyIndex(reply, cbRange->count()));
    QueryLimits();
    handled = true;
}

void TfmThreeAxisWindow::OnGetCurrent(const QString &command, const QString &reply, bool &handled)
{
    // Outside the zero dialog, handled stays false.
    if (!ZeroDialog)
        return;
    // The axis comes from the command text; a command that matches none is still marked handled.
    QLineEdit *box = command.contains(QLatin1String("_X"))   ? ZeroDialog->ZERO_X
                     : command.contains(QLatin1String("_Y")) ? ZeroDialog->ZERO_Y
                     : command.contains(QLatin1String("_Z")) ? ZeroDialog->ZERO_Z
                                                             : nullptr;
    if (box)
        box->setText(reply.trimmed());
    handled = true;
}

void TfmThreeAxisWindow::OnGetZero(const QString &command, const QString &reply, bool &handled)
{
    // Only query replies count, not set-commands. An empty reply leaves the field alone, and
    // left(size - 2) strips "=?", so ZERO_Y=? names the field ZERO_Y.
    if (!ZeroDialog || !command.contains(QLatin1String("=?")))
        return;
    const QString value = reply.trimmed();
    if (!value.isEmpty())
        ZeroDialog->SetValue(command.left(command.size() - 2), value);
    handled = true;
}

void TfmThreeAxisWindow::cbModeChange()
{
    // Index 1 sends MODE=A; any other index, including -1, sends MODE=N.
    SendCommand(cbMode->currentIndex() == 1 ? QStringLiteral("MODE=A") : QStringLiteral("MODE=N"), 0);
}

void TfmThreeAxisWindow::cbRangeChange()
{
    // The item index is the value sent, so item 2 gives RANGE=2; no selection sends nothing.
    if (cbRange->currentIndex() >= 0)
        SendCommand(QStringLiteral("RANGE=") + QString::number(cbRange->currentIndex()), 0);
}

void TfmThreeAxisWindow::chIIRClick()
{
    for (tAxisReading &reading : Readings)
        reading.Filter.Clear();
}

void TfmThreeAxisWindow::tmZeroTimer()
{
    for (const char *query : {"CURRENT_X=?", "CURRENT_Y=?", "CURRENT_Z=?"})
        SendCommand(QString::fromLatin1(query), 39);
}

void TfmThreeAxisWindow::acToolsSetZeroExecute()
{
    // The dialog and the polling end with this call, also after an error.
    struct Cleanup {
        TfmThreeAxisWindow *window;
        ~Cleanup()
        {
            window->tmZero->stop();
            delete window->ZeroDialog;
            window->ZeroDialog = nullptr;
        }
    } cleanup{this};
    ZeroDialog = new TfmSetZero(this);
    ZeroDialog->ClearLines();
    for (const char *query : {"ZERO_X=?", "ZERO_Y=?", "ZERO_Z=?"})
        SendCommand(QString::fromLatin1(query), 39);
    // Nothing goes to the sensor before the user's answer: Cancel leaves its levels alone.
    tmZeroTimer();
    tmZero->start();
    if (g_zeroDialogHook)
        g_zeroDialogHook(*ZeroDialog);
    else
        ZeroDialog->exec();
    tmZero->stop();
    // The timer is stopped before the result is read; on Accept each dialog line goes to the
    // sensor as one command, in the dialog's order.
    if (ZeroDialog->result() == QDialog::Accepted)
        for (const QString &line : ZeroDialog->Lines())
            SendCommand(line, 0);
}
