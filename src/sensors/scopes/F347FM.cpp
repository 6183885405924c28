/*
 * Drives the F347 voltage oscilloscope window. It sends text commands to the sensor and routes
 * each reply, matched by exact command or by the MINMAX prefix, to a handler that fills the
 * parameters dialog, the range list or the configurator. The parameters action first asks the
 * sensor for its current settings and shows the dialog; after OK it sends back the range, mode,
 * trigger, sample count, sweep and level. Blocks on channel 0 are collected by Sweeps into packets
 * of SampleCount + 1 values, and each complete packet is drawn as Line0. SampleCount and Period
 * together set the time axis through UpdateXRange, which is called again wherever either of them
 * can change.
 */
#include "sensors/scopes/F347FM.h"

#include "core/Functions.h"
#include "core/LogFile.h"
#include "measure/AutoAddLink.h"
#include "platform/NumberFormat.h"
#include "platform/StringTable.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYLine.h"
#include "platform/plot/XYPlot.h"
#include "sensors/common/ModalDialog.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <memory>
#include <stdexcept>

namespace
{
// Indexed by the volts-per-division item. The digits 0, 1, 4 and 7 are also the order of the
// "0147" lookup in the SCOPE=? handler, so a reply "4" selects item 2, which is "0.4".
const char *const scopeCommands[] = {"SCOPE=0", "SCOPE=1", "SCOPE=4", "SCOPE=7"};
// Indexed by the mode item: item 0 sends MODE=N, item 1 sends MODE=W and item 2 sends MODE=O. The
// MODE=? handler reads the same letters back from "NWOA".
const char *const modeCommands[] = {"MODE=N", "MODE=W", "MODE=O"};
// Periods the sweep items stand for, in the order of the sweep list.
const int sweepPeriods[] = {20, 50, 100, 200, 500, 1000, 2000, 5000};
} // namespace

// Builds seventeen keys in the order ZERO, LIMIT_0 to LIMIT_7, then ADC_0 to ADC_7. The same list
// registers the KEY=? reply handlers and drives the configurator's queries, so a key added here is
// both asked for and answered.
QStringList TfmF347::CorrectorKeys()
{
    QStringList keys{QStringLiteral("ZERO")};
    for (int i = 0; i < 8; ++i)
        keys.append(QStringLiteral("LIMIT_") + QString::number(i));
    for (int i = 0; i < 8; ++i)
        keys.append(QStringLiteral("ADC_") + QString::number(i));
    return keys;
}

// Registers the reply handlers at the end of construction, so replies to the queries Init sends
// already find their handlers.
TfmF347::TfmF347(QWidget *parent) : TfmScopeWindow(1, parent)
{
    Params = new TfmF347_Params(this);
    RangePlot = Plot0;
    TakesLimits = true;
    Plot0->LeftAxis()->SetCaption(QStringLiteral("U, B"));
    Plot0->LeftAxis()->SetMinMax(-25, 25);
    Plot0->BottomAxis()->SetCaption(QStringLiteral("t, мс"));
    Line0->SetPointsVisible(true);
    ZeroLine0->setObjectName(QStringLiteral("ZeroLine"));
    ZeroLine0->SetPenColor(PlotColors::Gray);
    ZeroLine0->SetPosition(0);
    // The four axis-fix actions are checked and then hidden, so their state cannot be changed from
    // the toolbar.
    for (QAction *action : {acFixMinX, acFixMaxX, acFixMinY, acFixMaxY}) {
        action->setChecked(true);
        action->setVisible(false);
    }
    AutoXMin = AutoXMax = AutoMinY = AutoMaxY = true;

    cbScope = new QComboBox(cbMDI);
    cbScope->setObjectName(QStringLiteral("cbScope"));
    // The list only shows the ranges the sensor reports. Its selection follows the SCOPE=? reply,
    // and nothing in this window reads that selection back.
    cbScope->setEnabled(false);
    cbScope->setMinimumContentsLength(16);
    AddToControlBar(cbScope);
    acSetParams = AddToolAction("acSetParams", QStringLiteral("&Параметры"),
                                QStringLiteral("Установить параметры датчика"));
    acSetCorrector = new QAction(QStringLiteral("Параметры..."), this);
    acSetCorrector->setObjectName(QStringLiteral("acSetCorrector"));
    acSetCorrector->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The configurator of this window alone answers Ctrl+Alt+Y.
    acCorrector->setShortcut(QKeySequence());
    acSetCorrector->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Y")));
    addAction(acSetCorrector);
    connect(acSetParams, &QAction::triggered, this, [this] { Guarded([this] { acSetParamsExecute(); }); });
    connect(acSetCorrector, &QAction::triggered, this,
            [this] { Guarded([this] { acSetCorrectorExecute(); }); });
    TakeOverFreqAction([this] { acToolsFreqExecute(); });
    registerReplies();
}

