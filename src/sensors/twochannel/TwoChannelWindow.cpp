/*
 * Shows a sensor whose sub-channel 0 measures a quantity F and sub-channel 1 a quantity X. One
 * page plots F against X, and the other shows F and X against time in a splitter. A
 * TwoChannelDescriptor supplies the captions, combo items, switch key, parameter names and extra
 * queries. XMin/XMax hold X's range while MinX/MaxX hold the time range, so code that fits or sets
 * one range saves and restores the other. Limit replies for Channel 0 set the F range and any
 * other Channel sets X's. AddData turns samples from both sub-channels into paired points for all
 * three lines.
 */
#include "sensors/twochannel/TwoChannelWindow.h"

#include "core/Functions.h"
#include "core/LogFile.h"
#include "measure/MarkedPlot.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"

#include <QAction>
#include <QActionGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

namespace
{

XYPlot *makePlot(QWidget *parent, const QString &name, const QString &left, const QString &bottom)
{
    auto *plot = new XYPlot(parent);
    plot->setObjectName(name);
    plot->SetZoomModifiers(Qt::AltModifier);
    for (PlotAxis *axis : {plot->LeftAxis(), plot->BottomAxis()}) {
        axis->SetTicks(11);
        axis->SetLabelFormat(QStringLiteral("###0.##"));
    }
    plot->LeftAxis()->SetCaption(left);
    plot->BottomAxis()->SetCaption(bottom);
    return plot;
}

XYLine *makeLine(XYPlot *plot, const QString &name)
{
    auto *line = new XYLine(plot);
    line->setObjectName(name);
    line->SetPenColor(PlotColors::Red);
    line->SetPenWidth(2);
    return line;
}

} // namespace

