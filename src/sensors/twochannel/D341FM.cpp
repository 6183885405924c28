/*
 * Window of the D341 and R629 sensors that shows both sub-channels as two lines on one time plot.
 * Raw blocks arrive through AddData, are paired by ChannelPairing and drawn as Line0 and Line1
 * with matching times, while the status bar and lbData show both values and their difference.
 * Sub-channel selection goes through SubChannelQueries, and limit replies of the two sub-channels
 * are merged into one left-axis range. While measuring, actions, zoom, pan, point buttons and
 * model controls are locked; afterwards mouse clicks place markers and the buttons send a marked
 * point to the table.
 */
#include "sensors/twochannel/D341FM.h"

#include "core/Exceptions.h"
#include "core/Functions.h"
#include "core/LogFile.h"
#include "platform/AppMessage.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace
{
const QString key = QStringLiteral("SUBCHANNEL");
} // namespace

TfmD341::TfmD341(QWidget *parent) : TfmDatCMeasureMDI(parent), m_queries(*this, key)
{
    // The sensor converts itself; the program-side table is not offered here.
    if (cbInterpol->count() > 3)
        cbInterpol->removeItem(3);
    cbChannel = new QComboBox(cbMDI);
    cbChannel->setObjectName(QStringLiteral("cbChannel"));
    cbChannel->addItems({QStringLiteral("Канал 1"), QStringLiteral("Канал 2")});
    AddToControlBar(cbChannel);
    lbData = new QLabel(cbMDI);
    lbData->setObjectName(QStringLiteral("lbData"));
    lbData->hide();
    AddToControlBar(lbData);

    // The axes start on the base's current MinY..MaxY and MinX..MaxX.
    Plot0 = new XYPlot(this);
    Plot0->setObjectName(QStringLiteral("Plot0"));
    Plot0->SetZoomModifiers(Qt::AltModifier);
    for (PlotAxis *axis : {Plot0->LeftAxis(), Plot0->BottomAxis()}) {
        axis->SetTicks(11);
        axis->SetLabelFormat(QStringLiteral("###0.##"));
    }
    Plot0->LeftAxis()->SetCaption(QStringLiteral("a, °"));
    Plot0->BottomAxis()->SetCaption(QStringLiteral("t, c"));
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
    Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
    ClientLayout()->addWidget(Plot0, 1);
    Line0 = new XYLine(Plot0);
    Line0->setObjectName(QStringLiteral("Line0"));
    Line0->SetPenColor(PlotColors::Red);
    Line0->SetPenWidth(2);
    Line1 = new XYLine(Plot0);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->SetPenColor(PlotColors::Blue);
    Line1->SetPenWidth(2);
    StaticMarker0 = new LineMarker(Plot0, LineMarker::Vertical);
    StaticMarker0->setObjectName(QStringLiteral("StaticMarker0"));
    StaticMarker0->SetPenColor(PlotColors::Lime);
    StaticMarker0->SetPenWidth(2);
    StaticMarker0->SetVisible(false);
    LineMarker0 = new LineMarker(Plot0, LineMarker::Vertical);
    LineMarker0->setObjectName(QStringLiteral("LineMarker0"));
    LineMarker0->SetPenColor(PlotColors::Yellow);
    LineMarker0->SetPenWidth(2);
    LineMarker0->SetVisible(false);
    // The point buttons are children of the plot so FormResize can pin them to its corner; they
    // are hidden during a measurement, which PlotMouseUp uses to ignore clicks.
    bb0 = new QPushButton(QStringLiteral("1>>"), Plot0);
    bb0->setObjectName(QStringLiteral("bb0"));
    bb0->setFixedSize(36, 24);
    bb1 = new QPushButton(QStringLiteral("2>>"), Plot0);
    bb1->setObjectName(QStringLiteral("bb1"));
    bb1->setFixedSize(36, 24);
    Plot0->installEventFilter(this);

    connect(cbChannel, &QComboBox::activated, this, [this] { Guarded([this] { cbChannelChange(); }); });
    connect(Plot0, &XYPlot::MouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                Guarded([&] { PlotMouseUp(button, x, y); });
            });
    connect(Plot0, &XYPlot::DoubleClicked, this, [this] { PlotDblClick(); });
    connect(Plot0, &XYPlot::ZoomAboutToHappen, this, [this](PlotAxis *axis) { PlotAxisZoom(axis); });
    connect(bb0, &QPushButton::clicked, this, [this] { Guarded([this] { bb0Click(); }); });
    connect(bb1, &QPushButton::clicked, this, [this] { Guarded([this] { bb1Click(); }); });

    // "SUBCHANNEL=?" replies go to OnGetChannel; commands with the SUBCHANNEL prefix, such as
    // "SUBCHANNEL=1", go to OnSetChannel, which reads the number from the command itself.
    ExactReplies.Add(key + QStringLiteral("=?"),
                     [this](const QString &c, const QString &r, bool &h) { OnGetChannel(c, r, h); });
    PrefixReplies.Add(key, [this](const QString &c, const QString &r, bool &h) { OnSetChannel(c, r, h); });
}