void TfmF347::registerReplies()
{
    using Handler = std::function<void(const QString &, const QString &, bool &)>;
    // Wraps ExactReplies.Add so that each handler below is keyed by its full command text, for
    // example "MODE=?".
    auto exact = [this](const QString &command, Handler handler) {
        ExactReplies.Add(command, std::move(handler));
    };
    exact(QStringLiteral("MIN_VALUE=?"),
          [this](const QString &c, const QString &r, bool &h) { OnGetMinValue(c, r, h); });
    exact(QStringLiteral("MAX_VALUE=?"),
          [this](const QString &c, const QString &r, bool &h) { OnGetMaxValue(c, r, h); });
    // Both ADC queries share one lambda; only the handler name used in the bad-reply report
    // differs. The value is parsed only to check the reply, and any reply, good or bad, counts as
    // handled.
    for (const char *name : {"ADC_REF", "ADC_DROP"}) {
        const QString handler = QStringLiteral("TfmF347::OnGet") +
                                (QLatin1String(name) == QLatin1String("ADC_REF") ? QStringLiteral("AdcRef")
                                                                                 : QStringLiteral("AdcDrop"));
        exact(QString::fromLatin1(name),
              [handler](const QString &command, const QString &reply, bool &handled) {
                  double value = 0;
                  if (!TryStrToFloatLocal(reply.trimmed(), value))
                      BadReply(handler.toLatin1().constData(), command, reply);
                  handled = true;
              });
    }
    // Looks up the reply's first letter in "NWOA": "W" gives item 1. "A" gives 3, which is past
    // the three items, so the list is left with no selection, just as it is for an empty or
    // unknown reply.
    exact(QStringLiteral("MODE=?"), [this](const QString &, const QString &reply, bool &handled) {
        const QChar c = reply.isEmpty() ? QChar() : reply.at(0);
        const int item = QStringLiteral("NWOA").indexOf(c);
        Params->cbMode->setCurrentIndex(c.isNull() || item < 0 || item >= Params->cbMode->count() ? -1
                                                                                                  : item);
        handled = true;
    });
    exact(QStringLiteral("THRESHOLD=?"), [this](const QString &, const QString &reply, bool &handled) {
        Params->edLevel->setText(reply.trimmed());
        handled = true;
    });
    exact(QStringLiteral("HISTORY=?"), [this](const QString &, const QString &reply, bool &handled) {
        Params->edHistory->setText(reply.trimmed());
        handled = true;
    });
    exact(QStringLiteral("DIRECTION=?"), [this](const QString &, const QString &reply, bool &handled) {
        ShowDirectionReply(Params->cbDirection, reply);
        handled = true;
    });
    // Picks the item whose text equals the trimmed reply, taking the last match if there are
    // several. SampleCount is then read back from the list, so it holds a listed count, and the
    // time axis is refitted. For example, the reply "200" selects item 2 and sets SampleCount to
    // 200.
    exact(QStringLiteral("SAMPLE=?"), [this](const QString &, const QString &reply, bool &) {
        const QString count = reply.trimmed();
        int item = -1;
        for (int i = 0; i < Params->cbSample->count(); ++i)
            if (Params->cbSample->itemText(i) == count)
                item = i;
        if (item < 0) {
            // A count the list does not offer: the last listed one stays in force.
            LogToProgramLog(QStringLiteral("TfmF347: SAMPLE=? answered \"") + reply + QStringLiteral("\"; ") +
                            QString::number(SampleCount) + QStringLiteral(" kept"));
            // SampleCount starts at 100 and is otherwise set only from this list's text, so this
            // lookup finds the item it was last taken from.
            item = Params->cbSample->findText(QString::number(SampleCount));
        }
        Params->cbSample->setCurrentIndex(item);
        SampleCount = Params->cbSample->currentText().toInt();
        UpdateXRange();
    });
    // Selects the range item whose text begins with the reply; the MINMAX handler writes items as
    // "<digit>: [...]". The first character of the trimmed reply also sets volts per division
    // through "0147", so "7" gives item 3, "0.2". A character outside "0147" leaves that list as
    // it was.
    exact(QStringLiteral("SCOPE=?"), [this](const QString &, const QString &reply, bool &handled) {
        int item = -1;
        for (int i = 0; i < cbScope->count(); ++i)
            if (cbScope->itemText(i).startsWith(reply))
                item = i;
        cbScope->setCurrentIndex(item);
        const QString trimmed = reply.trimmed();
        if (!trimmed.isEmpty()) {
            const int volts = QStringLiteral("0147").indexOf(trimmed.at(0));
            if (volts >= 0)
                Params->cbVoltPerDiv->setCurrentIndex(volts);
        }
        handled = true;
    });
    exact(QStringLiteral("FREQ=?"),
          [this](const QString &c, const QString &r, bool &h) { OnGetFreq(c, r, h); });
    // Each corrector key is answered as "KEY=?", and OnGetParam recovers the key by dropping those
    // two trailing characters.
    for (const QString &key : CorrectorKeys())
        exact(key + QStringLiteral("=?"),
              [this](const QString &c, const QString &r, bool &h) { OnGetParam(c, r, h); });
    // Matches the eight "MINMAX n" range queries. A "None." reply adds nothing, and any other
    // reply without a comma is left unhandled. A reply with a comma adds an item named by the
    // digit after the blank: command "MINMAX 3" with reply "-5,5" adds "3: [-5,5]".
    PrefixReplies.Add(QStringLiteral("MINMAX"),
                      [this](const QString &command, const QString &reply, bool &handled) {
                          const QString trimmed = reply.trimmed();
                          if (trimmed == QLatin1String("None.")) {
                              handled = true;
                          } else if (reply.contains(QLatin1Char(','))) {
                              const qsizetype blank = command.indexOf(QLatin1Char(' '));
                              const QString range = blank >= 0 ? command.mid(blank + 1, 1) : QString();
                              cbScope->addItem(range + QStringLiteral(": [") + trimmed + QLatin1Char(']'));
                              handled = true;
                          }
                      });
}

