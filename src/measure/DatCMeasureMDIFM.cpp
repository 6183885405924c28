/*
 * Adds calibration-table work to the measuring window. Tool-bar actions pick the sensor's base or
 * user table and open the table editor, and a combo picks how the sensor converts its samples,
 * sent as MODE commands. The constructor registers reply handlers by exact command or by prefix;
 * they route answers to the open editor when Editor is set, and to the window otherwise. The
 * fourth mode sets the sensor to raw samples and reads its table once through
 * tCalibrationTableLink into CalibrationTable, with the program's actions suspended and then
 * resumed after a timed pause. Editor lives only while acCalibrateTableExecute runs.
 */
#include "measure/DatCMeasureMDIFM.h"

#include "core/Exceptions.h"
#include "core/Functions.h"
#include "core/LogFile.h"
#include "measure/CalibrationTableLink.h"
#include "measure/SensorTableEditing.h"
#include "measure/WindowClock.h"
#include "platform/AppMessage.h"
#include "platform/widgets/MessageBox.h"
#include "platform/widgets/UserInputBlock.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTimer>
#include <QToolBar>
#include <algorithm>

namespace
{

// After its table was read the sensor gets this long before other work may start.
constexpr int ResumeDelayMs = 1000;

// Every handler reports a reply it cannot parse by throwing Exception with the handler name, the
// command and the reply.
[[noreturn]] void badReply(const char *handler, const QString &command, const QString &reply)
{
    throw Exception(QString::fromLatin1(handler) + QStringLiteral(":\r\n -> \"") + command +
                    QStringLiteral("\"\r\n <- \"") + reply + QLatin1Char('"'));
}

// The sensor's answer that it keeps no tables.
bool isNoTables(const QString &reply)
{
    // Both the exact length and the prefix must match.
    return reply.size() == 39 && reply.startsWith(QLatin1String("CONNECT: Error #18(005)"));
}

// A small tool-bar image: a letter in a framed box, so the table buttons stay narrow.
QIcon letterIcon(const QString &letter, const QColor &color)
{
    // 16 × 16 matches the icon size the tool bar is given.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1));
    painter.setBrush(QColor(255, 255, 255, 220));
    painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 2, 2);
    QFont font = painter.font();
    font.setPixelSize(11);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
    return QIcon(pixmap);
}

// Combo items by index; the code compares indexes with Linear, Spline, Adc and AdcCalibrated, so
// this order has to match those values.
const QString InterpolItems[] = {QStringLiteral("Линейная"), QStringLiteral("Сплайн"), QStringLiteral("АЦП"),
                                 QStringLiteral("АЦП (с калибровкой)")};

} // namespace

