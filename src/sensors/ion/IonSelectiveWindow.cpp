/*
 * A measuring window with one or more ion-selective channels, each with its own toolbar (quantity
 * combo, base and user table buttons), plot, line and two markers. Channel 0 keeps its range,
 * caption and units in the base class fields (MinY, MaxY, ValueCaption, Units), while other
 * channels keep them in their Channel entry; the Channel accessors hide that split. AddData
 * averages each channel's samples and places points through the measure mode. Markers and the
 * table button work only while bb0 is shown, which is after a measurement stops. Sensor replies go
 * first to the table editing object.
 */
#include "sensors/ion/IonSelectiveWindow.h"

#include "core/Functions.h"
#include "measure/AxisFit.h"
#include "measure/MarkedPlot.h"
#include "measure/MeasureModes.h"
#include "measure/PointPlacement.h"
#include "measure/SensorTableEditing.h"
#include "platform/AppMessage.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/MessageBox.h"

#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace
{

// The host can be absent; StartMeasure tests for null before asking it.
MeasureModeHost *modes()
{
    return MeasureModeHost::Get();
}

} // namespace

TfmIonSelective::TfmIonSelective(int channels, QWidget *parent) : TfmDatMeasureMDI(parent)
{
    FormatY = QStringLiteral("0.0#####");
    m_channels.resize(size_t(channels));
    // The splitter must exist before buildChannel runs, because each channel's plot goes into it.
    // With a single channel there is no splitter, and the plot goes straight into the client
    // layout.
    if (channels > 1) {
        Splitter = new QSplitter(Qt::Vertical, this);
        Splitter->setObjectName(QStringLiteral("Splitter"));
        Splitter->setChildrenCollapsible(false);
        ClientLayout()->addWidget(Splitter, 1);
    }
    for (int n = 0; n < channels; ++n)
        buildChannel(n);
    // The sizes are set only once all plots are in the splitter, giving each an equal share.
    if (Splitter)
        Splitter->setSizes({1, 1});
    tbYAxis->hide();

    acToolsCalibrate = new QAction(QStringLiteral("&Калибровка"), this);
    acToolsCalibrate->setObjectName(QStringLiteral("acToolsCalibrate"));
    acToolsCalibrate->setToolTip(QStringLiteral("Перекалибровать электрод"));
    addAction(acToolsCalibrate);
    auto *tlbCalibrate = new QToolBar(cbMDI);
    tlbCalibrate->setObjectName(QStringLiteral("tlbCalibrate"));
    tlbCalibrate->addAction(acToolsCalibrate);
    AddToControlBar(tlbCalibrate);

    lbData = NewReadoutLabel(cbMDI);
    AddToControlBar(lbData);

    // The table button sits on channel 0's plot. The event filter on that plot moves it whenever
    // the plot is resized. It stays hidden until a measurement stops.
    bb0 = NewTableButton(Ch(0).Plot);
    bb0->setToolTip(QStringLiteral("Передать точку в таблицу"));
    bb0->hide();
    Ch(0).Plot->installEventFilter(this);
    connect(bb0, &QPushButton::clicked, this, [this] { Guarded([this] { bb0Click(); }); });

    // The timer is made first because the table editing object keeps a reference to it.
    tmCalibrate = tSensorTableEditing::NewPollTimer(this);
    m_table = std::make_unique<tSensorTableEditing>(*this, *tmCalibrate);
    connect(tmCalibrate, &QTimer::timeout, this, [this] { Guarded([this] { tmCalibrateTimer(); }); });

    // Adapts a member handler to the callable the reply tables take. "LENGTH" and "RAW" must match
    // exactly, while "GET" matches as a prefix.
    auto bind = [this](void (TfmIonSelective::*handler)(const QString &, const QString &, bool &)) {
        return [this, handler](const QString &c, const QString &r, bool &h) { (this->*handler)(c, r, h); };
    };
    ExactReplies.Add(QStringLiteral("LENGTH"), bind(&TfmIonSelective::OnGetLength));
    ExactReplies.Add(QStringLiteral("RAW"), bind(&TfmIonSelective::OnGetRaw));
    PrefixReplies.Add(QStringLiteral("GET"), bind(&TfmIonSelective::OnGetPoint));
}

TfmIonSelective::~TfmIonSelective()
{
    // The plots outlive the channel list (they go with the widget base).
    Ch(0).Plot->removeEventFilter(this);
    delete Editor;
    Editor = nullptr;
}

