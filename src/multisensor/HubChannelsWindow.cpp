/*
 * Shows every channel of a multi-channel hub on one plot scaled 0..100 percent. AddData collects
 * each channel's samples in blocks of the averaging count. It turns each block into percent of the
 * channel's range (log scale for logarithmic channels), and PlacePoint places it as the mode in
 * cbMode asks. All per-channel state lives in Channels: line, label, sum, countdown, range and
 * pending-point flag. PointRequested, PointTaken and m_delivering coordinate the press-driven
 * modes across channels. Every readout (status labels, big table, marker texts, text export) turns
 * values back into real units through PercentToValue.
 */
#include "multisensor/HubChannelsWindow.h"

#include "core/Exceptions.h"
#include "core/Functions.h"
#include "core/SettingValue.h"
#include "measure/ChosenPoints.h"
#include "measure/MeasureModes.h"
#include "measure/PreProcessSetupFM.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"
#include "platform/widgets/InputQuery.h"
#include "platform/widgets/MessageBox.h"
#include "sensors/common/DrawLegend.h"
#include "sensors/common/ModalDialog.h"

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
// The floor for logarithm input and the smallest span ValueToPercent divides by.
constexpr double Tiny = 1e-6;

// Mode() reads an item's position back as the mode. modeAxes is indexed the same way for the first
// three positions.
const char *const modeItems[] = {"Зависимость от времени", "Ввод данных по нажатию", "Ввод абсциссы вручную",
                                 "Зависимость одного от другого ",
                                 "Зависимость одного от другого (по нажатию)"};

struct ModeAxis {
    const char *caption;
    double max;
};
// ApplyMode uses these as the bottom-axis caption and the initial X maximum, for modes up to
// TypedAbscissa only.
const ModeAxis modeAxes[] = {{"t, c", 20}, {"Номер", 10}, {"Значение", 20}};

// In these modes the user adds points, so the + and − actions are enabled and point markers are
// shown.
bool pointMode(int mode)
{
    return mode == TfmHubChannels::ByPress || mode == TfmHubChannels::TypedAbscissa ||
           mode == TfmHubChannels::OneOfOtherByPress;
}

// Only the continuous modes let the averaging check box be used.
bool averagingMode(int mode)
{
    return mode == TfmHubChannels::ByTime || mode == TfmHubChannels::OneOfOther;
}

// Whole numbers from 1 up; a 0, a sign or a leading zero is not taken at all.
class AveragingCountValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        if (input.isEmpty())
            return Intermediate;
        // Examples: "0", "012" and "-3" are rejected, and an empty edit is Intermediate so it can
        // be retyped. The seven-digit limit keeps the value within int.
        if (input.size() > 7 || input.front() == QLatin1Char('0'))
            return Invalid;
        for (const QChar ch : input)
            if (!ch.isDigit())
                return Invalid;
        return Acceptable;
    }
};

QString captionWithUnits(const tMultiSensorInfo &info)
{
    // Example: caption "T" with units "В" gives "T, В"; without units, only the caption.
    return info.Units.isEmpty() ? info.Caption : info.Caption + QStringLiteral(", ") + info.Units;
}
} // namespace