TfmDatCMeasureMDI::TfmDatCMeasureMDI(QWidget *parent) : TfmDatMeasureMDI(parent)
{
    // Called only after alCalibrate exists; each action joins the group and the window as well.
    auto makeAction = [this](const char *name, const QString &caption, const QString &hint) {
        auto *action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        action->setToolTip(hint);
        alCalibrate->addAction(action);
        addAction(action);
        return action;
    };
    alCalibrate = new QActionGroup(this);
    alCalibrate->setObjectName(QStringLiteral("alCalibrate"));
    // No exclusion: the base and user checks are set in pairs by hand, in SetTableChecked and the
    // two execute methods.
    alCalibrate->setExclusionPolicy(QActionGroup::ExclusionPolicy::None);
    acCalibrateTable = makeAction("acCalibrateTable", QStringLiteral("&Калибровка..."),
                                  QStringLiteral("Изменение калибровочной таблицы"));
    acTableBase = makeAction("acTableBase", QStringLiteral("&Базовая калибровка"),
                             QStringLiteral("Использовать базовую калибровочную таблицу"));
    acTableUser = makeAction("acTableUser", QStringLiteral("&Пользовательская калибровка"),
                             QStringLiteral("Использовать пользовательскую калибровочную таблицу"));
    acTableBase->setCheckable(true);
    acTableUser->setCheckable(true);
    // Base stays checked until a TABLE=? answer or a table switch says otherwise.
    acTableBase->setChecked(true);

    tlbCalibrate = new QToolBar(cbMDI);
    tlbCalibrate->setObjectName(QStringLiteral("tlbCalibrate"));
    tlbCalibrate->setIconSize(QSize(16, 16));
    acCalibrateTable->setIcon(letterIcon(QStringLiteral("K"), QColor(0x20, 0x60, 0xA0)));
    acTableBase->setIcon(letterIcon(QStringLiteral("Б"), QColor(0x30, 0x30, 0x30)));
    acTableUser->setIcon(letterIcon(QStringLiteral("П"), QColor(0x30, 0x30, 0x30)));
    tlbCalibrate->addAction(acCalibrateTable);
    tlbCalibrate->addSeparator();
    tlbCalibrate->addAction(acTableBase);
    tlbCalibrate->addAction(acTableUser);
    AddToControlBar(tlbCalibrate);

    cbInterpol = new QComboBox(cbMDI);
    cbInterpol->setObjectName(QStringLiteral("cbInterpol"));
    for (const QString &item : InterpolItems)
        cbInterpol->addItem(item);
    cbInterpol->setCurrentIndex(Linear);
    AddToControlBar(cbInterpol);

    // The timer must exist before m_table, which is built on it.
    tmCalibrate = tSensorTableEditing::NewPollTimer(this);
    m_table = std::make_unique<tSensorTableEditing>(*this, *tmCalibrate);

    connect(acCalibrateTable, &QAction::triggered, this,
            [this] { Guarded([this] { acCalibrateTableExecute(); }); });
    connect(acTableBase, &QAction::triggered, this, [this] { Guarded([this] { acTableBaseExecute(); }); });
    connect(acTableUser, &QAction::triggered, this, [this] { Guarded([this] { acTableUserExecute(); }); });
    connect(cbInterpol, &QComboBox::activated, this, [this] { Guarded([this] { cbInterpolChange(); }); });
    connect(tmCalibrate, &QTimer::timeout, this, [this] { Guarded([this] { tmCalibrateTimer(); }); });

    using Handler = void (TfmDatCMeasureMDI::*)(const QString &, const QString &, bool &);
    // bind adapts a member handler, with this captured, to the callable form that ExactReplies and
    // PrefixReplies store.
    auto bind = [this](Handler handler) {
        return [this, handler](const QString &command, const QString &reply, bool &handled) {
            (this->*handler)(command, reply, handled);
        };
    };
    auto exact = [&](const char *command, Handler handler) {
        ExactReplies.Add(QString::fromLatin1(command), bind(handler));
    };
    exact("MIN_VALUE=?", &TfmDatCMeasureMDI::OnGetMinValue);
    exact("MAX_VALUE=?", &TfmDatCMeasureMDI::OnGetMaxValue);
    exact("ADC_REF", &TfmDatCMeasureMDI::OnGetAdcRef);
    exact("ADC_DROP", &TfmDatCMeasureMDI::OnGetAdcDrop);
    exact("LENGTH", &TfmDatCMeasureMDI::OnGetLength);
    exact("RAW", &TfmDatCMeasureMDI::OnGetRaw);
    exact("TABLE=?", &TfmDatCMeasureMDI::OnGetTable);
    exact("CAPTION=?", &TfmDatCMeasureMDI::OnGetCaption);
    exact("UNITS=?", &TfmDatCMeasureMDI::OnGetUnits);
    PrefixReplies.Add(QStringLiteral("GET"), bind(&TfmDatCMeasureMDI::OnGetPoint));
    PrefixReplies.Add(QStringLiteral("MODE"), bind(&TfmDatCMeasureMDI::OnMode));
    PrefixReplies.Add(QStringLiteral("TABLE"), bind(&TfmDatCMeasureMDI::OnSetTable));
}