TfmTwoChannel::TfmTwoChannel(const TwoChannelDescriptor &descriptor, QWidget *parent)
    : TfmDatCMeasureMDI(parent), m_d(descriptor), m_queries(*this, QString::fromLatin1(descriptor.ChannelKey))
{
    // XMin and XMax are the X quantity's range and start from the descriptor's defaults. MinX and
    // MaxX stay the time axis range.
    XMin = m_d.XMinDefault;
    XMax = m_d.XMaxDefault;
    FormatY1 = QString::fromUtf8(m_d.FormatY1);
    // The sensor converts itself; the program-side table is not offered here.
    if (cbInterpol->count() > 3)
        cbInterpol->removeItem(3);

    cbView = new QComboBox(cbMDI);
    cbView->setObjectName(QStringLiteral("cbView"));
    AddToControlBar(cbView);
    cbChannel = new QComboBox(cbMDI);
    cbChannel->setObjectName(QStringLiteral("cbChannel"));
    for (const char *item : m_d.Items)
        cbChannel->addItem(QString::fromUtf8(item));
    AddToControlBar(cbChannel);
    lbData = new QLabel(cbMDI);
    lbData->setObjectName(QStringLiteral("lbData"));
    lbData->hide();
    AddToControlBar(lbData);

    const QString f = QString::fromUtf8(m_d.FCaption);
    const QString time = QStringLiteral("t, с");
    nb = new QStackedWidget(this);
    nb->setObjectName(QStringLiteral("nb"));
    auto *pageFX = new QWidget(nb);
    auto *layoutFX = new QVBoxLayout(pageFX);
    layoutFX->setContentsMargins(0, 0, 0, 0);
    PlotFX = makePlot(pageFX, QStringLiteral("PlotFX"), f, QString::fromUtf8(m_d.XCaption));
    layoutFX->addWidget(PlotFX);
    auto *pageT = new QWidget(nb);
    auto *layoutT = new QVBoxLayout(pageT);
    layoutT->setContentsMargins(0, 0, 0, 0);
    auto *splitter = new QSplitter(Qt::Vertical, pageT);
    splitter->setObjectName(QStringLiteral("Splitter1"));
    PlotF = makePlot(splitter, QStringLiteral("PlotF"), f, time);
    PlotX = makePlot(splitter, QStringLiteral("PlotX"), QString::fromUtf8(m_d.XTimeCaption), time);
    splitter->addWidget(PlotF);
    splitter->addWidget(PlotX);
    layoutT->addWidget(splitter);
    Splitter1 = splitter;
    // Page 0 is the F-against-X plot and page 1 the time plots. applyLimits, SetXRange and
    // InitExperiment depend on these indices.
    nb->addWidget(pageFX);
    nb->addWidget(pageT);
    ClientLayout()->addWidget(nb, 1);

    LineFX = makeLine(PlotFX, QStringLiteral("LineFX"));
    LineF = makeLine(PlotF, QStringLiteral("LineF"));
    LineX = makeLine(PlotX, QStringLiteral("LineX"));
    LineMarkerFX = NewPlotMarker(PlotFX, "LineMarkerFX", LineMarker::Vertical, PlotColors::Yellow);
    StaticMarkerFX = NewPlotMarker(PlotFX, "StaticMarkerFX", LineMarker::Vertical, PlotColors::Lime);
    LineMarkerF = NewPlotMarker(PlotF, "LineMarkerF", LineMarker::Vertical, PlotColors::Yellow);
    StaticMarkerF = NewPlotMarker(PlotF, "StaticMarkerF", LineMarker::Vertical, PlotColors::Lime);
    LineMarkerX = NewPlotMarker(PlotX, "LineMarkerX", LineMarker::Vertical, PlotColors::Yellow);
    StaticMarkerX = NewPlotMarker(PlotX, "StaticMarkerX", LineMarker::Vertical, PlotColors::Lime);
    bb0 = new QPushButton(QStringLiteral(">>"), PlotFX);
    bb0->setObjectName(QStringLiteral("bb0"));
    bb0->setFixedSize(32, 24);
    bb1 = new QPushButton(QStringLiteral(">>"), PlotF);
    bb1->setObjectName(QStringLiteral("bb1"));
    bb1->setFixedSize(32, 24);

    PlotFX->BottomAxis()->SetMinMax(XMin, XMax);
    PlotX->LeftAxis()->SetMinMax(XMin, XMax);
    for (XYPlot *plot : {PlotFX, PlotF})
        plot->LeftAxis()->SetMinMax(MinY, MaxY);
    for (XYPlot *plot : {PlotF, PlotX})
        plot->BottomAxis()->SetMinMax(MinX, MaxX);

    for (const char *page : m_d.Pages)
        cbView->addItem(QString::fromUtf8(page));
    cbView->setCurrentIndex(m_d.FirstPage);
    // Setting the index in code emits no activated signal, so the page is applied by calling
    // cbViewChange directly.
    cbViewChange();

    connect(cbView, &QComboBox::activated, this, [this] { Guarded([this] { cbViewChange(); }); });
    connect(cbChannel, &QComboBox::activated, this, [this] { Guarded([this] { cbChannelChange(); }); });
    for (XYPlot *plot : {PlotFX, PlotF, PlotX}) {
        connect(plot, &XYPlot::MouseUp, this,
                [this, plot](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                    Guarded([&] { PlotMouseUp(plot, button, x, y); });
                });
        connect(plot, &XYPlot::DoubleClicked, this, [this, plot] { PlotDblClick(plot); });
        connect(plot, &XYPlot::ZoomAboutToHappen, this,
                [this, plot](PlotAxis *axis) { PlotAxisZoom(plot, axis); });
        plot->installEventFilter(this);
    }
    for (QPushButton *button : {bb0, bb1}) {
        button->setToolTip(QStringLiteral("Передать точку в таблицу"));
        connect(button, &QPushButton::clicked, this, [this] { Guarded([this] { bbClick(); }); });
    }
    Splitter1->installEventFilter(this);
    disconnect(acChangeXLimits, &QAction::triggered, this, nullptr);
    connect(acChangeXLimits, &QAction::triggered, this,
            [this] { Guarded([this] { acChangeXLimitsExecute(); }); });

    using Handler = void (TfmTwoChannel::*)(const QString &, const QString &, bool &);
    // bind turns a member function of the reply-handler signature into a callable that runs it on
    // this window.
    auto bind = [this](Handler handler) {
        return [this, handler](const QString &command, const QString &reply, bool &handled) {
            (this->*handler)(command, reply, handled);
        };
    };
    const QString key = QString::fromLatin1(m_d.ChannelKey);
    ExactReplies.Add(key + QStringLiteral("=?"), bind(&TfmTwoChannel::OnGetChannel));
    PrefixReplies.Add(key, bind(&TfmTwoChannel::OnSetChannel));
}

void TfmTwoChannel::SwitchChannel(int n)
{
    m_queries.Select(n);
}