TfmHubChannels::TfmHubChannels(QWidget *parent) : TfmCalibratedSensor(parent)
{
    MinY = 0;
    MaxY = 100;
    // Eleven ticks on 0..100 mark every 10 percent.
    Plot0->LeftAxis()->SetTicks(11);
    Plot0->LeftAxis()->SetCaption(QString());
    Plot0->LeftAxis()->SetMinMax(0, 100);
    Plot0->BottomAxis()->SetMinMax(0, 20);
    tbYAxis->hide();
    if (cbInterpol->count() > 3)
        cbInterpol->removeItem(3);

    pcMain = new QTabWidget(this);
    pcMain->setObjectName(QStringLiteral("pcMain"));
    tsChart = new QWidget;
    tsChart->setObjectName(QStringLiteral("tsChart"));
    tsData = new QWidget;
    tsData->setObjectName(QStringLiteral("tsData"));
    pcMain->addTab(tsChart, QStringLiteral("Зависимость от времени"));
    pcMain->addTab(tsData, QStringLiteral("Показания"));
    // Plot0 moves from the client area into the chart tab, and the tab widget takes its place.
    ClientLayout()->removeWidget(Plot0);
    auto *chartLayout = new QVBoxLayout(tsChart);
    chartLayout->setContentsMargins(0, 0, 0, 0);
    chartLayout->addWidget(Plot0);
    ClientLayout()->addWidget(pcMain, 1);

    vleData = new QTableWidget(0, 2, tsData);
    vleData->setObjectName(QStringLiteral("vleData"));
    vleData->horizontalHeader()->hide();
    vleData->verticalHeader()->hide();
    vleData->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    vleData->verticalHeader()->setDefaultSectionSize(40);
    vleData->setSelectionBehavior(QAbstractItemView::SelectRows);
    vleData->setEditTriggers(QAbstractItemView::NoEditTriggers);
    QFont big(QStringLiteral("Tahoma"));
    big.setPixelSize(32);
    vleData->setFont(big);
    vleData->setStyleSheet(QStringLiteral("QTableWidget { background: palette(button); }"));
    auto *dataLayout = new QVBoxLayout(tsData);
    dataLayout->setContentsMargins(0, 0, 0, 0);
    dataLayout->addWidget(vleData);

    chList = new QListWidget(this);
    chList->setObjectName(QStringLiteral("chList"));
    chList->setFlow(QListView::LeftToRight);
    chList->setWrapping(true);
    chList->setFrameShape(QFrame::NoFrame);
    chList->setFixedHeight(24);
    chList->setStyleSheet(QStringLiteral("QListWidget { background: palette(button); }"));
    // Position 0 puts the channel check list above the tabs.
    ClientLayout()->insertWidget(0, chList);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    lb0 = new QLabel(Panel1);
    lb0->setObjectName(QStringLiteral("lb0"));
    // Panel1 stays hidden. It only parents the channel labels until RebuildChannelControls moves
    // them onto stbData.
    Panel1->hide();

    cbChannel = new QComboBox(cbMDI);
    cbChannel->setObjectName(QStringLiteral("cbChannel"));
    cbChannel->setMinimumWidth(140);
    cbMode = new QComboBox(cbMDI);
    cbMode->setObjectName(QStringLiteral("cbMode"));
    for (const char *item : modeItems)
        cbMode->addItem(QString::fromUtf8(item));
    tlbPoints = new QToolBar(cbMDI);
    tlbPoints->setObjectName(QStringLiteral("tlbPoints"));
    acPointsSetPoint = tlbPoints->addAction(QStringLiteral("+"));
    acPointsSetPoint->setObjectName(QStringLiteral("acPointsSetPoint"));
    acPointsSetPoint->setToolTip(QStringLiteral("Добавить точку на график"));
    acPointsSetPoint->setShortcut(QKeySequence(Qt::Key_Space));
    acPointsSetPoint->setEnabled(false);
    acPointsDropPoint = tlbPoints->addAction(QStringLiteral("−"));
    acPointsDropPoint->setObjectName(QStringLiteral("acPointsDropPoint"));
    acPointsDropPoint->setToolTip(QStringLiteral("Удалить последнюю точку"));
    acPointsDropPoint->setShortcut(QKeySequence(Qt::Key_Backspace));
    acPointsDropPoint->setEnabled(false);
    AddToControlBar(cbChannel);
    AddToControlBar(cbMode);
    AddToControlBar(tlbPoints);

    chAVG->setChecked(false);
    chAVG->setFixedWidth(90);
    chAVG->show();
    // The "Tag" property keeps the averaging count set aside while averaging is disabled.
    // cbModeChange stores it and restores it.
    edAVG->setProperty("Tag", 1);
    // A count below 1 would never complete a block: the edit does not take it.
    edAVG->setValidator(new AveragingCountValidator(edAVG));
    sbMarker->show();

    // All existing MouseUp connections to this window are removed, so only Plot0MouseUp handles a
    // click on the plot.
    disconnect(Plot0, &XYPlot::MouseUp, this, nullptr);
    connect(Plot0, &XYPlot::MouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                Guarded([&] { Plot0MouseUp(button, x, y); });
            });
    connect(Plot0, &XYPlot::DrawEnd, this, [this](QPainter *painter) {
        if (painter)
            DrawLegend(Plot0, *painter);
    });
    connect(cbMode, &QComboBox::currentIndexChanged, this, [this] { Guarded([this] { cbModeChange(); }); });
    connect(chList, &QListWidget::itemChanged, this, [this] { Guarded([this] { ApplyChannelChecks(); }); });
    connect(acPointsSetPoint, &QAction::triggered, this,
            [this] { Guarded([this] { acPointsSetPointExecute(); }); });
    connect(acPointsDropPoint, &QAction::triggered, this,
            [this] { Guarded([this] { acPointsDropPointExecute(); }); });
}

int TfmHubChannels::Mode() const
{
    // An index of -1 (no selection) counts as mode 0.
    return std::max(0, cbMode->currentIndex());
}

int TfmHubChannels::ChannelEnd(int first, int width) const
{
    // Example: first 4 and width 3 with 5 channels gives 5, so a group past the last channel is
    // cut short.
    return std::min(first + width, int(Channels.size()));
}

double TfmHubChannels::ValueToPercent(double value, int channel) const
{
    const tMultiSensorInfo &c = Channels.at(size_t(channel));
    double min = c.Min;
    double max = c.Max;
    // On a log scale, min is forced to 0 and the percent is ln(value) / ln(max) * 100. Example:
    // max 1000 and value 10 give ln 10 / ln 1000 = 33.3 percent.
    if (IsLogarithmic(channel)) {
        // A reading at or below 1e-6 (darkness) has no logarithm; it enters as 1e-6 itself,
        // which puts it at the foot of the axis beside 1 lx instead of far below the plot.
        value = value > Tiny ? std::log(value) : Tiny;
        min = 0;
        max = max > Tiny ? std::log(max) : 0;
    }
    double span = max - min;
    // A near-zero span would divide by zero. Example: min = max = 5 and value 5 give 0 percent.
    if (std::abs(span) < Tiny)
        span = Tiny;
    return (value - min) * 100 / span;
}

double TfmHubChannels::PercentToValue(double percent, int channel) const
{
    const tMultiSensorInfo &c = Channels.at(size_t(channel));
    if (IsLogarithmic(channel)) {
        // Darkness sits at the height of 1e-6 on the scale; it reads back as the 0 it was,
        // not as the 1 lx of that height.
        if (percent == ValueToPercent(0, channel))
            return 0;
        // The inverse of the log mapping: 33.3 percent with max 1000 gives exp(0.333 * ln 1000),
        // about 10.
        return std::exp(percent * (c.Max > Tiny ? std::log(c.Max) : 0) / 100);
    }
    // Example: range 0..50 and 40 percent give 20.
    return c.Min + percent * (c.Max - c.Min) / 100;
}