TfmDatCMeasureMDI::~TfmDatCMeasureMDI()
{
    // Editor is deleted here as well, for a window destroyed while an editor is still set.
    delete Editor;
    Editor = nullptr;
    // A window closed during the pause after a table read still gives the actions back.
    for (std::size_t i = 0; i < m_pendingResumes.size(); ++i)
        PostAppMessage(AppMsg::SuspendActions, Tag, 0);
}

// --- Reply handlers -------------------------------------------------------------------------

void TfmDatCMeasureMDI::OnGetAdcRef(const QString &command, const QString &reply, bool &handled)
{
    double value = 0;
    // The decimal comma is fixed first; a reply that is no number throws through badReply and
    // leaves AdcRef as it was.
    if (!TryStrToFloatLocal(FixDecimalSeparator(reply.trimmed()), value))
        badReply("TfmDatCMeasureMDI::OnGetAdcRef", command, reply);
    AdcRef = value;
    handled = true;
}

void TfmDatCMeasureMDI::OnGetAdcDrop(const QString &command, const QString &reply, bool &handled)
{
    double value = 0;
    if (!TryStrToFloatLocal(FixDecimalSeparator(reply.trimmed()), value))
        badReply("TfmDatCMeasureMDI::OnGetAdcDrop", command, reply);
    AdcDrop = value;
    handled = true;
}

void TfmDatCMeasureMDI::OnGetMinValue(const QString &, const QString &reply, bool &handled)
{
    // With the editor open, the range text goes to its label as it came; otherwise TakeLimitReply
    // takes it.
    if (Editor) {
        Editor->lbeMin->setText(reply.trimmed());
    } else {
        TakeLimitReply(reply, false);
    }
    handled = true;
}

void TfmDatCMeasureMDI::OnGetMaxValue(const QString &, const QString &reply, bool &handled)
{
    if (Editor) {
        Editor->lbeMax->setText(reply.trimmed());
    } else {
        TakeLimitReply(reply, true);
    }
    handled = true;
}

void TfmDatCMeasureMDI::OnGetLength(const QString &, const QString &reply, bool &)
{
    // The editor's reading asks for the length itself; a length that comes by another way
    // only sets up the gauge.
    tSensorTableEditing::ShowLength(Editor, reply);
}

void TfmDatCMeasureMDI::OnGetPoint(const QString &, const QString &reply, bool &handled)
{
    // handled stays false when AppendPoint does not take the reply.
    if (tSensorTableEditing::AppendPoint(Editor, reply))
        handled = true;
}

void TfmDatCMeasureMDI::OnGetRaw(const QString &, const QString &reply, bool &handled)
{
    tSensorTableEditing::ShowRaw(Editor, reply);
    handled = true;
}

void TfmDatCMeasureMDI::SetTableChecked(QChar letter)
{
    // Letters other than U and B leave both checks unchanged.
    if (letter == QLatin1Char('U')) {
        acTableUser->setChecked(true);
        acTableBase->setChecked(false);
    } else if (letter == QLatin1Char('B')) {
        acTableBase->setChecked(true);
        acTableUser->setChecked(false);
    }
}

void TfmDatCMeasureMDI::OnGetTable(const QString &, const QString &reply, bool &handled)
{
    // A one-character answer is the table letter. The no-tables answer hides the tool bar and, for
    // model J549, the combo; other models lose only the AdcCalibrated item, once, guarded by the
    // count of 4. Example: with item 3 selected, the count drops to 3 and min(3, 2) selects item
    // 2. Any other answer stays unhandled.
    if (reply.size() == 1) {
        TableLetter = reply[0];
        SetTableChecked(TableLetter);
        tlbCalibrate->setEnabled(true);
        tlbCalibrate->show();
        handled = true;
    } else if (isNoTables(reply)) {
        tlbCalibrate->setEnabled(false);
        tlbCalibrate->hide();
        if (GetModelCode() == QLatin1String("J549")) {
            cbInterpol->setEnabled(false);
            cbInterpol->hide();
        } else if (cbInterpol->count() == 4) {
            const int index = cbInterpol->currentIndex();
            cbInterpol->removeItem(AdcCalibrated);
            cbInterpol->setCurrentIndex(std::min(index, int(cbInterpol->count()) - 1));
        }
        handled = true;
    }
}