// The base handler runs first. Then a reply of exactly 39 characters, trimmed and read as a whole
// number, selects the sweep item with the matching period, so "500" picks item 4, shown as "5". A
// period not in sweepPeriods leaves the sweep item unchanged, but the axis is still recomputed
// from Period.
void TfmF347::OnGetFreq(const QString &command, const QString &reply, bool &handled)
{
    TfmDatMeasureMDI::OnGetFreq(command, reply, handled);
    if (reply.size() == 39) {
        bool isNumber = false;
        const int period = reply.trimmed().toInt(&isNumber);
        for (int i = 0; isNumber && i < int(std::size(sweepPeriods)); ++i)
            if (sweepPeriods[i] == period)
                Params->cbFreq->setCurrentIndex(i);
    }
    UpdateXRange();
    handled = true;
}

// Replies that arrive while no configurator is open are left unhandled. Otherwise the command
// minus its trailing "=?" is the key, so "LIMIT_3=?" stores the trimmed reply under LIMIT_3.
void TfmF347::OnGetParam(const QString &command, const QString &reply, bool &handled)
{
    if (!Corrector)
        return;
    Corrector->SetValue(command.left(command.size() - 2), reply.trimmed());
    handled = true;
}

// Corrector is set to null after deletion, so OnGetParam ignores any reply that comes later.
void TfmF347::BeforeDestroy()
{
    delete Corrector;
    Corrector = nullptr;
    delete Params;
    Params = nullptr;
    TfmScopeWindow::BeforeDestroy();
}