void TfmD341::Init()
{
    TfmDatCMeasureMDI::Init();
    // SendChannelExtras runs as the callback of the sub-channel queries, so R629 adds its VOLTAGE
    // query there.
    m_queries.SendInit([this] { SendChannelExtras(); });
}

void TfmD341::cbChannelChange()
{
    // The selected item index is the sub-channel number; SendChannelExtras follows the change as
    // in Init.
    m_queries.SendChange(
        cbChannel->currentIndex(), [] {}, [this] { SendChannelExtras(); });
}

void TfmD341::takeChannel(const QString &text, bool &handled)
{
    // The limit flags exist for the two sub-channels only.
    const std::optional<int> n = SubChannelQueries::Number(text, 1);
    // A text that Number rejects leaves Channel, the box and handled unchanged.
    if (!n)
        return;
    Channel = quint8(*n);
    handled = true;
    // The box's signals are blocked so syncing it to the sensor does not look like a user change.
    const QSignalBlocker block(cbChannel);
    cbChannel->setCurrentIndex(*n);
}

void TfmD341::OnSetChannel(const QString &command, const QString &, bool &handled)
{
    const int eq = command.indexOf(u'=');
    // For "SUBCHANNEL=1" the text after '=' is "1"; a command without '=' is left unhandled.
    if (eq >= 0)
        takeChannel(command.mid(eq + 1), handled);
}

void TfmD341::OnGetChannel(const QString &, const QString &reply, bool &handled)
{
    takeChannel(reply, handled);
}

void TfmD341::OnMode(const QString &, const QString &reply, bool &handled)
{
    ShowModeReply(reply);
    // The common range is rebuilt from fresh replies of both sub-channels.
    std::fill(std::begin(MinKnown), std::end(MinKnown), false);
    std::fill(std::begin(MaxKnown), std::end(MaxKnown), false);
    m_queries.SendModeRereads(cbChannel->currentIndex(), [] {});
    handled = true;
}

void TfmD341::OnGetMinValue(const QString &, const QString &reply, bool &handled)
{
    onLimit(reply, handled, false);
}

void TfmD341::OnGetMaxValue(const QString &, const QString &reply, bool &handled)
{
    onLimit(reply, handled, true);
}

void TfmD341::onLimit(const QString &reply, bool &handled, bool isMax)
{
    if (const std::optional<double> limit = LimitOfReply(reply, isMax)) {
        const double value = *limit;
        // Any Channel other than 0 counts as sub-channel 1.
        const int n = Channel == 0 ? 0 : 1;
        // Sub-channel 0 writes MinY/MaxY, sub-channel 1 Min1/Max1; once both are known the common
        // range widens to cover both, e.g. maxima 90 and 120 leave MaxY at 120.
        if (isMax) {
            (n == 0 ? MaxY : Max1) = value;
            MaxKnown[n] = true;
            if (MaxKnown[0] && MaxKnown[1])
                MaxY = std::max(Max1, MaxY);
        } else {
            (n == 0 ? MinY : Min1) = value;
            MinKnown[n] = true;
            if (MinKnown[0] && MinKnown[1])
                MinY = std::min(Min1, MinY);
        }
        SetYRange(MinY, MaxY);
    }
    handled = true;
}

void TfmD341::SetXRange(double min, double max)
{
    TfmDatCMeasureMDI::SetXRange(min, max);
    // Applies the values the base stored, MinX..MaxX, rather than the arguments.
    Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
}

void TfmD341::SetYRange(double min, double max)
{
    TfmDatCMeasureMDI::SetYRange(min, max);
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
}

void TfmD341::SetModelControlsEnabled(bool on)
{
    cbChannel->setEnabled(on);
}

void TfmD341::StartMeasure()
{
    TfmDatCMeasureMDI::StartMeasure(); // refuses an averaging count below 1
    // Scales Period by 1e-6 into the seconds ChannelPairing takes; the backlog is a minute of
    // samples, and points stand in the middle of their blocks (firstAt 0.5).
    const double period = Period * 0.001 * 0.001;
    m_pairing.Start(AveragingCount(), period, ChannelPairing::MinuteOfSamples(period), 0.5);
    // Every QAction child of the window is disabled for the run and re-enabled by StopMeasure.
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(false);
    Line0->Clear();
    Line1->Clear();
    Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
    // Both markers are hidden and reset to position and tag 0 for the new run.
    for (LineMarker *marker : {StaticMarker0, LineMarker0}) {
        marker->SetVisible(false);
        marker->SetPosition(0);
        marker->SetTag(0);
    }
    Plot0->SetZoomEnabled(false);
    Plot0->SetPanEnabled(false);
    bb0->hide();
    bb1->hide();
    SetModelControlsEnabled(false);
}