void TfmIonSelective::buildChannel(int n)
{
    Channel &c = Ch(n);
    const QString k = QString::number(n);
    c.tlbChannel = new QToolBar(cbMDI);
    c.tlbChannel->setObjectName(QStringLiteral("tlbChannel") + k);
    // The channel label appears only with several channels. Its red or blue matches the pen of
    // that channel's line.
    if (ChannelCount() > 1) {
        c.lbChannel = new QLabel(QStringLiteral("Канал %1:").arg(n + 1), c.tlbChannel);
        c.lbChannel->setObjectName(QStringLiteral("lbChannel") + k);
        c.lbChannel->setStyleSheet(n == 0 ? QStringLiteral("color: white; background: red; padding: 2px;")
                                          : QStringLiteral("color: white; background: blue; padding: 2px;"));
        c.tlbChannel->addWidget(c.lbChannel);
    }
    c.cbCh = new QComboBox(c.tlbChannel);
    c.cbCh->setObjectName(QStringLiteral("cbCh") + k);
    c.cbCh->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // ChannelCount already holds the final number here, because the channel list was resized
    // before any channel was built.
    c.cbCh->setMinimumContentsLength(ChannelCount() > 1 ? 10 : 14);
    c.tlbChannel->addWidget(c.cbCh);
    auto button = [&](const char *suffix, const QString &text, const QString &hint) {
        auto *b = new QToolButton(c.tlbChannel);
        b->setObjectName(QStringLiteral("tbCh") + k + QString::fromLatin1(suffix));
        b->setText(text);
        b->setToolTip(hint);
        b->setCheckable(true);
        b->setAutoRaise(true);
        c.tlbChannel->addWidget(b);
        return b;
    };
    c.tbBase =
        button("Base", QStringLiteral("Б"), QStringLiteral("Использовать базовую калибровочную таблицу"));
    c.tbUser = button("User", QStringLiteral("П"),
                      QStringLiteral("Использовать пользовательскую калибровочную таблицу"));
    // The exclusive group keeps exactly one of Б and П checked. Б starts checked, and
    // TakeTableReply later follows the sensor.
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(c.tbBase);
    group->addButton(c.tbUser);
    c.tbBase->setChecked(true);
    AddToControlBar(c.tlbChannel);

    c.Plot = new XYPlot(this);
    c.Plot->setObjectName(QStringLiteral("Plot") + k);
    c.Plot->SetZoomModifiers(Qt::AltModifier);
    for (PlotAxis *axis : {c.Plot->LeftAxis(), c.Plot->BottomAxis()}) {
        axis->SetTicks(11);
        axis->SetLabelFormat(QStringLiteral("###0.##"));
        axis->SetGridVisible(true);
    }
    c.Plot->LeftAxis()->SetCaption(QStringLiteral("Напряжение"));
    c.Plot->BottomAxis()->SetCaption(QStringLiteral("t, c"));
    c.Plot->BottomAxis()->SetMinMax(MinX, MaxX);
    if (Splitter)
        Splitter->addWidget(c.Plot);
    else
        ClientLayout()->addWidget(c.Plot, 1);
    c.Line = new XYLine(c.Plot);
    c.Line->setObjectName(QStringLiteral("Line") + k);
    c.Line->SetPenColor(n == 0 ? PlotColors::Red : PlotColors::Blue);
    c.Line->SetPenWidth(2);
    c.Line->SetPointSize(7);
    c.Line->SetPointsVisible(false);
    c.Marker =
        NewPlotMarker(c.Plot, QStringLiteral("LineMarker") + k, LineMarker::Vertical, PlotColors::Yellow);
    c.Marker->SetDrawnAfterSeries(true);
    c.Static =
        NewPlotMarker(c.Plot, QStringLiteral("StaticMarker") + k, LineMarker::Vertical, PlotColors::Lime);
    // Channel 0 mirrors the base class range, so its axis starts at MinY and MaxY.
    if (n == 0) {
        c.Min = MinY;
        c.Max = MaxY;
    }
    c.Plot->LeftAxis()->SetMinMax(ChannelMin(n), ChannelMax(n));

    connect(c.cbCh, &QComboBox::activated, this, [this, n] { Guarded([this, n] { QuantityChanged(n); }); });
    connect(c.tbBase, &QToolButton::clicked, this,
            [this, n] { Guarded([this, n] { TableClicked(n, QLatin1Char('B')); }); });
    connect(c.tbUser, &QToolButton::clicked, this,
            [this, n] { Guarded([this, n] { TableClicked(n, QLatin1Char('U')); }); });
    connect(c.Plot, &XYPlot::MouseUp, this,
            [this, n](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int) {
                Guarded([&] { PlotMouseUp(n, button, x); });
            });
    connect(c.Plot, &XYPlot::DoubleClicked, this, [this, n] { PlotDblClick(n); });
    // The range is pushed before each zoom, so PlotDblClick can pop it back.
    connect(c.Plot, &XYPlot::ZoomAboutToHappen, this, [this](PlotAxis *axis) { PushAxisRange(axis); });
}