// The base Init runs first. Then come the two ADC queries, a fixed SAMPLE=100, the range list, and
// the queries for mode, threshold, direction and sample count. The SAMPLE=? reply finally sets
// SampleCount and the time axis.
void TfmF347::Init()
{
    TfmDatMeasureMDI::Init();
    SendCommand(QStringLiteral("ADC_REF"), 39);
    SendCommand(QStringLiteral("ADC_DROP"), 39);
    SendCommand(QStringLiteral("SAMPLE=100"), 0);
    RefreshScopeList();
    SendCommand(QStringLiteral("MODE=?"), 1);
    SendCommand(QStringLiteral("THRESHOLD=?"), 39);
    SendCommand(QStringLiteral("DIRECTION=?"), 1);
    SendCommand(QStringLiteral("SAMPLE=?"), 39);
}

// Clears the list and asks for all eight ranges; each MINMAX reply appends one item. SCOPE=? is
// sent last so that, if replies come back in send order, the items exist when the current range is
// selected.
void TfmF347::RefreshScopeList()
{
    cbScope->clear();
    for (int i = 0; i < 8; ++i)
        SendCommand(QStringLiteral("MINMAX ") + QString::number(i), 39);
    SendCommand(QStringLiteral("SCOPE=?"), 1);
}

// The axis spans SampleCount periods, and Period is the sweep value times 100. For example, sweep
// "0.5" with 100 samples gives 100 × 50 / 1000 = 5.
void TfmF347::UpdateXRange()
{
    MinX = 0;
    MaxX = SampleCount * double(Period) / 1000;
    Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
}

// Runs the base frequency action, then refits the time axis to whatever Period that action left.
void TfmF347::acToolsFreqExecute()
{
    TfmDatMeasureMDI::acToolsFreqExecute();
    UpdateXRange();
}

// The seven queries fill the dialog from the sensor before it is shown, and a cancelled dialog
// sends nothing. After OK, range and mode are sent only when their lists have a valid selection,
// and a mode change also rebuilds the range list.
void TfmF347::acSetParamsExecute()
{
    for (const std::pair<const char *, int> &query :
         std::initializer_list<std::pair<const char *, int>>{{"MODE=?", 1},
                                                             {"THRESHOLD=?", 39},
                                                             {"DIRECTION=?", 1},
                                                             {"SAMPLE=?", 39},
                                                             {"HISTORY=?", 39},
                                                             {"SCOPE=?", 1},
                                                             {"FREQ=?", 39}})
        SendCommand(QString::fromLatin1(query.first), query.second);
    if (RunModal(Params) != QDialog::Accepted)
        return;
    const int volts = Params->cbVoltPerDiv->currentIndex();
    if (volts >= 0 && volts < 4)
        SendCommand(QString::fromLatin1(scopeCommands[volts]), 0);
    // The limits are queried after the SCOPE command, so their answers follow the range just set.
    SendCommand(QStringLiteral("MIN_VALUE=?"), 39);
    SendCommand(QStringLiteral("MAX_VALUE=?"), 39);
    const int mode = Params->cbMode->currentIndex();
    if (mode >= 0 && mode < 3) {
        SendCommand(QString::fromLatin1(modeCommands[mode]), 0);
        RefreshScopeList();
    }
    SendCommand(Params->cbDirection->currentIndex() == 1 ? QStringLiteral("DIRECTION=D")
                                                         : QStringLiteral("DIRECTION=U"),
                0);
    // The chosen count is sent, then a fixed SAMPLE=100, then the count is read back. SampleCount
    // and the axis come from that SAMPLE=? reply, not from the dialog.
    SendCommand(QStringLiteral("SAMPLE=") + Params->cbSample->currentText(), 0);
    SendCommand(QStringLiteral("SAMPLE=100"), 0);
    SendCommand(QStringLiteral("SAMPLE=?"), 39);
    // The sweep list holds numbers written with "." whatever the system's separator.
    double sweep = 0;
    // For example, sweep "0.5" becomes Period 50 and is sent as FREQ=50. A sweep text that does
    // not parse leaves Period unchanged and sends no FREQ command.
    if (TryStrToFloatLocal(FixDecimalSeparator(Params->cbFreq->currentText()), sweep)) {
        Period = int(sweep * 100);
        SendCommand(QStringLiteral("FREQ=") + QString::number(Period), 0);
        UpdateXRange();
    }
    // The sensor takes the level as the user wrote it, either decimal separator included;
    // a level that is no number is left out, the other settings still go.
    const QString level = Params->edLevel->text();
    double value = 0;
    if (TryStrToFloatLocal(FixDecimalSeparator(level.trimmed()), value))
        SendCommand(QStringLiteral("THRESHOLD=") + level, 0);
    // History is sent exactly as typed, with no check. The field is hidden, so it normally carries
    // back the sensor's own HISTORY=? answer.
    SendCommand(QStringLiteral("HISTORY=") + Params->edHistory->text(), 0);
}