void TfmD341::StopMeasure()
{
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(true);
    Plot0->SetZoomEnabled(true);
    Plot0->SetPanEnabled(true);
    bb0->show();
    bb1->show();
    SetModelControlsEnabled(true);
    TfmDatCMeasureMDI::StopMeasure();
}

QString TfmD341::leftCaption() const
{
    return Plot0->LeftAxis()->Caption();
}

void TfmD341::AddData(const std::vector<double> &values, quint8 channel)
{
    if (channel > 1)
        return;
    // With chAVG unchecked the block mean is multiplied back by the count, giving the block sum:
    // count 8 and mean 2.5 plot 20.
    const double scale = chAVG->isChecked() ? 1.0 : double(m_pairing.Count());
    for (const PairedPoint &p : m_pairing.Add(channel, values)) {
        Line0->AddXY(p.t, p.f * scale);
        Line1->AddXY(p.t, p.x * scale);
    }
    // Only the first drop of a run is logged, since TakeDropNotice answers true once.
    if (m_pairing.TakeDropNotice())
        LogToProgramLog(
            QStringLiteral("TfmD341::AddData: one sub-channel lags, old samples of the other dropped"));
    // Each line fits the axes to its newest point.
    for (XYLine *line : {Line0, Line1})
        if (line->Count() > 0) {
            FitXAxis(line, line->X(line->Count() - 1));
            FitYAxis(line, line->Y(line->Count() - 1));
        }
    // The status needs a point on both lines; both get their points in the same loop, so their
    // last points share a time.
    if (Line0->Count() > 0 && Line1->Count() > 0) {
        const double y0 = Line0->Y(Line0->Count() - 1);
        const double y1 = Line1->Y(Line1->Count() - 1);
        const QChar sep = DecimalSeparator();
        SetStatusText(QStringLiteral("1) ") + leftCaption() + QStringLiteral(" = ") +
                      FormatFloat(FormatY, y0, sep) + QStringLiteral("\t2) ") + leftCaption() +
                      QStringLiteral(" = ") + FormatFloat(FormatY, y1, sep) + QStringLiteral("\t(1) - (2)=") +
                      FormatFloat(FormatY, y0 - y1, sep) + QStringLiteral("        "));
    }
}

void TfmD341::GetDataAsText(QStringList &lines)
{
    const QChar sep = DecimalSeparator();
    lines.append(QStringLiteral("t, с\t") + leftCaption() + u'\t' + leftCaption());
    // Rows stop at the shorter line; the time column comes from Line0 because both lines share X
    // values.
    const int count = std::min(Line0->Count(), Line1->Count());
    for (int i = 0; i < count; ++i)
        lines.append(FormatFloat(FormatX, Line0->X(i), sep) + u'\t' + FormatFloat(FormatY, Line0->Y(i), sep) +
                     u'\t' + FormatFloat(FormatY, Line1->Y(i), sep));
}

void TfmD341::PlotMouseUp(Qt::MouseButton button, int x, int)
{
    const int count = std::min(Line0->Count(), Line1->Count());
    // Hidden buttons mean a measurement is running, so clicks are ignored then, as with empty
    // lines.
    if (bb0->isHidden() || count == 0)
        return;
    const double value = Plot0->BottomAxis()->PixelToValue(x);
    int index = 0;
    // Linear scan for the pair whose time is nearest the clicked value; ties keep the earlier
    // index.
    for (int i = 1; i < count; ++i)
        if (std::abs(Line0->X(i) - value) < std::abs(Line0->X(index) - value))
            index = i;
    LineMarker *moved = nullptr;
    if (button == Qt::LeftButton) {
        moved = LineMarker0;
    } else if (button == Qt::RightButton) {
        moved = StaticMarker0;
        // A right click before any left click also shows the line marker at the first point, so
        // the time difference has two positions.
        if (!LineMarker0->Visible()) {
            LineMarker0->SetPosition(Line0->X(0));
            LineMarker0->SetTag(0);
            LineMarker0->SetVisible(true);
        }
    } else {
        // Other mouse buttons place nothing.
        return;
    }
    moved->SetPosition(Line0->X(index));
    moved->SetTag(index);
    moved->SetVisible(true);
    readout(index);
    BroadcastMarker(moved);
}