bool TfmHubChannels::Shown(int channel) const
{
    const XYLine *line = Channels.at(size_t(channel)).Line;
    // ApplyMode deactivates the abscissa channel's line, but it still counts as shown, so its
    // readings stay visible.
    return line && (line->Active() || line == AbscissaLine);
}

QString TfmHubChannels::ReadoutText(int channel, double value) const
{
    const tMultiSensorInfo &c = Channels.at(size_t(channel));
    QString head = captionWithUnits(c);
    // When both caption and units are empty, the channel's name heads the readout.
    if (head.isEmpty())
        head = c.Name;
    return head + QLatin1Char('=') + FormatFloat(c.Format, value, DecimalSeparator()) + QStringLiteral("   ");
}

QString TfmHubChannels::Fx(double value) const
{
    return FormatFloat(FormatX, value, DecimalSeparator());
}

void TfmHubChannels::MakeChannelVisuals(int channel, PlotColor color)
{
    tMultiSensorInfo &c = Channels.at(size_t(channel));
    // Channel 0 reuses the form's Line0 and lb0. Every other channel gets a line with Line0's
    // looks and a label with lb0's font and alignment, parented to Panel1 for now.
    if (channel == 0) {
        c.Line = Line0;
        c.Label = lb0;
    } else {
        c.Line = XYLine::CloneLooks(*Line0);
        c.Line->setObjectName(QStringLiteral("Line%1").arg(channel));
        c.Line->SetCaption(QString());
        c.Label = new QLabel(Panel1);
        c.Label->setObjectName(QStringLiteral("lb%1").arg(channel));
        c.Label->setFont(lb0->font());
        c.Label->setAlignment(lb0->alignment());
    }
    SetChannelColor(channel, color);
}

void TfmHubChannels::SetChannelColor(int channel, PlotColor color)
{
    tMultiSensorInfo &c = Channels.at(size_t(channel));
    c.Line->SetPenColor(color);
    c.Line->SetPointColor(color);
    c.Line->SetPointFillColor(color);
    QPalette palette = c.Label->palette();
    palette.setColor(QPalette::WindowText, ToQColor(color));
    c.Label->setPalette(palette);
}

QString TfmHubChannels::ChannelEntry(int channel) const
{
    return Channels.at(size_t(channel)).Name;
}

void TfmHubChannels::SelectCombo(QComboBox *box, int index)
{
    // With signals blocked, a programmatic selection does not run cbModeChange or other handlers.
    const QSignalBlocker block(box);
    box->setCurrentIndex(index);
}

int TfmHubChannels::ComboPosition(int channel) const
{
    int position = 0;
    // Only channels with a non-empty entry were added to cbChannel, so those are counted. Example:
    // names "A", "", "B" put channel 2 at position 1.
    for (int c = 0; c < channel && size_t(c) < Channels.size(); ++c)
        position += !ChannelEntry(c).isEmpty();
    return position;
}

void TfmHubChannels::RebuildChannelControls()
{
    // Blocking stops the checks set on the new items from running ApplyChannelChecks on a
    // half-built list.
    const QSignalBlocker blockList(chList);
    cbChannel->clear();
    chList->clear();
    vleData->setRowCount(0);
    int x = 4;
    // chList and vleData get one entry per channel and cbChannel one per named channel. chList row
    // i is therefore channel i, which ApplyChannelChecks and ApplyMode rely on.
    for (size_t i = 0; i < Channels.size(); ++i) {
        tMultiSensorInfo &c = Channels[i];
        const QString entry = ChannelEntry(int(i));
        if (!entry.isEmpty())
            cbChannel->addItem(entry);
        auto *item = new QListWidgetItem(c.Name, chList);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
        const int row = vleData->rowCount();
        vleData->insertRow(row);
        vleData->setItem(row, 0, new QTableWidgetItem(GetNameLabel(c)));
        vleData->setItem(row, 1, new QTableWidgetItem(QString()));
        c.Label->hide();
        // Labels move onto the status bar, laid out left to right from x = 4 with 10-pixel gaps
        // and centred vertically. They stay hidden until a readout shows them.
        c.Label->setParent(stbData);
        c.Label->adjustSize();
        c.Label->move(x, std::max(0, (stbData->height() - c.Label->height()) / 2));
        x += c.Label->width() + 10;
    }
    // A current channel without a sub-sensor (the hub's empty channels) shows the last one.
    SelectCombo(cbChannel, std::min(ComboPosition(CurrentChannel), cbChannel->count() - 1));
}

void TfmHubChannels::UpdateCalibrationActions()
{
    // Calibration is offered only for a current channel within range whose entry is Enabled.
    const bool on = CurrentChannel >= 0 && size_t(CurrentChannel) < Channels.size() &&
                    Channels[size_t(CurrentChannel)].Enabled;
    for (QAction *action : alCalibrate->actions())
        action->setEnabled(on);
}