// --- Channel state ----------------------------------------------------------------------------

double TfmIonSelective::ChannelMin(int n) const
{
    // The range, caption and units accessors of a channel all read the base class fields for
    // channel 0 and the Channel entry for the others.
    return n == 0 ? MinY : Ch(n).Min;
}

double TfmIonSelective::ChannelMax(int n) const
{
    return n == 0 ? MaxY : Ch(n).Max;
}

void TfmIonSelective::SetChannelRange(int n, double min, double max)
{
    // Channel 0 goes through SetYRange, which also sets its plot's axis. Other channels set their
    // fields and axis here.
    if (n == 0) {
        SetYRange(min, max);
        return;
    }
    Ch(n).Min = min;
    Ch(n).Max = max;
    Ch(n).Plot->LeftAxis()->SetMinMax(min, max);
}

QString TfmIonSelective::ChannelCaption(int n) const
{
    return n == 0 ? ValueCaption : Ch(n).Caption;
}

QString TfmIonSelective::ChannelUnits(int n) const
{
    return n == 0 ? Units : Ch(n).Units;
}

void TfmIonSelective::SetChannelCaption(int n, const QString &caption)
{
    (n == 0 ? ValueCaption : Ch(n).Caption) = caption;
}

void TfmIonSelective::SetChannelUnits(int n, const QString &units)
{
    (n == 0 ? Units : Ch(n).Units) = units;
}

void TfmIonSelective::ApplyChannelCaption(int n)
{
    // For example, caption "C" with units "mg/l" shows "C, mg/l"; empty units add nothing.
    QString caption = ChannelCaption(n);
    if (!ChannelUnits(n).isEmpty())
        caption += QStringLiteral(", ") + ChannelUnits(n);
    Ch(n).Plot->LeftAxis()->SetCaption(caption);
}

void TfmIonSelective::AskChannelRange(int n)
{
    SendCommand(QStringLiteral("MIN_VALUE%1=?").arg(n), 39);
    SendCommand(QStringLiteral("MAX_VALUE%1=?").arg(n), 39);
}

bool TfmIonSelective::TakeTableReply(int n, const QString &reply)
{
    // Any one-letter reply counts as taken, even an unknown letter, which only warns. Longer
    // replies are left for other handlers.
    if (reply.size() != 1)
        return false;
    if (reply == QLatin1String("B"))
        Ch(n).tbBase->setChecked(true);
    else if (reply == QLatin1String("U"))
        Ch(n).tbUser->setChecked(true);
    else
        ShowMessageCaptioned(this, QStringLiteral("Unknown Table%1 response.").arg(n),
                             QStringLiteral("Warning"), QMessageBox::Warning);
    return true;
}

void TfmIonSelective::TakeSensorReply(int n, const QString &reply)
{
    const QString text = reply.trimmed();
    if (text.size() != 1)
        return;
    // A digit selects that combo item. A non-digit, or a digit past the last item, clears the
    // selection: "2" with four items picks item 2, and "7" gives -1.
    const int index = text[0].isDigit() ? text[0].digitValue() : -1;
    Ch(n).cbCh->setCurrentIndex(index < Ch(n).cbCh->count() ? index : -1);
}

QString TfmIonSelective::Fx(double value) const
{
    return FormatFloat(FormatX, value, DecimalSeparator());
}

QString TfmIonSelective::Fy(double value) const
{
    return FormatFloat(FormatY, value, DecimalSeparator());
}

QString TfmIonSelective::XCaption() const
{
    // All channel plots share the bottom caption, so channel 0's caption stands for all.
    return Ch(0).Plot->BottomAxis()->Caption();
}

// --- Replies of the table editor ------------------------------------------------------------

void TfmIonSelective::OnGetMinValue(const QString &, const QString &reply, bool &handled)
{
    // Without an open editor the reply stays unhandled, so other handlers can take it.
    if (!Editor)
        return;
    Editor->lbeMin->setText(reply.trimmed());
    handled = true;
}

void TfmIonSelective::OnGetMaxValue(const QString &, const QString &reply, bool &handled)
{
    if (!Editor)
        return;
    Editor->lbeMax->setText(reply.trimmed());
    handled = true;
}

void TfmIonSelective::OnGetLength(const QString &, const QString &reply, bool &)
{
    tSensorTableEditing::ShowLength(Editor, reply);
}