void TfmDatCMeasureMDI::OnSetTable(const QString &command, const QString &, bool &handled)
{
    // In "TABLE=U", index 6 holds the letter; a shorter command gives a null QChar, which
    // SetTableChecked ignores.
    TableLetter = command.size() > 6 ? command[6] : QChar();
    SetTableChecked(TableLetter);
    handled = true;
}

void TfmDatCMeasureMDI::ShowModeReply(const QString &reply)
{
    // Blocks the combo's signals while the sensor's mode is shown; other replies leave the
    // selection as it was.
    const QSignalBlocker block(cbInterpol);
    if (reply == QLatin1String("A"))
        cbInterpol->setCurrentIndex(Adc);
    else if (reply == QLatin1String("L"))
        cbInterpol->setCurrentIndex(Linear);
    else if (reply == QLatin1String("S"))
        cbInterpol->setCurrentIndex(Spline);
}

void TfmDatCMeasureMDI::OnMode(const QString &, const QString &reply, bool &handled)
{
    ShowModeReply(reply);
    // Caption, units, range and sampling limits follow the mode.
    for (const char *query :
         {"CAPTION=?", "UNITS=?", "MIN_VALUE=?", "MAX_VALUE=?", "MIN_FREQ=?", "MAX_FREQ=?", "FREQ=?"})
        SendCommand(QString::fromLatin1(query), 39);
    handled = true;
}

// --- Operations -----------------------------------------------------------------------------

void TfmDatCMeasureMDI::Init()
{
    LogToProgramLog("TfmDatCMeasureMDI::Init Start");
    // The base set-up runs first, then the reference, drop, mode and table queries.
    TfmDatMeasureMDI::Init();
    SendCommand(QStringLiteral("ADC_REF"), 39);
    SendCommand(QStringLiteral("ADC_DROP"), 39);
    SendCommand(QStringLiteral("MODE=?"), 1);
    SendCommand(QStringLiteral("TABLE=?"), 1);
    LogToProgramLog("TfmDatCMeasureMDI::Init Stop");
}

void TfmDatCMeasureMDI::StartMeasure()
{
    TfmDatMeasureMDI::StartMeasure();
    // The mode cannot change during a measurement; StopMeasure enables the combo again before the
    // base stops.
    cbInterpol->setEnabled(false);
}

void TfmDatCMeasureMDI::StopMeasure()
{
    cbInterpol->setEnabled(true);
    TfmDatMeasureMDI::StopMeasure();
}

void TfmDatCMeasureMDI::InitExperiment(const tMySensor &sensor)
{
    LogToProgramLog("TfmDatCMeasureMDI::InitExperiment Start");
    int mode = sensor.Params.IntValue(QStringLiteral("Mode"), 0);
    // A mode outside 0..4 becomes 0. A mode past the last item, e.g. 3 after AdcCalibrated was
    // removed, clears the selection, and cbInterpolChange then returns false.
    if (mode < 0 || mode > 4)
        mode = 0;
    cbInterpol->setCurrentIndex(mode < cbInterpol->count() ? mode : -1);
    cbInterpolChange();
    // Deflection, Timeout and PacketCount are taken only in the calibrated mode. A value that does
    // not parse keeps the current one, and a PacketCount below 1 becomes 1.
    if (cbInterpol->currentIndex() == AdcCalibrated) {
        double value = 0;
        if (TryStrToFloatLocal(
                FixDecimalSeparator(sensor.Params.Value(QStringLiteral("Deflection")).trimmed()), value))
            Deflection = value;
        if (TryStrToFloatLocal(FixDecimalSeparator(sensor.Params.Value(QStringLiteral("Timeout")).trimmed()),
                               value))
            Timeout = value;
        // A block holds at most Capacity samples.
        Timeout = std::min(Timeout, MaxTimeout());
        const int count = sensor.Params.IntValue(QStringLiteral("PacketCount"), 1);
        PacketCount = count > 0 ? count : 1;
    }
    TfmDatMeasureMDI::InitExperiment(sensor);
    LogToProgramLog("TfmDatCMeasureMDI::InitExperiment Stop");
}