void TfmHubChannels::ApplyChannelChecks()
{
    // This method changes check states and flags itself, so itemChanged is blocked to avoid
    // re-entry.
    const QSignalBlocker block(chList);
    const int count = chList->count();
    int checked = 0;
    for (int i = 0; i < count; ++i)
        checked += chList->item(i)->checkState() == Qt::Checked;
    const auto setEnabled = [](QListWidgetItem *item, bool on) {
        item->setFlags(on ? item->flags() | Qt::ItemIsEnabled : item->flags() & ~Qt::ItemIsEnabled);
    };
    const auto calibrated = [this](int i) {
        return size_t(i) < Channels.size() && Channels[size_t(i)].Enabled;
    };
    // Linear: a single checked item is disabled, so the last visible channel cannot be unchecked.
    // Example: three items with only item 1 checked leave items 0 and 2 enabled and item 1
    // disabled.
    if (cbInterpol->currentIndex() == Linear) {
        for (int i = 0; i < count; ++i)
            setEnabled(chList->item(i), checked != 1 || chList->item(i)->checkState() != Qt::Checked);
    } else if (cbInterpol->currentIndex() == Adc) {
        for (int i = 0; i < count; ++i) {
            QListWidgetItem *item = chList->item(i);
            if (checked == 1) {
                setEnabled(item, item->checkState() != Qt::Checked && calibrated(i));
            } else {
                if (!calibrated(i))
                    item->setCheckState(Qt::Unchecked);
                setEnabled(item, calibrated(i));
            }
        }
    }
    // Curves follow the checks. The table is rebuilt with one row per shown channel, in the order
    // RefreshReadouts walks.
    for (int i = 0; i < count && size_t(i) < Channels.size(); ++i)
        if (XYLine *line = Channels[size_t(i)].Line)
            line->SetActive(chList->item(i)->checkState() == Qt::Checked);
    vleData->setRowCount(0);
    for (size_t i = 0; i < Channels.size(); ++i) {
        if (!Shown(int(i)))
            continue;
        const int row = vleData->rowCount();
        vleData->insertRow(row);
        vleData->setItem(row, 0, new QTableWidgetItem(GetNameLabel(Channels[i])));
        vleData->setItem(row, 1, new QTableWidgetItem(QString()));
    }
    Plot0->ReplotLater();
}

void TfmHubChannels::StartMeasure()
{
    TfmCalibratedSensor::StartMeasure();
    cbChannel->setEnabled(false);
    cbMode->setEnabled(false);
    acPointsSetPoint->setEnabled(pointMode(Mode()));
    acPointsDropPoint->setEnabled(pointMode(Mode()));
    Abscissa = 0;
    PointRequested = false;
    m_previousChannel = -1;
    m_blockSincePass = false;
    // The flags are cleared at each start, so EndOfPassPoint waits only for channels that deliver
    // in this run.
    m_delivering.assign(Channels.size(), false);
    const MeasureModeHost *modes = MeasureModeHost::Get();
    // A continued curve keeps its points, sums and countdowns.
    if (modes && modes->ContinueCurve())
        return;
    Plot0->LeftAxis()->SetMinMax(0, 100);
    // Each countdown starts at the averaging count, so a channel's first point lands after that
    // many samples.
    const int n = AveragingCount();
    for (tMultiSensorInfo &c : Channels) {
        if (c.Line)
            c.Line->Clear();
        c.Sum = 0;
        c.Last = 0;
        c.Countdown = n;
        c.PointTaken = false;
    }
}

void TfmHubChannels::StopMeasure()
{
    cbChannel->setEnabled(true);
    // The mode can be changed only with Linear interpolation.
    cbMode->setEnabled(cbInterpol->currentIndex() == Linear);
    TfmCalibratedSensor::StopMeasure();
    acPointsSetPoint->setEnabled(false);
    acPointsDropPoint->setEnabled(false);
    UpdateCalibrationActions();
    chAVG->setEnabled(averagingMode(Mode()));
    edAVG->setEnabled(chAVG->isEnabled());
}

bool TfmHubChannels::Live(int channel) const
{
    // When no point is pending, or this channel already took the pending one, the next block
    // updates the last point in place instead of starting a new one.
    return !PointRequested || Channels[size_t(channel)].PointTaken;
}

void TfmHubChannels::PlacePoint(int channel, double y, int blockLength)
{
    tMultiSensorInfo &c = Channels[size_t(channel)];
    XYLine *line = c.Line;
    const int n = line->Count();
    const bool live = Live(channel);
    const bool isAbscissa = line == AbscissaLine;
    switch (Mode()) {
    case ByTime:
        // The point sits at the middle of its block. Example: blocks of 10 samples of 0.1 s put
        // point n = 2 at 2.5 * 10 * 0.1 = 2.5 s.
        line->AddXY((n + 0.5) * blockLength * SampleSeconds(), y);
        break;
    case ByPress:
        // The last point follows the newest block until a point is requested. The next block then
        // appends at the Abscissa that acPointsSetPointExecute advanced.
        if (n > 0 && live)
            line->SetXY(n - 1, line->X(n - 1), y);
        else
            line->AddXY(Abscissa, y);
        break;
    case TypedAbscissa:
        // On a request, the last point moves to the typed abscissa and is kept there. A new point
        // at the same abscissa is appended, and live blocks then keep updating it.
        if (n == 0) {
            line->AddXY(Abscissa, y);
        } else if (live) {
            line->SetXY(n - 1, line->X(n - 1), y);
        } else {
            line->SetXY(n - 1, Abscissa, y);
            line->AddXY(Abscissa, y);
        }
        break;
    case OneOfOther:
    case OneOfOtherByPress: {
        double x = y;
        // The abscissa channel uses its own percent value as x. Other channels use the abscissa
        // channel's latest reading in real units, and place nothing until it has a point.
        if (!isAbscissa) {
            if (!AbscissaLine || AbscissaLine->Count() == 0)
                return;
            x = PercentToValue(AbscissaLine->Y(AbscissaLine->Count() - 1), AbscissaLine->Tag());
        }
        // Only OneOfOtherByPress updates in place; OneOfOther appends every block.
        if (Mode() == OneOfOtherByPress && n > 0 && live)
            line->SetXY(n - 1, x, y);
        else
            line->AddXY(x, y);
        break;
    }
    default:
        break;
    }
}