void TfmIonSelective::OnGetRaw(const QString &, const QString &reply, bool &handled)
{
    if (tSensorTableEditing::ShowRaw(Editor, reply))
        handled = true;
}

void TfmIonSelective::OnGetPoint(const QString &, const QString &reply, bool &handled)
{
    if (tSensorTableEditing::AppendPoint(Editor, reply))
        handled = true;
}

void TfmIonSelective::OnReply(const QString &command, const QString &reply, bool showErrors)
{
    // Table editing sees every reply first; only what it refuses reaches the base class.
    if (!m_table->TakeReply(reply))
        TfmDatMeasureMDI::OnReply(command, reply, showErrors);
}

// --- Measuring ------------------------------------------------------------------------------

void TfmIonSelective::SetControlsEnabled(bool on)
{
    // This covers every action of the window, including calibration, and each channel's combo and
    // table buttons.
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(on);
    for (Channel &c : m_channels) {
        c.cbCh->setEnabled(on);
        c.tbBase->setEnabled(on);
        c.tbUser->setEnabled(on);
    }
}

void TfmIonSelective::StartMeasure()
{
    TfmDatMeasureMDI::StartMeasure();
    const int n = AveragingCount();
    SetControlsEnabled(false);
    // Without a mode host, each measurement starts a fresh curve.
    const bool keep = modes() && modes()->ContinueCurve();
    const double span = MaxX - MinX;
    for (int i = 0; i < ChannelCount(); ++i) {
        Channel &c = Ch(i);
        c.Sum = 0;
        c.Countdown = n;
        c.Plot->SetZoomEnabled(false);
        c.Plot->SetPanEnabled(false);
        c.Plot->LeftAxis()->SetMinMax(ChannelMin(i), ChannelMax(i));
        if (keep && c.Line->Count() > 0) {
            // The page of the X range that holds the last point.
            const double d = span > 0 ? std::trunc(c.Line->X(c.Line->Count() - 1) / span) : 0;
            c.Plot->BottomAxis()->SetMinMax(d * span, (d + 1) * span);
        } else {
            // When continuing with an empty line there is nothing to clear; the line is cleared
            // only when not continuing.
            if (!keep)
                c.Line->Clear();
            c.Plot->BottomAxis()->SetMinMax(MinX, MaxX);
        }
        c.Marker->SetVisible(false);
        c.Static->SetVisible(false);
    }
    // Hiding the button also makes PlotMouseUp ignore clicks during the measurement.
    bb0->hide();
}

void TfmIonSelective::StopMeasure()
{
    TfmDatMeasureMDI::StopMeasure();
    SetControlsEnabled(true);
    for (Channel &c : m_channels) {
        c.Plot->SetZoomEnabled(true);
        c.Plot->SetPanEnabled(true);
    }
    bb0->show();
    // The button is shown first, then placed at the plot's corner.
    FormResize();
}

bool TfmIonSelective::GetCurrentValue(int channel, double &value)
{
    // The answer is the last point's value; it is false for a channel out of range or an empty
    // line.
    if (channel < 0 || channel >= ChannelCount() || Ch(channel).Line->Count() == 0)
        return false;
    value = Ch(channel).Line->Y(Ch(channel).Line->Count() - 1);
    return true;
}

void TfmIonSelective::placePoint(int n, double mean, int blockSize)
{
    XYLine *line = Ch(n).Line;
    // Period is scaled by 1e-6, microseconds to seconds, to find the time of the block's middle
    // from the point count and block size.
    PlacePointByMode(modes(), *line, mean, BlockMiddleTime(line->Count(), blockSize, Period * 0.000001),
                     quint8(Tag), n);
}

void TfmIonSelective::AddData(const std::vector<double> &values, quint8 channel)
{
    // The channel is unsigned, so only indexes past the last channel need rejecting.
    if (channel >= ChannelCount())
        return;
    // Each channel averages its own samples: the two electrodes' values never meet in
    // one mean.
    Channel &c = Ch(channel);
    for (double raw : values) {
        c.Sum += ConvertSample(channel, raw);
        // Sum and Countdown persist between calls, so a partial block carries over. With an
        // averaging count of 4, the fourth sample places sum / 4 and restarts the count.
        if (--c.Countdown > 0)
            continue;
        const int n = AveragingCount();
        c.Countdown = n;
        const double mean = c.Sum / n;
        c.Sum = 0;
        placePoint(channel, mean, n);
    }
    // Until the channel has a point, the status and axes are left as they are.
    if (c.Line->Count() == 0)
        return;
    ShowStatus();
    const int last = c.Line->Count() - 1;
    FitXAxis(c.Line, c.Line->X(last));
    fitChannelY(channel, c.Line->Y(last));
}