void TfmDatCMeasureMDI::OnReply(const QString &command, const QString &reply, bool showErrors)
{
    // The table exchange sees each reply first; only the replies it does not take reach the base
    // handling.
    if (!m_table->TakeReply(reply))
        TfmDatMeasureMDI::OnReply(command, reply, showErrors);
}

void TfmDatCMeasureMDI::acTableUserExecute()
{
    // The checks change before the sensor answers; the range is asked for again because it belongs
    // to the chosen table.
    acTableUser->setChecked(true);
    acTableBase->setChecked(false);
    TableLetter = QLatin1Char('U');
    SendCommand(QStringLiteral("TABLE=U"), 0);
    SendCommand(QStringLiteral("MIN_VALUE=?"), 39);
    SendCommand(QStringLiteral("MAX_VALUE=?"), 39);
}

void TfmDatCMeasureMDI::acTableBaseExecute()
{
    acTableBase->setChecked(true);
    acTableUser->setChecked(false);
    TableLetter = QLatin1Char('B');
    SendCommand(QStringLiteral("TABLE=B"), 0);
    SendCommand(QStringLiteral("MIN_VALUE=?"), 39);
    SendCommand(QStringLiteral("MAX_VALUE=?"), 39);
}

void TfmDatCMeasureMDI::tmCalibrateTimer()
{
    // While the timer runs, each tick has the table exchange poll raw samples for the editor.
    m_table->PollRaw(Editor);
}

void TfmDatCMeasureMDI::ReadIntoEditor()
{
    // The read runs only while an editor is set.
    if (Editor)
        m_table->ReadIntoEditor(*Editor, QStringLiteral("OPEN ") + Editor->Letter());
}

void TfmDatCMeasureMDI::acCalibrateTableExecute()
{
    if (!tSensorTableEditing::AskTableToEdit(this, TableLetter))
        return;

    // Editor is the window's raw pointer; the guard below frees it on every way out of this
    // method, including a throw from exec.
    Editor = new TfmCalibrate(this, TableLetter);
    // On every way out the sensor's table is closed and the editor freed.
    auto finish = qScopeGuard([this] {
        tmCalibrate->stop();
        m_table->Exchange(QStringLiteral("CLOSE"), 0);
        delete Editor;
        Editor = nullptr;
    });
    // The read starts once exec's event loop runs; using Editor as context drops the call if the
    // editor is destroyed first.
    QTimer::singleShot(100, Editor, [this] { Guarded([this] { ReadIntoEditor(); }); });
    Editor->exec();
}

bool TfmDatCMeasureMDI::WriteEditedTable(TfmCalibrate &editor)
{
    const std::optional<CalibrationTableText> table = m_table->WriteEditedTable(editor);
    if (!table)
        return false;
    // Outside the Adc mode, the Y range follows the written table's range; in Adc mode it is left
    // alone.
    if (cbInterpol->currentIndex() != Adc) {
        MinY = StrToFloatLocal(FixDecimalSeparator(table->Min.trimmed()));
        MaxY = StrToFloatLocal(FixDecimalSeparator(table->Max.trimmed()));
        SetYRange(MinY, MaxY);
    }
    return true;
}