void TfmHubChannels::EndOfPassPoint()
{
    // A requested point is complete once every channel that delivers blocks has taken it;
    // a channel that never delivered (an empty port) does not hold it back.
    if (!PointRequested)
        return;
    for (size_t i = 0; i < Channels.size(); ++i)
        if (i < m_delivering.size() && m_delivering[i] && !Channels[i].PointTaken)
            return;
    // Once the request completes, every channel's flag is cleared for the next request.
    PointRequested = false;
    for (tMultiSensorInfo &c : Channels)
        c.PointTaken = false;
}

void TfmHubChannels::AddData(const std::vector<double> &values, quint8 channel)
{
    if (channel >= Channels.size())
        return;
    tMultiSensorInfo &c = Channels[channel];
    // Channels may have changed size since StartMeasure, so the flags are resized to match.
    if (m_delivering.size() != Channels.size())
        m_delivering.resize(Channels.size(), false);
    for (double v : values) {
        // With averaging on, Sum accumulates the block. With it off, Sum holds only the latest
        // sample.
        c.Sum = chAVG->isChecked() ? c.Sum + v : v;
        c.Last = v;
        // The block completes on the sample seen with a countdown of 1 or less. Example: countdown
        // 3 skips the first two samples and completes on the third.
        const qint32 before = c.Countdown--;
        if (before > 1)
            continue;
        // The block length is read again from the edit at every block; an empty, non-numeric or
        // sub-1 text gives 1.
        const int n = std::max(StrToIntDefault(edAVG->text().trimmed(), 1), 1);
        c.Countdown = n;
        if (!chAVG->isChecked())
            c.Sum *= n;
        if (c.Line)
            PlacePoint(channel, ValueToPercent(c.Sum / n, channel), n);
        c.Sum = 0;
        m_delivering[channel] = true;
        // This channel's part of a pending request is marked, then the request is checked for
        // completion.
        if (PointRequested)
            c.PointTaken = true;
        EndOfPassPoint();
    }
    if (c.Line && c.Line->Count() > 0)
        FitXAxis(c.Line, c.Line->X(c.Line->Count() - 1));
    m_blockSincePass = true;
    // Readouts refresh once per pass: when a lower channel number follows a higher one, or when
    // the last channel arrives. Example with 4 channels: order 0, 1, 2, 0 refreshes at the second
    // 0.
    if (m_previousChannel >= 0 && channel < m_previousChannel)
        RefreshReadouts();
    else if (channel + 1 == int(Channels.size()))
        RefreshReadouts();
    m_previousChannel = channel;
}

void TfmHubChannels::RefreshReadouts()
{
    // Nothing refreshes unless a block arrived since the last refresh.
    if (!m_blockSincePass)
        return;
    m_blockSincePass = false;
    vleData->setUpdatesEnabled(false);
    int row = 0;
    for (size_t i = 0; i < Channels.size(); ++i) {
        tMultiSensorInfo &c = Channels[i];
        const bool shown = Shown(int(i));
        if (c.Label)
            c.Label->setVisible(shown);
        if (!shown)
            continue;
        if (c.Label)
            c.Label->setText(ReadoutText(int(i), c.Last));
        const QString value = FormatFloat(c.Format, c.Last, DecimalSeparator());
        // The row counter counts shown channels only, matching the rows ApplyChannelChecks built.
        if (row < vleData->rowCount()) {
            QTableWidgetItem *cell = vleData->item(row, 1);
            if (!cell) {
                cell = new QTableWidgetItem;
                vleData->setItem(row, 1, cell);
            }
            // Only changed cells are set, so unchanged rows are not repainted.
            if (cell->text() != value)
                cell->setText(value);
        }
        ++row;
    }
    vleData->setUpdatesEnabled(true);
    ArrangeLabels();
}

void TfmHubChannels::ArrangeLabels()
{
    int x = 4;
    for (tMultiSensorInfo &c : Channels) {
        // Labels not yet moved onto stbData by RebuildChannelControls are skipped.
        if (!c.Label || c.Label->parentWidget() != stbData)
            continue;
        // Labels only grow, so their positions stay put as the width of the values changes.
        const int width = c.Label->fontMetrics().horizontalAdvance(c.Label->text()) + 4;
        if (width > c.Label->width())
            c.Label->resize(width, c.Label->height());
        c.Label->move(x, std::max(0, (stbData->height() - c.Label->height()) / 2));
        x += c.Label->width() + 10;
    }
}

void TfmHubChannels::ClearCurves()
{
    for (tMultiSensorInfo &c : Channels) {
        if (c.Line)
            c.Line->Clear();
        c.Sum = 0;
    }
}