void TfmIonSelective::fitChannelY(int n, double y)
{
    // Channel 0 uses the base class fit. The others fit from their own span and the shared auto
    // flags.
    if (n == 0) {
        FitYAxis(Ch(0).Line, y);
        return;
    }
    PlotAxis *axis = Ch(n).Plot->LeftAxis();
    const AxisRange before = axis->Range();
    const YAxisFit fit = FitYAxisRange(before, y, AutoMinY, AutoMaxY, ChannelMax(n) - ChannelMin(n));
    // The axis is touched only when the fitted range differs from the current one.
    if (fit.Range.Min != before.Min || fit.Range.Max != before.Max)
        axis->SetMinMax(fit.Range.Min, fit.Range.Max);
}

void TfmIonSelective::SetXRange(double min, double max)
{
    TfmDatMeasureMDI::SetXRange(min, max);
    // Each plot takes MinX and MaxX as they stand after the base call.
    for (Channel &c : m_channels)
        c.Plot->BottomAxis()->SetMinMax(MinX, MaxX);
}

void TfmIonSelective::SetYRange(double min, double max)
{
    TfmDatMeasureMDI::SetYRange(min, max);
    // The guard lets this run before the channel list or channel 0's plot exists.
    if (!m_channels.empty() && Ch(0).Plot)
        Ch(0).Plot->LeftAxis()->SetMinMax(MinY, MaxY);
}

// --- Markers and the table button -----------------------------------------------------------

void TfmIonSelective::PlotMouseUp(int n, Qt::MouseButton button, int x)
{
    // Clicks count only while the table button is shown, that is, while no measurement runs.
    if (bb0->isHidden())
        return;
    Channel &c = Ch(n);
    // Markers sit on points; an empty line has none.
    if (c.Line->Count() == 0)
        return;
    // The index comes from the clicked channel, and the same index is then used on every channel.
    const int index = c.Line->NearestByX(c.Plot->BottomAxis()->PixelToValue(x));
    auto follow = [&](auto marker) {
        for (Channel &o : m_channels) {
            // A channel with fewer points keeps its old marker. For example, index 50 leaves a
            // 40-point line's marker in place.
            if (index >= o.Line->Count())
                continue;
            (o.*marker)->SetPosition(o.Line->X(index));
            (o.*marker)->SetTag(index);
            (o.*marker)->SetVisible(true);
        }
    };
    if (button == Qt::LeftButton) {
        follow(&Channel::Marker);
        ShowLineReadout(n, index);
        // Channel 0's marker is broadcast whichever plot was clicked.
        BroadcastMarker(Ch(0).Marker);
    } else if (button == Qt::RightButton) {
        follow(&Channel::Static);
        // The readout always measures channel 0's two markers, whichever channel was clicked.
        Ch(0).Marker->SetVisible(Ch(0).Line->Count() > 0);
        lbData->setText(QStringLiteral(" ") + XCaption() + QStringLiteral(" = ") +
                        Fx(Ch(0).Marker->Position() - Ch(0).Static->Position()));
        lbData->show();
        BroadcastMarker(Ch(0).Static);
    }
}

void TfmIonSelective::PlotDblClick(int n)
{
    XYPlot *plot = Ch(n).Plot;
    // Each axis pops the range pushed before its last zoom.
    for (PlotAxis *axis : {plot->LeftAxis(), plot->BottomAxis(), plot->RightAxis(), plot->TopAxis()})
        PopAxisRange(axis);
}

void TfmIonSelective::bb0Click()
{
    // Every channel sends its marked point, and then a single message tells the point store to
    // sync.
    for (Channel &c : m_channels)
        SendPointToTable(this, c.Marker, c.Static, c.Line, true);
    PostAppMessage(AppMsg::SyncPointStore, Tag, 0);
}

void TfmIonSelective::FormResize()
{
    // The button goes in the top-right corner of channel 0's plot, 5 pixels in.
    bb0->move(Ch(0).Plot->width() - bb0->width() - 5, 5);
    bb0->raise();
}

bool TfmIonSelective::eventFilter(QObject *watched, QEvent *event)
{
    // Only channel 0's resizes move the button. Every event still goes on to the base class.
    if (watched == Ch(0).Plot && event->type() == QEvent::Resize)
        FormResize();
    return TfmDatMeasureMDI::eventFilter(watched, event);
}

// --- Sensor table ---------------------------------------------------------------------------

void TfmIonSelective::tmCalibrateTimer()
{
    // On each tick, the live raw reading is shown in the open editor.
    m_table->PollRaw(Editor);
}
