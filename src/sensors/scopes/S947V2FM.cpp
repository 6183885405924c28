/*
 * Drives a one-channel oscilloscope with two modes chosen by the level button. In sweep mode, one
 * packet is drawn as values from -0.5 to 0.5 against time in milliseconds. In integration mode,
 * each value received is appended to a growing trace against time in seconds. The sensor's replies
 * fill the settings dialog through handlers registered at construction, and
 * acToolsPropertiesExecute checks the edited dialog and sends it back as commands. The packet-size
 * field shows one point fewer than the sensor's packet: the reply handler subtracts one, while
 * PacketPoints and the commands add it back. ModeSetup reshapes the axes whenever the mode
 * changes, and the level button is locked during a run.
 */
#include "sensors/scopes/S947V2FM.h"

#include "core/Functions.h"
#include "platform/AppMessage.h"
#include "platform/NumberFormat.h"
#include "platform/StringTable.h"
#include "platform/plot/LineMarker.h"
#include "platform/plot/XYLine.h"
#include "platform/plot/XYPlot.h"
#include "sensors/common/ModalDialog.h"
#include "sensors/scopes/ScopeConversions.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>
#include <cmath>
#include <stdexcept>

namespace
{
// Reads a whole number, ignoring surrounding spaces; ok tells whether it parsed.
int IntegerOf(const QString &text, bool *ok)
{
    return text.trimmed().toInt(ok);
}
} // namespace

// One trace with its points shown; the zero line is a fixed gray line at height 0.
TfmS947V2::TfmS947V2(QWidget *parent) : TfmScopeWindow(1, parent)
{
    MinY = -0.5;
    MaxY = 0.5;
    Params = new TfmS947_Params(this);
    // SetYRange keeps and shows the sensor's limits only while integrating.
    TakesLimits = true;
    Plot0->LeftAxis()->SetCaption(QStringLiteral("Значение"));
    Plot0->LeftAxis()->SetMinMax(-0.5, 0.5);
    Plot0->BottomAxis()->SetCaption(QStringLiteral("t, мс"));
    Line0->SetPointsVisible(true);
    ZeroLine0->SetPenColor(PlotColors::Gray);
    ZeroLine0->SetPosition(0);
    sbLevel = AddLevelButton([this] { sbLevelClick(); });
    acToolsProperties = AddToolAction("acToolsProperties", QStringLiteral("&Настройки..."),
                                      QStringLiteral("Настроить параметры датчика"));
    connect(acToolsProperties, &QAction::triggered, this,
            [this] { Guarded([this] { acToolsPropertiesExecute(); }); });
    // The frequency action is routed to this window's handler, which also refits the sweep's time
    // axis.
    TakeOverFreqAction([this] { acToolsFreqExecute(); });
    registerReplies();
}

void TfmS947V2::registerReplies()
{
    using Handler = std::function<void(const QString &, const QString &, bool &)>;
    auto exact = [this](const char *command, Handler handler) {
        ExactReplies.Add(QString::fromLatin1(command), std::move(handler));
    };
    exact("DIRECTION=?", [this](const QString &, const QString &reply, bool &handled) {
        ShowDirectionReply(Params->cbDirection, reply);
        handled = true;
    });
    // The sensor's packet holds one point more than the field shows, so a reply of 101 shows 100.
    // Outside integration, the time axis follows the new size.
    exact("PACKET_SIZE=?", [this](const QString &command, const QString &reply, bool &handled) {
        bool ok = false;
        const int size = IntegerOf(reply, &ok);
        if (!ok)
            BadReply("TfmS947V2::OnGetPacketSize", command, reply);
        Params->lbePacketSize->setText(QString::number(size - 1));
        if (!Integrating())
            PacketXRange();
        handled = true;
    });
    exact("HISTORY_SIZE=?", [this](const QString &, const QString &reply, bool &handled) {
        Params->lbeHistory->setText(reply.trimmed());
        handled = true;
    });
    // The start level arrives as a 12-bit code and is shown as a fraction of the range: 4095 shows
    // 0.5000 and 0 shows -0.5000. An unreadable reply is taken as code 2048, which shows 0.0001.
    exact("START_LEVEL=?", [this](const QString &, const QString &reply, bool &handled) {
        bool ok = false;
        int count = IntegerOf(reply, &ok);
        if (!ok)
            count = 2048;
        Params->lbeStartLevel->setText(
            FormatFloat(QStringLiteral("0.0000"), count / 4095.0 - 0.5, DecimalSeparator()));
        handled = true;
    });
    exact("START_CHANNEL=?", [this](const QString &, const QString &reply, bool &) {
        // A reply beginning with N selects mode item 0 and anything else selects item 1, matching
        // the START_CHANNEL=N and START_CHANNEL=0 commands the dialog sends.
        Params->cbMode->setCurrentIndex(reply.startsWith(QLatin1Char('N')) ? 0 : 1);
        Params->cbModeChange();
    });
    // Every reply to a command starting with LEVEL goes to OnLevel.
    PrefixReplies.Add(QStringLiteral("LEVEL"),
                      [this](const QString &c, const QString &r, bool &h) { OnLevel(c, r, h); });
}