void TfmTwoChannel::SendExtraQueries()
{
    SendQueries(m_d.ExtraQueries);
}

// Each pair is a command text and the number passed with it to SendCommand.
void TfmTwoChannel::SendQueries(const std::vector<std::pair<const char *, int>> &queries)
{
    for (const auto &[command, size] : queries)
        SendCommand(QString::fromLatin1(command), size);
}

void TfmTwoChannel::Init()
{
    TfmDatMeasureMDI::Init();
    m_queries.SendInit([this] { SendExtraQueries(); });
}

void TfmTwoChannel::cbChannelChange()
{
    m_queries.SendChange(
        cbChannel->currentIndex(), [this] { SendQueries(m_d.ChannelChangeLead); },
        [this] { SendQueries(m_d.ChannelChangeExtras); });
}

void TfmTwoChannel::setChannelCombo(int n)
{
    // Signals are blocked while the combo follows the sensor's sub-channel, so nothing connected
    // to its index change runs.
    const QSignalBlocker block(cbChannel);
    // A number past the combo's items leaves the combo as it was, but Channel still takes it.
    if (n < cbChannel->count())
        cbChannel->setCurrentIndex(n);
}

void TfmTwoChannel::takeChannel(const QString &text, bool &handled)
{
    // Any number from 0 to 255 is accepted, the full range of the quint8 Channel.
    const std::optional<int> n = SubChannelQueries::Number(text, 255);
    if (!n)
        return;
    Channel = quint8(*n);
    handled = true;
    setChannelCombo(*n);
}

void TfmTwoChannel::OnSetChannel(const QString &command, const QString &, bool &handled)
{
    const int eq = command.indexOf(u'=');
    if (eq >= 0)
        takeChannel(command.mid(eq + 1), handled);
}

void TfmTwoChannel::OnGetChannel(const QString &, const QString &reply, bool &handled)
{
    takeChannel(reply, handled);
}

void TfmTwoChannel::OnMode(const QString &, const QString &reply, bool &handled)
{
    ShowModeReply(reply);
    // The combo's sub-channel is read last, so its limits are the ones left in force.
    m_queries.SendModeRereads(cbChannel->currentIndex(), [this] { SendQueries(m_d.ModeExtras); });
    handled = true;
}

void TfmTwoChannel::OnGetMinValue(const QString &, const QString &reply, bool &handled)
{
    OnLimit(reply, handled, false);
}

void TfmTwoChannel::OnGetMaxValue(const QString &, const QString &reply, bool &handled)
{
    OnLimit(reply, handled, true);
}

void TfmTwoChannel::OnLimit(const QString &reply, bool &handled, bool isMax)
{
    if (const std::optional<double> limit = LimitOfReply(reply, isMax)) {
        const double value = *limit;
        // Channel 0 updates the F range in MinY/MaxY. Any other Channel updates the X quantity's
        // range in XMin/XMax.
        double &target = Channel == 0 ? (isMax ? MaxY : MinY) : (isMax ? XMax : XMin);
        target = value;
        applyLimits();
    }
    handled = true;
}

void TfmTwoChannel::applyLimits()
{
    // SetXRange applies to the X quantity's axes only while page 0 is current, so page 0 is shown
    // for the change. PageMark records that page 1 must come back.
    if (nb->currentIndex() != 0) {
        nb->setCurrentIndex(0);
        PageMark = 1;
    }
    if (Channel == 0) {
        SetYRange(MinY, MaxY);
    } else {
        // MinX and MaxX hold the time range. They are saved around SetXRange so that only the X
        // quantity's axes take the new limits.
        const double minX = MinX, maxX = MaxX;
        SetXRange(XMin, XMax);
        MinX = minX;
        MaxX = maxX;
    }
    if (PageMark == 1) {
        nb->setCurrentIndex(1);
        PageMark = 0;
    }
}

void TfmTwoChannel::SetXRange(double min, double max)
{
    TfmDatCMeasureMDI::SetXRange(min, max);
    // On page 1 the range goes to both time axes, and on page 0 to the two axes that show the X
    // quantity.
    if (nb->currentIndex() == 1) {
        PlotX->BottomAxis()->SetMinMax(MinX, MaxX);
        PlotF->BottomAxis()->SetMinMax(MinX, MaxX);
    } else {
        PlotFX->BottomAxis()->SetMinMax(MinX, MaxX);
        PlotX->LeftAxis()->SetMinMax(MinX, MaxX);
    }
}