void TfmD341::readout(int index)
{
    const QChar sep = DecimalSeparator();
    const double y0 = Line0->Y(index), y1 = Line1->Y(index);
    // The last part is LineMarker0 minus StaticMarker0, e.g. 3.5 s and 1.0 s give 2.5.
    const QStringList parts = {
        QStringLiteral("1) ") + leftCaption() + QStringLiteral(" = ") + FormatFloat(FormatY, y0, sep),
        QStringLiteral("2) ") + leftCaption() + QStringLiteral(" = ") + FormatFloat(FormatY, y1, sep),
        QStringLiteral("(1) - (2)=") + FormatFloat(FormatY, y0 - y1, sep),
        Plot0->BottomAxis()->Caption() + QStringLiteral(" = ") +
            FormatFloat(FormatX, LineMarker0->Position() - StaticMarker0->Position(), sep)};
    // lbData shows the parts on separate lines; the status bar gets them tab-separated.
    lbData->setText(parts.join(QStringLiteral("\r\n")));
    lbData->show();
    SetStatusText(parts.join(u'\t'));
}

void TfmD341::PlotDblClick()
{
    // Restores the previous range of all four axes, pushed by PlotAxisZoom before each zoom.
    for (PlotAxis *axis : {Plot0->LeftAxis(), Plot0->BottomAxis(), Plot0->RightAxis(), Plot0->TopAxis()})
        PopAxisRange(axis);
}

void TfmD341::PlotAxisZoom(PlotAxis *axis)
{
    PushAxisRange(axis);
}

void TfmD341::bb0Click()
{
    // Sends the marked point of sub-channel 1 (Line0) to the table, then posts SyncPointStore with
    // this window's Tag.
    SendPointToTable(this, LineMarker0, StaticMarker0, Line0, true);
    PostAppMessage(AppMsg::SyncPointStore, Tag);
}

void TfmD341::bb1Click()
{
    // Same as bb0Click for sub-channel 2 (Line1).
    SendPointToTable(this, LineMarker0, StaticMarker0, Line1, true);
    PostAppMessage(AppMsg::SyncPointStore, Tag);
}

void TfmD341::FormResize()
{
    // With a 400-pixel plot and 36-pixel buttons, bb1 goes to x 359 and bb0 to x 318, both 5
    // pixels from the top.
    bb1->move(Plot0->width() - bb1->width() - 5, 5);
    bb0->move(bb1->x() - bb0->width() - 5, 5);
    bb0->raise();
    bb1->raise();
}

bool TfmD341::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Plot0 && event->type() == QEvent::Resize)
        FormResize();
    return TfmDatCMeasureMDI::eventFilter(watched, event);
}

// R629 adds the voltage box to D341's control bar; VOLTAGE-prefixed replies, to queries and
// settings alike, go to OnGetVoltage.
TfmR629::TfmR629(QWidget *parent) : TfmD341(parent)
{
    cbVoltage = new QComboBox(cbMDI);
    cbVoltage->setObjectName(QStringLiteral("cbVoltage"));
    cbVoltage->addItems({QStringLiteral("Постоянный ток"), QStringLiteral("Переменный ток")});
    AddToControlBar(cbVoltage);
    connect(cbVoltage, &QComboBox::activated, this, [this] { Guarded([this] { cbVoltageChange(); }); });
    PrefixReplies.Add(QStringLiteral("VOLTAGE"),
                      [this](const QString &c, const QString &r, bool &h) { OnGetVoltage(c, r, h); });
}

void TfmR629::SendChannelExtras()
{
    // Runs after each sub-channel query, since the sensor keeps the voltage mode per sub-channel;
    // reply length 1 for the one letter.
    SendCommand(QStringLiteral("VOLTAGE=?"), 1);
}

void TfmR629::SetModelControlsEnabled(bool on)
{
    TfmD341::SetModelControlsEnabled(on);
    // Calls the base first so cbChannel is locked together with the voltage box.
    cbVoltage->setEnabled(on);
}

void TfmR629::cbVoltageChange()
{
    switch (cbVoltage->currentIndex()) {
    case 0:
        SendCommand(QStringLiteral("VOLTAGE=D"), 0);
        break;
    case 1:
        SendCommand(QStringLiteral("VOLTAGE=A"), 0);
        break;
    default:
        // An index other than 0 or 1, such as -1 with no item selected, throws.
        throw Exception(QStringLiteral("Invalid voltage index"));
    }
}

void TfmR629::OnGetVoltage(const QString &, const QString &reply, bool &handled)
{
    // Only a one-letter reply updates the box, and a letter other than A or D throws; replies of
    // other lengths skip the box but still reread the limits.
    if (reply.size() == 1) {
        const QSignalBlocker block(cbVoltage);
        if (reply == QLatin1String("A"))
            cbVoltage->setCurrentIndex(1);
        else if (reply == QLatin1String("D"))
            cbVoltage->setCurrentIndex(0);
        else
            throw Exception(QStringLiteral("Invalid voltage response"));
    }
    SendCommand(QStringLiteral("MIN_VALUE=?"), 39);
    SendCommand(QStringLiteral("MAX_VALUE=?"), 39);
    handled = true;
}