bool TfmS947V2::Integrating() const
{
    return sbLevel->isChecked();
}

int TfmS947V2::PacketPoints() const
{
    bool ok = false;
    const int field = IntegerOf(Params->lbePacketSize->text(), &ok);
    // This throws rather than guessing, so StartMeasure and AddData stop on a bad field. A field
    // of 100 yields a packet of 101 points.
    if (!ok || field < 1)
        throw std::runtime_error("Количество точек должно быть целым положительным числом.");
    return field + 1;
}

void TfmS947V2::PacketXRange()
{
    bool ok = false;
    const int field = IntegerOf(Params->lbePacketSize->text(), &ok);
    MinX = 0;
    // A field of 100 with Period 50 gives MaxX 5; an unreadable field keeps the previous MaxX.
    MaxX = ok ? field * double(Period) * 0.001 : MaxX;
    Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
}

void TfmS947V2::BeforeDestroy()
{
    delete Params;
    Params = nullptr;
    TfmScopeWindow::BeforeDestroy();
}

void TfmS947V2::Init()
{
    // The packet size is asked before the base initialisation and again with the other settings
    // after it.
    SendCommand(QStringLiteral("PACKET_SIZE=?"), 39);
    TfmDatMeasureMDI::Init();
    for (const std::pair<const char *, int> &query :
         std::initializer_list<std::pair<const char *, int>>{{"PACKET_SIZE=?", 39},
                                                             {"HISTORY_SIZE=?", 39},
                                                             {"START_LEVEL=?", 39},
                                                             {"DIRECTION=?", 1},
                                                             {"LEVEL=?", 1},
                                                             {"START_CHANNEL=?", 1}})
        SendCommand(QString::fromLatin1(query.first), query.second);
}

void TfmS947V2::OnLevel(const QString &, const QString &reply, bool &handled)
{
    // A reply that TakeLevelReply rejects stays unhandled and changes no mode.
    if (!TakeLevelReply(sbLevel, reply))
        return;
    handled = true;
    ModeSetup();
}

void TfmS947V2::ModeSetup()
{
    const bool integrating = Integrating();
    if (integrating) {
        // Integration plots against seconds over a fixed 0..20 window.
        Plot0->BottomAxis()->SetCaption(QStringLiteral("t, c"));
        Plot0->LeftAxis()->SetCaption(QStringLiteral("д Б"));
        MinX = 0;
        MaxX = 20;
    } else {
        Plot0->BottomAxis()->SetCaption(QStringLiteral("t, мс"));
        bool ok = false;
        const int field = IntegerOf(Params->lbePacketSize->text(), &ok);
        MinX = 0;
        // Sweep mode takes its time span from the packet field, as PacketXRange does; an
        // unreadable field keeps MaxX.
        if (ok)
            MaxX = field * double(Period) * 0.001;
        Plot0->LeftAxis()->SetCaption(QStringLiteral("Значение"));
    }
    // The value limits are asked again in either mode; SetYRange keeps them only while
    // integrating.
    SendCommand(QStringLiteral("MIN_VALUE=?"), 39);
    SendCommand(QStringLiteral("MAX_VALUE=?"), 39);
    // The axis buttons are offered only in integration mode, the only mode in which SetXRange
    // accepts a range.
    tbXAxis->setVisible(integrating);
    tbYAxis->setVisible(integrating);
    Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
}

void TfmS947V2::sbLevelClick()
{
    SendLevel(Integrating());
    ModeSetup();
    // The old trace is cleared because its points belong to the other mode's axes.
    Line0->Clear();
    ClearReadout();
}

void TfmS947V2::SetXRange(double min, double max)
{
    // Outside integration the time range comes from packet size and period, so requested ranges
    // are ignored.
    if (!Integrating())
        return;
    TfmDatMeasureMDI::SetXRange(min, max);
    Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
}

void TfmS947V2::SetYRange(double min, double max)
{
    SetIntegratedYRange(Integrating(), min, max);
}