void TfmTwoChannel::SetYRange(double min, double max)
{
    TfmDatCMeasureMDI::SetYRange(min, max);
    PlotFX->LeftAxis()->SetMinMax(MinY, MaxY);
    PlotF->LeftAxis()->SetMinMax(MinY, MaxY);
}

void TfmTwoChannel::cbViewChange()
{
    const int page = cbView->currentIndex();
    if (page >= 0 && page < nb->count())
        nb->setCurrentIndex(page);
    setYAxisActions();
}

void TfmTwoChannel::setYAxisActions()
{
    // Y-axis actions are enabled only on page 0, and not during a run once LineFX has a point.
    const bool on = nb->currentIndex() == 0 && !(m_measuring && LineFX->Count() > 0);
    for (QAction *action : alYAxis->actions())
        action->setEnabled(on);
}

void TfmTwoChannel::StartMeasure()
{
    TfmDatCMeasureMDI::StartMeasure(); // refuses an averaging count below 1
    // Period times 0.000001 is the period given to the pairing. For example, Period 500000 gives
    // 0.5.
    const double period = Period * 0.001 * 0.001;
    m_pairing.Start(AveragingCount(), period, ChannelPairing::MinuteOfSamples(period));
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(false);
    for (XYLine *line : {LineFX, LineF, LineX})
        line->Clear();
    PlotFX->BottomAxis()->SetMinMax(XMin, XMax);
    PlotFX->LeftAxis()->SetMinMax(MinY, MaxY);
    PlotF->BottomAxis()->SetMinMax(MinX, MaxX);
    PlotF->LeftAxis()->SetMinMax(MinY, MaxY);
    PlotX->BottomAxis()->SetMinMax(MinX, MaxX);
    PlotX->LeftAxis()->SetMinMax(XMin, XMax);
    for (LineMarker *marker :
         {LineMarkerFX, StaticMarkerFX, LineMarkerF, StaticMarkerF, LineMarkerX, StaticMarkerX}) {
        marker->SetVisible(false);
        marker->SetTag(0);
    }
    // Only the time plots' markers are moved back to position 0.
    for (LineMarker *marker : {LineMarkerF, StaticMarkerF, LineMarkerX, StaticMarkerX})
        marker->SetPosition(0);
    for (XYPlot *plot : {PlotFX, PlotF, PlotX}) {
        plot->SetZoomEnabled(false);
        plot->SetPanEnabled(false);
    }
    bb0->hide();
    bb1->hide();
    cbChannel->setEnabled(false);
    // m_measuring is set last, and setYAxisActions reads it to keep the Y-axis actions locked
    // during the run.
    m_measuring = true;
}

void TfmTwoChannel::StopMeasure()
{
    // The flag is cleared first so that setYAxisActions at the end can enable the Y-axis actions
    // again. It runs after every action has been enabled, so page 1 still gets them disabled.
    m_measuring = false;
    TfmDatCMeasureMDI::StopMeasure();
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(true);
    setYAxisActions();
    for (XYPlot *plot : {PlotFX, PlotF, PlotX}) {
        plot->SetZoomEnabled(true);
        plot->SetPanEnabled(true);
    }
    bb0->show();
    bb1->show();
    cbChannel->setEnabled(true);
}

void TfmTwoChannel::AddData(const std::vector<double> &values, quint8 channel)
{
    // Each paired point feeds all three lines: F against X, F against time, and X against time.
    for (const PairedPoint &p : m_pairing.Add(channel, values)) {
        const double f = AdjustF(p.f);
        LineFX->AddXY(p.x, f);
        LineF->AddXY(p.t, f);
        LineX->AddXY(p.t, p.x);
    }
    if (m_pairing.TakeDropNotice()) {
        // The sub-channel with fewer waiting samples is named as lagging, and the other as the one
        // whose old samples were dropped.
        const QString text = QStringLiteral("Канал %1 отстаёт: старые отсчёты канала %2 отброшены")
                                 .arg(m_pairing.Waiting(0) > m_pairing.Waiting(1) ? 1 : 0)
                                 .arg(m_pairing.Waiting(0) > m_pairing.Waiting(1) ? 0 : 1);
        LogToProgramLog(QStringLiteral("TfmTwoChannel::AddData: ") + text);
    }
    if (LineFX->Count() > 0) {
        const int last = LineFX->Count() - 1;
        // FitXAxis on LineFX needs X's range in MinX/MaxX, so the time range is put aside and
        // restored after the fit.
        const double minX = MinX, maxX = MaxX;
        MinX = XMin;
        MaxX = XMax;
        FitXAxis(LineFX, LineFX->X(last));
        MinX = minX;
        MaxX = maxX;
        FitYAxis(LineFX, LineFX->Y(last));
        SetStatusText(PlotF->LeftAxis()->Caption() + QStringLiteral(" = ") +
                      FormatFloat(FormatY, LineFX->Y(last), DecimalSeparator()) + u'\t' +
                      PlotX->LeftAxis()->Caption() + QStringLiteral(" = ") +
                      FormatFloat(FormatY1, LineFX->X(last), DecimalSeparator()));
    }
    // The time plots are fitted after every call, with X's range standing in as the Y range of
    // LineX.
    FitTimeLines(XMin, XMax);
}