bool TfmDatCMeasureMDI::ReadProgramTable(QString &error)
{
    // Exchange goes through m_table, and the table is closed whether or not the read worked.
    tCalibrationTableLink link([this](const QString &c, int size) { return m_table->Exchange(c, size); });
    CalibrationTableText table;
    const bool read = link.Read(TableLetter, tCalibrationTableLink::Order::RangeFirst, table, error);
    link.Close();
    if (!read)
        return false;
    double min = 0, max = 0;
    if (!TryStrToFloatLocal(FixDecimalSeparator(table.Min), min) ||
        !TryStrToFloatLocal(FixDecimalSeparator(table.Max), max)) {
        error = QStringLiteral("Датчик передал неверный диапазон значений: от \"%1\" до \"%2\".")
                    .arg(table.Min, table.Max);
        return false;
    }
    // Tables kept in volts become ADC counts.
    const double factor = DottedDate ? 1.0 : AdcDrop / AdcRef;
    tCalibrationTable converted;
    try {
        converted = tCalibrationTable::FromRows(table.Points, factor);
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
        return false;
    }
    if (!converted.CanConvert()) {
        error = QStringLiteral("В калибровочной таблице датчика меньше двух точек: пересчёт значений "
                               "невозможен.");
        return false;
    }
    // Window state changes only after every check has passed, so a failed read keeps the previous
    // table. Deflection is a tenth of the range: 0..50 gives 5.
    TableMin = min;
    TableMax = max;
    Deflection = (max - min) * 0.1;
    CalibrationTable = converted;
    return true;
}

void TfmDatCMeasureMDI::BackToSensorConversion()
{
    // Used after a failed table read, so that the combo and the sensor both show linear conversion
    // again.
    cbInterpol->setCurrentIndex(Linear);
    SendCommand(QStringLiteral("MODE=L"), 0);
}

bool TfmDatCMeasureMDI::cbInterpolChange()
{
    // Index −1 or any unknown index returns false with nothing sent.
    switch (cbInterpol->currentIndex()) {
    case Linear:
        SendCommand(QStringLiteral("MODE=L"), 0);
        return true;
    case Spline:
        SendCommand(QStringLiteral("MODE=S"), 0);
        return true;
    case Adc:
        SendCommand(QStringLiteral("MODE=A"), 0);
        return true;
    case AdcCalibrated:
        break;
    default:
        return false;
    }
    // The calibrated mode still has the sensor send raw ADC samples; the program converts them.
    SendCommand(QStringLiteral("MODE=A"), 0);
    PostAppMessage(AppMsg::SuspendActions, Tag, 1);
    // The guard pairs the suspension above with one delayed resumption on every exit, failure and
    // throw included.
    auto resume = qScopeGuard([this] { ResumeActionsLater(); });
    // Reference and drop are asked for again before the read because the conversion factor is
    // built from them.
    SendCommand(QStringLiteral("ADC_REF"), 39);
    SendCommand(QStringLiteral("ADC_DROP"), 39);
    QString error;
    if (!ReadProgramTable(error)) {
        ShowError(this, QStringLiteral("Пересчёт по калибровочной таблице невозможен.\r\n") + error +
                            QStringLiteral("\r\nДатчик переведён в режим линейной интерполяции."));
        BackToSensorConversion();
        return false;
    }
    SetYRange(TableMin, TableMax);
    return true;
}

void TfmDatCMeasureMDI::ResumeActionsLater()
{
    // On a timer, not a sleep: the program stays drawn during the pause, yet no user input
    // reaches it until the pause is over, so nothing is sent to the sensor meanwhile. Each
    // read pairs its own suspension with one resumption.
    auto *pause = new WindowTimer(ResumeDelayMs, true, this);
    // The input block belongs to the timer and is deleted when it fires.
    auto *block = new UserInputBlock(pause);
    m_pendingResumes.push_back(pause);
    connect(pause, &WindowTimer::timeout, this, [this, pause, block] {
        delete block;
        // Removed from the pending list so that the destructor does not resume it a second time.
        std::erase(m_pendingResumes, pause);
        pause->deleteLater();
        PostAppMessage(AppMsg::SuspendActions, Tag, 0);
    });
    pause->start();
}

std::optional<double> TfmDatCMeasureMDI::LimitOfReply(const QString &reply, bool isMax)
{
    // The editor's label shows every range reply while the editor is open.
    if (Editor)
        (isMax ? Editor->lbeMax : Editor->lbeMin)->setText(reply.trimmed());
    // While the poll timer runs, no limit is returned.
    if (tmCalibrate->isActive())
        return std::nullopt;
    // A reply that is no number is left to StrToFloatLocal's own failure.
    return StrToFloatLocal(FixDecimalSeparator(reply.trimmed()));
}