void TfmS947V2::acToolsPropertiesExecute()
{
    // The text fields and the direction are saved so that a cancel or a rejected entry can put
    // them back.
    const QString packet = Params->lbePacketSize->text(), history = Params->lbeHistory->text(),
                  level = Params->lbeStartLevel->text();
    const int direction = Params->cbDirection->currentIndex();
    auto restore = [&] {
        Params->lbePacketSize->setText(packet);
        Params->lbeHistory->setText(history);
        Params->lbeStartLevel->setText(level);
        Params->cbDirection->setCurrentIndex(direction);
    };
    if (RunModal(Params) != QDialog::Accepted) {
        restore();
        return;
    }
    // The whole set-up is checked before the first command.
    bool ok = false;
    const int field = IntegerOf(Params->lbePacketSize->text(), &ok);
    if (!ok || field < 1) {
        restore();
        throw std::runtime_error("Количество точек должно быть целым положительным числом.");
    }
    int historySize = IntegerOf(Params->lbeHistory->text(), &ok);
    // An unreadable history size is sent as 0.
    if (!ok)
        historySize = 0;
    double volts = 0;
    if (!TryStrToFloatLocal(FixDecimalSeparator(Params->lbeStartLevel->text().trimmed()), volts)) {
        restore();
        throw std::runtime_error(LoadStr(1010).toStdString());
    }
    // The level in volts becomes a code. A level of 0 gives 2047.5, which truncates to 2047. A
    // level of 0.6 gives 4504.5, which is capped at 4095 and resets the field to 0.5. An x below
    // -0.5 keeps count 0 and resets the field to -0.5.
    const double x = (volts + 0.5) * 4095;
    int count = 0;
    if (x > 4095) {
        count = 4095;
        Params->lbeStartLevel->setText(FloatToStrGeneral(0.5, DecimalSeparator()));
    } else if (x >= -0.5) {
        count = int(std::trunc(x));
    } else {
        Params->lbeStartLevel->setText(FloatToStrGeneral(-0.5, DecimalSeparator()));
    }
    // The sensor gets the field plus one, the inverse of the PACKET_SIZE reply handler.
    SendCommand(QStringLiteral("PACKET_SIZE=") + QString::number(field + 1), 0);
    SendCommand(QStringLiteral("HISTORY_SIZE=") + QString::number(historySize), 0);
    SendCommand(QStringLiteral("START_LEVEL=") + QString::number(count), 0);
    SendCommand(Params->cbMode->currentIndex() == 1 ? QStringLiteral("START_CHANNEL=0")
                                                    : QStringLiteral("START_CHANNEL=N"),
                0);
    SendCommand(Params->cbDirection->currentIndex() == 1 ? QStringLiteral("DIRECTION=D")
                                                         : QStringLiteral("DIRECTION=U"),
                0);
    // The frequency limits are asked again after the new packet settings are sent.
    SendCommand(QStringLiteral("MIN_FREQ=?"), 39);
    SendCommand(QStringLiteral("MAX_FREQ=?"), 39);
    if (!Integrating())
        PacketXRange();
}

void TfmS947V2::acToolsFreqExecute()
{
    TfmDatMeasureMDI::acToolsFreqExecute();
    // A new period changes the sweep's time span.
    if (!Integrating())
        PacketXRange();
}

void TfmS947V2::StartMeasure()
{
    // Points are read before the run begins, so an invalid packet field throws and no run starts.
    // Integration takes one value per packet.
    const int points = Integrating() ? 1 : PacketPoints();
    TfmDatMeasureMDI::StartMeasure();
    BeginRun();
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
    Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
    // The mode cannot change while a run is going.
    sbLevel->setEnabled(false);
    Sweeps.Start(points, true, false, false);
}

void TfmS947V2::StopMeasure()
{
    EndRun();
    // The reference marker returns to the origin at the end of a run.
    StaticMarker0->SetPosition(0);
    StaticMarker0->SetTag(0);
    sbLevel->setEnabled(true);
    bb0->show();
    TfmDatMeasureMDI::StopMeasure();
}

void TfmS947V2::AddData(const std::vector<double> &values, quint8 channel)
{
    // Only channel 0 carries data.
    if (channel != 0)
        return;
    if (Integrating()) {
        for (double value : values)
            Line0->AddXY(Line0->Count() * double(Period) * 1e-6, value);
        if (Line0->Count() > 0)
            FitXAxis(Line0, Line0->X(Line0->Count() - 1));
    } else {
        const int n = PacketPoints();
        // If the packet field has changed since the start, collection restarts at the new size.
        if (Sweeps.PacketSize() != n)
            Sweeps.Start(n, true, false, false);
        Sweeps.Add(0, values);
        std::vector<double> codes, unused;
        if (Sweeps.TakeNewest(codes, unused)) {
            for (double &code : codes)
                code = code / 4095 - 0.5;
            DrawTrace(Line0, codes);
        }
    }
    if (Line0->Count() > 0)
        FitYAxis(Line0, Line0->Y(Line0->Count() - 1));
}

void TfmS947V2::bb0Click()
{
    // Only the two time markers go with the point.
    SendPointToTable(this, LineMarker0, StaticMarker0, Line0, true);
    PostAppMessage(AppMsg::SyncPointStore, Tag, 0);
}

void TfmS947V2::Plot0MouseUp(Qt::MouseButton button, int px, int py)
{
    SingleTraceMouseUp(button, px, py);
}

void TfmS947V2::GetDataAsText(QStringList &lines)
{
    // The header's time column takes the axis caption, so it names milliseconds or seconds
    // according to the mode.
    lines.append(Plot0->BottomAxis()->Caption() + QStringLiteral("\tУровень"));
    for (int i = 0; i < Line0->Count(); ++i)
        lines.append(Formatted(FormatX, Line0->X(i)) + QLatin1Char('\t') + Formatted(FormatY, Line0->Y(i)));
}