void TfmTwoChannel::FitTimeLines(double xLow, double xHigh)
{
    if (LineF->Count() > 0) {
        const int last = LineF->Count() - 1;
        FitXAxis(LineF, LineF->X(last));
        FitYAxis(LineF, LineF->Y(last));
    }
    if (LineX->Count() > 0) {
        const int last = LineX->Count() - 1;
        FitXAxis(LineX, LineX->X(last));
        // FitYAxis scales its steps by the stored Y range; here that is the X quantity's.
        const double minY = MinY, maxY = MaxY;
        MinY = xLow;
        MaxY = xHigh;
        FitYAxis(LineX, LineX->Y(last));
        MinY = minY;
        MaxY = maxY;
    }
}

void TfmTwoChannel::GetDataAsText(QStringList &lines)
{
    lines.append(QStringLiteral("t, с\t") + PlotF->LeftAxis()->Caption() + u'\t' +
                 PlotX->LeftAxis()->Caption());
    // Rows stop at the shorter time line, and the time column is taken from LineF.
    for (int i = 0; i < LineF->Count() && i < LineX->Count(); ++i)
        lines.append(FormatFloat(FormatX, LineF->X(i), DecimalSeparator()) + u'\t' +
                     FormatFloat(FormatY, LineF->Y(i), DecimalSeparator()) + u'\t' +
                     FormatFloat(FormatY1, LineX->Y(i), DecimalSeparator()));
}

void TfmTwoChannel::InitExperiment(const tMySensor &sensor)
{
    const double minX = MinX, maxX = MaxX;
    // Page 0 is shown while X's range is applied, as in applyLimits, and page 1 is forced
    // afterwards.
    if (nb->currentIndex() != 0) {
        nb->setCurrentIndex(0);
        PageMark = 1;
    }
    double xMin = m_d.XMinDefault;
    double xMax = m_d.XMaxDefault;
    // A missing or unparsable parameter falls back to the descriptor's default.
    if (!TryStrToFloatLocal(sensor.Params.Value(QString::fromLatin1(m_d.XMinName)), xMin))
        xMin = m_d.XMinDefault;
    if (!TryStrToFloatLocal(sensor.Params.Value(QString::fromLatin1(m_d.XMaxName)), xMax))
        xMax = m_d.XMaxDefault;
    // FormatY1Name may be null, and an empty parameter keeps the current format.
    if (m_d.FormatY1Name) {
        const QString format = sensor.Params.Value(QString::fromLatin1(m_d.FormatY1Name));
        if (!format.isEmpty())
            FormatY1 = format;
    }
    XMin = xMin;
    XMax = xMax;
    // The time range in MinX/MaxX is restored after SetXRange, so only the X quantity's axes
    // change.
    SetXRange(XMin, XMax);
    MinX = minX;
    MaxX = maxX;
    nb->setCurrentIndex(1);
    PageMark = 0;
    // The descriptor decides which base class's InitExperiment runs.
    if (m_d.AppliesWorkMode)
        TfmDatCMeasureMDI::InitExperiment(sensor);
    else
        TfmDatMeasureMDI::InitExperiment(sensor);
    // A Page parameter outside the view combo's items leaves page 1 shown, and the combo is not
    // updated.
    const int page = sensor.Params.IntValue(QStringLiteral("Page"), 0);
    if (page >= 0 && page < cbView->count()) {
        cbView->setCurrentIndex(page);
        cbViewChange();
    }
}