// Corrector is set for the dialog's lifetime so that OnGetParam can route replies into it. owned
// deletes the dialog and forget sets the pointer to null on every exit, including an exception.
// Because forget is declared last, it runs first, so the pointer is null before the object is
// deleted.
void TfmF347::acSetCorrectorExecute()
{
    Corrector = new TfmF347Corrector(this);
    std::unique_ptr<TfmF347Corrector> owned(Corrector);
    struct Forget {
        TfmF347Corrector *&corrector;
        ~Forget() { corrector = nullptr; }
    } forget{Corrector};
    Corrector->Clear();
    const QStringList keys = CorrectorKeys(); // the list shrinks when a key has no value
    // Every key shows "?" until its reply arrives through OnGetParam while the dialog is open.
    for (const QString &key : keys)
        Corrector->SetValue(key, QStringLiteral("?"));
    for (const QString &key : keys)
        SendCommand(key + QStringLiteral("=?"), 39);
    // The configurator's lines are sent to the sensor only after OK.
    if (RunModal(Corrector) != QDialog::Accepted)
        return;
    for (const QString &line : Corrector->Lines())
        SendCommand(line, 0);
}

// Runs the base start and BeginRun, then refits both axes and locks the range list. Sweeps is
// restarted for packets of SampleCount + 1 values.
void TfmF347::StartMeasure()
{
    TfmDatMeasureMDI::StartMeasure();
    BeginRun();
    UpdateXRange();
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
    cbScope->setEnabled(false);
    Sweeps.Start(SampleCount + 1, true, false, false);
}

void TfmF347::StopMeasure()
{
    EndRun();
    StaticMarker0->SetPosition(0);
    StaticMarker0->SetTag(0);
    bb0->show();
    TfmDatMeasureMDI::StopMeasure();
}

// Only channel 0 carries data. If SampleCount has changed since Sweeps was started, for example
// through a SAMPLE=? reply, Sweeps is restarted with the new packet size before the block is
// added.
void TfmF347::AddData(const std::vector<double> &values, quint8 channel)
{
    if (channel != 0)
        return;
    if (Sweeps.PacketSize() != SampleCount + 1)
        Sweeps.Start(SampleCount + 1, true, false, false);
    Sweeps.Add(0, values);
    std::vector<double> volts, unused;
    // TakeNewest reports whether a complete packet is ready; until then the trace stays as it was.
    const bool drawn = Sweeps.TakeNewest(volts, unused);
    if (drawn)
        DrawTrace(Line0, volts);
    if (Line0->Count() == 0)
        return;
    // The moving marker sits on the trace's last point, and the Y fit below uses that same point.
    LineMarker0->SetTag(Line0->Count() - 1);
    // The last point of each new packet goes to the table once; a block that completes
    // no packet sends nothing again.
    if (drawn && AutoAddActive())
        SendAutoPoint(LineMarker0, StaticMarker0, Line0);
    FitYAxis(Line0, Line0->Y(Line0->Count() - 1));
}

void TfmF347::bb0Click()
{
    SendPointToTable(this, LineMarker0, StaticMarker0, Line0, true, hLineMarker0, hStaticMarker0);
}

void TfmF347::Plot0MouseUp(Qt::MouseButton button, int px, int py)
{
    SingleTraceMouseUp(button, px, py);
}

// The header pairs the time column with the Y axis caption. Each point then becomes one
// tab-separated row, formatted with the window's X and Y formats.
void TfmF347::GetDataAsText(QStringList &lines)
{
    lines.append(QStringLiteral("t, мс\t") + Plot0->LeftAxis()->Caption());
    for (int i = 0; i < Line0->Count(); ++i)
        lines.append(Formatted(FormatX, Line0->X(i)) + QLatin1Char('\t') + Formatted(FormatY, Line0->Y(i)));
}