void TfmHubChannels::cbModeDropDown()
{
    cbMode->setProperty("Tag", m_modeTag);
}

void TfmHubChannels::cbModeChange()
{
    const int chosen = Mode();
    if (chosen == m_modeTag)
        return;
    // With data present, the user must confirm. "No" restores the previous selection without
    // signals.
    if (Line0->Count() > 0 &&
        ShowMessage(this, QStringLiteral("При смене режима текущие данные будут утеряны. Продолжить?"), 20001,
                    QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
        SelectCombo(cbMode, m_modeTag);
        return;
    }
    // ApplyMode returns false when the abscissa dialog is cancelled, and the combo goes back.
    if (!ApplyMode()) {
        SelectCombo(cbMode, m_modeTag);
        return;
    }
    m_modeTag = chosen;
    const bool wasEnabled = edAVG->isEnabled();
    chAVG->setEnabled(averagingMode(chosen));
    // When averaging becomes available, the saved count returns from "Tag". When it is withdrawn,
    // the count is saved and the edit set to 1, so every sample completes a block.
    if (chAVG->isEnabled() != wasEnabled) {
        if (chAVG->isEnabled()) {
            edAVG->setText(QString::number(edAVG->property("Tag").toInt()));
        } else {
            const int n = StrToIntDefault(edAVG->text().trimmed(), 1);
            edAVG->setProperty("Tag", n);
            edAVG->setText(QStringLiteral("1"));
        }
    }
    edAVG->setEnabled(chAVG->isEnabled());
}

bool TfmHubChannels::ApplyMode()
{
    const int mode = Mode();
    if (mode <= TypedAbscissa) {
        const ModeAxis &axis = modeAxes[mode];
        Plot0->BottomAxis()->SetCaption(QString::fromUtf8(axis.caption));
        SetXRange(0, axis.max);
        // The former abscissa channel's list item is enabled again, undoing the disabling done
        // when it was chosen.
        if (AbscissaLine) {
            const int tag = AbscissaLine->Tag();
            if (tag >= 0 && tag < chList->count()) {
                QListWidgetItem *item = chList->item(tag);
                const QSignalBlocker block(chList);
                item->setFlags(item->flags() | Qt::ItemIsEnabled);
            }
        }
        AbscissaLine = nullptr;
    } else {
        auto dialog = std::make_unique<TfmPreProcessSetup>(this);
        // Only active lines are offered, so `listed` maps a dialog row to its channel index.
        std::vector<int> listed;
        for (size_t i = 0; i < Channels.size(); ++i)
            if (Channels[i].Line && Channels[i].Line->Active()) {
                dialog->cbX->addItem(Channels[i].Name);
                listed.push_back(int(i));
            }
        dialog->cbX->setCurrentIndex(listed.empty() ? -1 : 0);
        if (RunModal(dialog.get()) != QDialog::Accepted)
            return false;
        const int chosen = dialog->cbX->currentIndex();
        if (AbscissaLine && AbscissaLine->Tag() >= 0 && AbscissaLine->Tag() < chList->count()) {
            QListWidgetItem *item = chList->item(AbscissaLine->Tag());
            const QSignalBlocker block(chList);
            item->setFlags(item->flags() | Qt::ItemIsEnabled);
        }
        AbscissaLine = nullptr;
        if (chosen >= 0 && size_t(chosen) < listed.size()) {
            const int c = listed[size_t(chosen)];
            tMultiSensorInfo &info = Channels[size_t(c)];
            AbscissaLine = info.Line;
            // The abscissa line is no longer drawn as a curve. Its tag becomes its channel index,
            // which PlacePoint passes to PercentToValue and which selects its chList row; the X
            // range becomes the channel's range.
            AbscissaLine->SetActive(false);
            AbscissaLine->SetTag(c);
            SetXRange(info.Min, info.Max);
            Plot0->BottomAxis()->SetCaption(captionWithUnits(info));
            if (c < chList->count()) {
                QListWidgetItem *item = chList->item(c);
                const QSignalBlocker block(chList);
                item->setFlags(item->flags() & ~Qt::ItemIsEnabled);
            }
        }
    }
    pcMain->setTabText(pcMain->indexOf(tsChart), cbMode->currentText());
    // A new mode always starts with empty curves.
    ClearCurves();
    for (tMultiSensorInfo &c : Channels)
        if (c.Line)
            c.Line->SetPointsVisible(pointMode(mode));
    return true;
}

void TfmHubChannels::acPointsSetPointExecute()
{
    bool requested = true;
    // ByPress advances the abscissa by 1. TypedAbscissa asks again until a number converts, and a
    // cancel leaves no request. OneOfOtherByPress requests only once the abscissa channel has a
    // point.
    switch (Mode()) {
    case ByPress:
        Abscissa += 1;
        break;
    case TypedAbscissa: {
        requested = false;
        for (;;) {
            QString text;
            if (!InputQuery(this, QStringLiteral("Ввод данных"), QStringLiteral("Введите значение абсциссы:"),
                            text))
                break;
            double value = 0;
            if (TryStrToFloatLocal(text, value)) {
                Abscissa = value;
                requested = true;
                break;
            }
        }
        break;
    }
    case OneOfOtherByPress:
        requested = AbscissaLine && AbscissaLine->Count() > 0;
        break;
    default:
        break;
    }
    PointRequested = requested;
}

void TfmHubChannels::acPointsDropPointExecute()
{
    // Each line keeps at least one point, and the abscissa goes back by 1 in every mode.
    for (tMultiSensorInfo &c : Channels)
        if (c.Line && c.Line->Count() > 1)
            c.Line->Delete(c.Line->Count() - 1);
    Abscissa -= 1;
}

void TfmHubChannels::OnGetMinValue(const QString &command, const QString &reply, bool &handled)
{
    handled = true;
    if (Editor) {
        TfmDatCMeasureMDI::OnGetMinValue(command, reply, handled);
        return;
    }
    tMultiSensorInfo &c = Channels.at(size_t(CurrentChannel));
    // The reply is trimmed and its decimal separator fixed before conversion. The line's caption
    // is rebuilt from the new range.
    c.Min = StrToFloatLocal(FixDecimalSeparator(reply.trimmed()));
    if (c.Line)
        c.Line->SetCaption(GetRangeLabel(c));
}

void TfmHubChannels::OnGetMaxValue(const QString &command, const QString &reply, bool &handled)
{
    handled = true;
    if (Editor) {
        TfmDatCMeasureMDI::OnGetMaxValue(command, reply, handled);
        return;
    }
    tMultiSensorInfo &c = Channels.at(size_t(CurrentChannel));
    const double max = StrToFloatLocal(FixDecimalSeparator(reply.trimmed()));
    if (IsLogarithmic(CurrentChannel) && max <= 1) {
        // The logarithmic scale maps 1..max onto 0..100 %; a maximum at or below 1 has no
        // such scale, so the channel keeps its previous range.
        ShowMessage(this,
                    QStringLiteral("Датчик \"%1\" сообщил верхний предел %2: для логарифмической шкалы он "
                                   "должен быть больше 1. Прежний диапазон сохранён.")
                        .arg(c.Name, reply.trimmed()),
                    20001, QMessageBox::Warning);
        return;
    }
    c.Max = max;
    if (c.Line)
        c.Line->SetCaption(GetRangeLabel(c));
}

void TfmHubChannels::OnGetCaption(const QString &, const QString &reply, bool &handled)
{
    Channels.at(size_t(CurrentChannel)).Caption = reply.trimmed();
    handled = true;
}

void TfmHubChannels::OnGetUnits(const QString &, const QString &reply, bool &handled)
{
    Channels.at(size_t(CurrentChannel)).Units = reply.trimmed();
    // The channel keeps its units, while the left axis takes a caption that depends only on the
    // interpolation choice.
    if (cbInterpol->currentIndex() == Linear)
        Plot0->LeftAxis()->SetCaption(QStringLiteral("Показания"));
    else if (cbInterpol->currentIndex() == Adc)
        Plot0->LeftAxis()->SetCaption(QStringLiteral("Значение"));
    handled = true;
}

void TfmHubChannels::Plot0MouseUp(Qt::MouseButton button, int x, int y)
{
    if (bb0->isHidden())
        return;
    const double x0 = Plot0->BottomAxis()->PixelToValue(x);
    const double y0 = Plot0->LeftAxis()->PixelToValue(y);
    // With sbMarker checked, clicks set horizontal value markers instead of picking a point.
    if (sbMarker->isChecked()) {
        HorizontalReadout(button, y0);
        return;
    }
    if (button != Qt::LeftButton && button != Qt::RightButton)
        return;
    // The first active line is the reference for the nearest point, and the loop ends there even
    // when no index is found.
    for (const tMultiSensorInfo &c : Channels)
        if (c.Line && c.Line->Active()) {
            const int index = c.Line->NearestByX(x0);
            if (index >= 0)
                VerticalReadout(index, button == Qt::LeftButton, true);
            return;
        }
}

void TfmHubChannels::VerticalReadout(int index, bool lineMarker, bool broadcast)
{
    XYLine *reference = nullptr;
    for (const tMultiSensorInfo &c : Channels)
        if (c.Line && c.Line->Active()) {
            reference = c.Line;
            break;
        }
    if (!reference || index < 0 || index >= reference->Count())
        return;
    const double x = reference->X(index);
    const QString xCaption = Plot0->BottomAxis()->Caption();
    QStringList text;
    if (lineMarker) {
        LineMarker0->SetPosition(x);
        LineMarker0->SetTag(index);
        LineMarker0->SetVisible(true);
        for (size_t i = 0; i < Channels.size(); ++i) {
            tMultiSensorInfo &c = Channels[i];
            const bool shown = Shown(int(i));
            if (c.Label)
                c.Label->setVisible(shown);
            // A line with fewer points than the reference has no reading at this index.
            if (!shown || index >= c.Line->Count())
                continue;
            const QString line = ReadoutText(int(i), PercentToValue(c.Line->Y(index), int(i)));
            c.Label->setText(line);
            text << line;
        }
        text << xCaption + QStringLiteral(" = ") + Fx(x);
        // This line gives the distance from the static marker.
        text << QStringLiteral("d") + xCaption + QStringLiteral(" = ") + Fx(x - StaticMarker0->Position());
        lbData->setText(text.join(QLatin1Char('\n')));
        lbData->show();
        if (broadcast)
            BroadcastMarker(LineMarker0);
    } else {
        StaticMarker0->SetPosition(x);
        StaticMarker0->SetTag(index);
        StaticMarker0->SetVisible(true);
        LineMarker0->SetVisible(true);
        // The other button sets the static marker, and the text shows the distance between the two
        // markers.
        lbData->setText(QStringLiteral(" ") + xCaption + QStringLiteral(" = ") +
                        Fx(LineMarker0->Position() - StaticMarker0->Position()));
        lbData->show();
        if (broadcast)
            BroadcastMarker(StaticMarker0);
    }
    ArrangeLabels();
}

void TfmHubChannels::HorizontalReadout(Qt::MouseButton button, double y0)
{
    LineMarker *other = nullptr;
    if (button == Qt::RightButton) {
        hStaticMarker0->SetPosition(y0);
        hStaticMarker0->SetVisible(true);
        other = hLineMarker0;
    } else if (button == Qt::LeftButton) {
        hLineMarker0->SetPosition(y0);
        hLineMarker0->SetVisible(true);
        other = hStaticMarker0;
    } else {
        lbData->show();
        return;
    }
    // Once the other marker is visible, each channel reads the difference of the two markers in
    // real units. Example: range 0..50 with markers at 60 and 20 percent gives 30 − 10 = 20.
    const bool difference = other->Visible();
    const double a = hLineMarker0->Position();
    const double b = hStaticMarker0->Position();
    const auto reading = [&](int channel) {
        return difference ? PercentToValue(a, channel) - PercentToValue(b, channel)
                          : PercentToValue(y0, channel);
    };
    for (size_t i = 0; i < Channels.size(); ++i)
        if (Channels[i].Label)
            Channels[i].Label->setVisible(Shown(int(i)));
    QStringList text;
    for (int i = 0; i < int(Channels.size());) {
        tMultiSensorInfo &c = Channels[size_t(i)];
        // This sub-sensor covers six consecutive channels in two groups of three. Each group line
        // shows the reading of the group's first channel, formatted with this channel's format.
        if (c.Model == QLatin1String("N383")) {
            // The six-axis sub-sensor reads out per group of three: each shown axis on its
            // label, one line per group for the readout.
            static const char *const groupLines[2][2] = {{"a, м/с^2=", "w, рад/с="},
                                                         {" da, м/с^2=", " dw, рад/с="}};
            for (int group = 0; group < 2; ++group) {
                const int first = i + 3 * group;
                bool any = false;
                for (int k = first; k < ChannelEnd(first, 3); ++k) {
                    if (!Shown(k))
                        continue;
                    any = true;
                    Channels[size_t(k)].Label->setText(ReadoutText(k, reading(k)));
                }
                if (any)
                    text << QString::fromUtf8(groupLines[difference ? 1 : 0][group]) +
                                FormatFloat(c.Format, reading(first), DecimalSeparator());
            }
            i += 6;
            continue;
        }
        if (Shown(i)) {
            const QString line = (difference ? QStringLiteral(" d") : QString()) + ReadoutText(i, reading(i));
            c.Label->setText(line);
            text << line;
        }
        ++i;
    }
    lbData->setText(text.join(QLatin1Char('\n')));
    lbData->show();
    ArrangeLabels();
}

void TfmHubChannels::SyncStaticMarker(LineMarker *marker)
{
    for (const tMultiSensorInfo &c : Channels)
        if (c.Line && c.Line->Active()) {
            // With broadcast false, the sync does not send the marker on again.
            VerticalReadout(c.Line->NearestByX(marker->Position()), false, false);
            return;
        }
}

void TfmHubChannels::SyncLineMarker(LineMarker *marker)
{
    for (const tMultiSensorInfo &c : Channels)
        if (c.Line && c.Line->Active()) {
            VerticalReadout(c.Line->NearestByX(marker->Position()), true, false);
            return;
        }
}

void TfmHubChannels::GetDataAsText(QStringList &lines)
{
    QString header = Plot0->BottomAxis()->Caption();
    std::vector<int> shown;
    for (size_t i = 0; i < Channels.size(); ++i)
        if (Channels[i].Line && Channels[i].Line->Active()) {
            shown.push_back(int(i));
            header += QLatin1Char('\t') + captionWithUnits(Channels[i]);
        }
    lines << header;
    std::vector<int> indexes;
    if (!ChosenPoints.empty()) {
        // Chosen points take precedence over the range between the markers.
        indexes = ChosenPointsInOrder(ChosenPoints, Line0->Count());
    } else {
        // The range runs from the static marker's tag (else 0) to the line marker's tag (else the
        // last point), in either order. An empty Line0 gives -1, and no rows are written.
        const int a = StaticMarker0->Visible() ? StaticMarker0->Tag() : 0;
        const int b = LineMarker0->Visible() ? LineMarker0->Tag() : Line0->Count() - 1;
        for (int i = std::min(a, b); i <= std::max(a, b) && i >= 0; ++i)
            indexes.push_back(i);
    }
    for (int index : indexes) {
        if (index < 0 || index >= Line0->Count())
            continue;
        // Every row takes its abscissa from Line0.
        QString line = Fx(Line0->X(index));
        for (int c : shown) {
            line += QLatin1Char('\t');
            // A line that holds fewer points than Line0 leaves its column empty.
            const XYLine *series = Channels[size_t(c)].Line;
            if (index < series->Count())
                line += FormatFloat(Channels[size_t(c)].Format, PercentToValue(series->Y(index), c),
                                    DecimalSeparator());
        }
        lines << line;
    }
}
