/*
 * Builds the six-axis window: each row's line goes to the acceleration or rate side, then
 * captions, start ranges, four hidden horizontal level markers, two range lists and the marker
 * toggle are set up. Handlers for the range and limit replies are registered. Init asks for the
 * rates and both ranges. Each range reply selects its list item and asks for that range's minimum
 * and maximum, whose replies store AccMin/AccMax or GyroMin/GyroMax and rescale the axis at once.
 * Choosing a list item sends the new range. While sbMarker is down, plot clicks place level
 * markers instead of time markers.
 */
#include "sensors/motion/SixAxisWindow.h"

#include "core/Functions.h"
#include "measure/MeasureHost.h"
#include "platform/plot/XYPlot.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QToolButton>

namespace
{
// Indexed by line number 0 to 5 and read by BindWork.
const char *const EnableKeys[6] = {"AccX_Enable",  "AccY_Enable",  "AccZ_Enable",
                                   "GyroX_Enable", "GyroY_Enable", "GyroZ_Enable"};

// Creates a horizontal 2-pixel level marker on the given side, drawn after the series and hidden
// until a click places it.
LineMarker *makeLevelMarker(XYPlot *plot, const char *name, PlotColor color, PlotAxis::Side side)
{
    auto *marker = new LineMarker(plot, LineMarker::Horizontal);
    marker->setObjectName(QString::fromLatin1(name));
    marker->SetAxis(side);
    marker->SetPenColor(color);
    marker->SetPenWidth(2);
    marker->SetDrawnAfterSeries(true);
    marker->SetVisible(false);
    return marker;
}

// Leaves the axis without caption, tick labels or grid.
void blank(PlotAxis *axis)
{
    axis->SetCaption(QString());
    axis->SetNoTicksLabel(true);
    axis->SetGridVisible(false);
}
} // namespace

TfmSixAxisWindow::TfmSixAxisWindow(std::span<const MotionLineRow, 6> rows, bool gyroOnLeft, QWidget *parent)
    : TfmMotionWindow(parent)
{
    // For example, gyroOnLeft = true puts acceleration lines on the right axis and rate lines on
    // the left.
    const PlotAxis::Side accSide = gyroOnLeft ? PlotAxis::Right : PlotAxis::Left;
    const PlotAxis::Side gyroSide = gyroOnLeft ? PlotAxis::Left : PlotAxis::Right;
    for (const MotionLineRow &row : rows)
        AddLine(row, row.Axis == MotionAxis::Acceleration ? accSide : gyroSide);
    PlotAxis *acc = AccAxis();
    PlotAxis *gyro = GyroAxis();
    acc->SetCaption(QStringLiteral("a, м/с^2"));
    // These ranges hold until the sensor's limit replies arrive.
    acc->SetMinMax(-160, 160);
    acc->SetTicks(9);
    gyro->SetCaption(QStringLiteral("w, рад/c"));
    gyro->SetMinMax(-35, 35);
    gyro->SetTicks(11);
    if (gyroOnLeft)
        blank(acc);
    Plot0->RightAxis()->SetVisible(true);
    Plot0->TopAxis()->SetMinMax(0, 10);

    // The hL markers follow accSide and the hR markers gyroSide, so with gyroOnLeft the hL pair
    // sits on the right axis.
    hLLineMarker0 = makeLevelMarker(Plot0, "hLLineMarker0", PlotColors::Fuchsia, accSide);
    hLStaticMarker0 = makeLevelMarker(Plot0, "hLStaticMarker0", PlotColors::Blue, accSide);
    hRLineMarker0 = makeLevelMarker(Plot0, "hRLineMarker0", PlotColors::Fuchsia, gyroSide);
    hRStaticMarker0 = makeLevelMarker(Plot0, "hRStaticMarker0", PlotColors::Blue, gyroSide);

    cbAccRange = new QComboBox(cbMDI);
    cbAccRange->setObjectName(QStringLiteral("cbAccRange"));
    cbAccRange->addItems(RangeItemTexts(AccRangeItems));
    cbGyroRange = new QComboBox(cbMDI);
    cbGyroRange->setObjectName(QStringLiteral("cbGyroRange"));
    cbGyroRange->addItems(RangeItemTexts(GyroRangeItems));
    for (QComboBox *list : {cbAccRange, cbGyroRange}) {
        // With index -1 nothing is selected, and the change handlers send nothing, until a range
        // reply or the work selects an item.
        list->setCurrentIndex(-1);
        list->setToolTip(QStringLiteral("Выбор диапазона измерений"));
        AddToControlBar(list);
    }
    sbMarker = new QToolButton(cbMDI);
    sbMarker->setObjectName(QStringLiteral("sbMarker"));
    sbMarker->setText(QStringLiteral("H"));
    sbMarker->setToolTip(QStringLiteral("Фиксирует на экране вертикальные маркеры"));
    sbMarker->setCheckable(true);
    AddToControlBar(sbMarker);
    tbYAxis->hide();
    edAVG->hide();
    chAVG->hide();

    ExactReplies.Add(QStringLiteral("ACC_MIN_VALUE=?"),
                     [this](const QString &c, const QString &r, bool &h) { OnGetAccMinValue(c, r, h); });
    ExactReplies.Add(QStringLiteral("ACC_MAX_VALUE=?"),
                     [this](const QString &c, const QString &r, bool &h) { OnGetAccMaxValue(c, r, h); });
    ExactReplies.Add(QStringLiteral("GYRO_MIN_VALUE=?"),
                     [this](const QString &c, const QString &r, bool &h) { OnGetGyroMinValue(c, r, h); });
    ExactReplies.Add(QStringLiteral("GYRO_MAX_VALUE=?"),
                     [this](const QString &c, const QString &r, bool &h) { OnGetGyroMaxValue(c, r, h); });
    // These two are registered by prefix, unlike the limit queries, which match exact text.
    PrefixReplies.Add(QStringLiteral("ACC_RANGE"),
                      [this](const QString &c, const QString &r, bool &h) { OnAccRange(c, r, h); });
    PrefixReplies.Add(QStringLiteral("GYRO_RANGE"),
                      [this](const QString &c, const QString &r, bool &h) { OnGyroRange(c, r, h); });

    // QComboBox::activated fires only on a user choice, so setCurrentIndex in SelectRange and
    // BindWork does not send a range; BindWork calls the change handler itself.
    connect(cbAccRange, &QComboBox::activated, this, [this] { Guarded([this] { cbAccRangeChange(); }); });
    connect(cbGyroRange, &QComboBox::activated, this, [this] { Guarded([this] { cbGyroRangeChange(); }); });
}

PlotAxis *TfmSixAxisWindow::AccAxis() const
{
    return Lines[0]->YAxis();
}

PlotAxis *TfmSixAxisWindow::GyroAxis() const
{
    return Lines[3]->YAxis();
}

void TfmSixAxisWindow::Init()
{
    // Only the rates and the two ranges: the sensor has no value limits of its own.
    if (MeasureHost *host = MeasureHost::Get())
        ModelCode = host->SensorModelCode(Tag);
    for (const char *query : {"MIN_FREQ=?", "MAX_FREQ=?", "FREQ=?"})
        SendCommand(QString::fromLatin1(query), 39);
    SendCommand(QStringLiteral("ACC_RANGE=?"), 1);
    SendCommand(QStringLiteral("GYRO_RANGE=?"), 1);
}

void TfmSixAxisWindow::SelectRange(QComboBox *list, const QString &reply)
{
    // A one-character reply that names no item leaves no selection.
    if (reply.size() == 1)
        list->setCurrentIndex(RangeReplyIndex(reply, list->count()));
}

void TfmSixAxisWindow::OnAccRange(const QString &, const QString &reply, bool &handled)
{
    SelectRange(cbAccRange, reply);
    // A new range triggers fresh limit queries, whose replies rescale the acceleration axis
    // through OnGetAccMinValue and OnGetAccMaxValue.
    SendCommand(QStringLiteral("ACC_MIN_VALUE=?"), 39);
    SendCommand(QStringLiteral("ACC_MAX_VALUE=?"), 39);
    handled = true;
}

void TfmSixAxisWindow::OnGyroRange(const QString &, const QString &reply, bool &handled)
{
    SelectRange(cbGyroRange, reply);
    SendCommand(QStringLiteral("GYRO_MIN_VALUE=?"), 39);
    SendCommand(QStringLiteral("GYRO_MAX_VALUE=?"), 39);
    handled = true;
}

void TfmSixAxisWindow::ApplyAccLimits()
{
    AccAxis()->SetMinMax(AccMin, AccMax);
}

void TfmSixAxisWindow::ApplyGyroLimits()
{
    GyroAxis()->SetMinMax(GyroMin, GyroMax);
    // Ticks are reset to 11 each time, which overrides the 9 that TfmN483 sets in its constructor.
    GyroAxis()->SetTicks(11);
}

void TfmSixAxisWindow::OnGetAccMinValue(const QString &, const QString &reply, bool &handled)
{
    // Each limit reply rescales the axis at once. For example, a minimum reply of "-16" gives
    // -16..AccMax, with the old AccMax until its own reply arrives.
    AccMin = StrToFloatLocal(FixDecimalSeparator(reply.trimmed()));
    ApplyAccLimits();
    handled = true;
}

void TfmSixAxisWindow::OnGetAccMaxValue(const QString &, const QString &reply, bool &handled)
{
    AccMax = StrToFloatLocal(FixDecimalSeparator(reply.trimmed()));
    ApplyAccLimits();
    handled = true;
}

void TfmSixAxisWindow::OnGetGyroMinValue(const QString &, const QString &reply, bool &handled)
{
    GyroMin = StrToFloatLocal(FixDecimalSeparator(reply.trimmed()));
    ApplyGyroLimits();
    handled = true;
}

void TfmSixAxisWindow::OnGetGyroMaxValue(const QString &, const QString &reply, bool &handled)
{
    GyroMax = StrToFloatLocal(FixDecimalSeparator(reply.trimmed()));
    ApplyGyroLimits();
    handled = true;
}

void TfmSixAxisWindow::cbAccRangeChange()
{
    // The item index is the range code sent; for example, the third item sends "ACC_RANGE=2".
    if (cbAccRange->currentIndex() >= 0)
        SendCommand(QStringLiteral("ACC_RANGE=") + QString::number(cbAccRange->currentIndex()), 0);
}

void TfmSixAxisWindow::cbGyroRangeChange()
{
    if (cbGyroRange->currentIndex() >= 0)
        SendCommand(QStringLiteral("GYRO_RANGE=") + QString::number(cbGyroRange->currentIndex()), 0);
}

// The work's value range is ignored here; TfmN747 overrides this to use it.
void TfmSixAxisWindow::SetYRange(double, double) {}

void TfmSixAxisWindow::StartMeasure()
{
    TfmDatMeasureMDI::StartMeasure();
    // The range lists and the marker toggle are locked while measuring. The axes return to the
    // last received limits, and the level markers are hidden with their tags reset.
    cbAccRange->setEnabled(false);
    cbGyroRange->setEnabled(false);
    BeginMeasure();
    AccAxis()->SetMinMax(AccMin, AccMax);
    GyroAxis()->SetMinMax(GyroMin, GyroMax);
    sbMarker->setEnabled(false);
    for (LineMarker *marker : {hLLineMarker0, hLStaticMarker0, hRLineMarker0, hRStaticMarker0}) {
        marker->SetVisible(false);
        marker->SetTag(0);
    }
}

void TfmSixAxisWindow::StopMeasure()
{
    // Undoes StartMeasure in reverse order: EndMeasure first, then the base stop.
    EndMeasure();
    TfmDatMeasureMDI::StopMeasure();
    cbAccRange->setEnabled(true);
    cbGyroRange->setEnabled(true);
    sbMarker->setEnabled(true);
}

void TfmSixAxisWindow::BindWork(const tMySensor &sensor, bool applyValueRange, const std::vector<int> &lines)
{
    // The base binding runs first, then the ranges. A missing AccelRange or GyroRange key gives 0,
    // so the first item is selected and sent.
    TfmDatMeasureMDI::InitExperiment(sensor);
    // A code that names no range of the list is not sent.
    const int acc = sensor.Params.IntValue(QStringLiteral("AccelRange"), 0);
    if (acc >= 0 && acc < cbAccRange->count()) {
        cbAccRange->setCurrentIndex(acc);
        cbAccRangeChange();
    }
    const int gyro = sensor.Params.IntValue(QStringLiteral("GyroRange"), 0);
    if (gyro >= 0 && gyro < cbGyroRange->count()) {
        cbGyroRange->setCurrentIndex(gyro);
        cbGyroRangeChange();
    }
    if (applyValueRange)
        SetYRange(sensor.Min, sensor.Max);
    // Lines absent from `lines` keep their state. A missing key counts as 1 (shown), and any value
    // other than 1 hides the line.
    for (int line : lines)
        Lines[size_t(line)]->SetActive(sensor.Params.IntValue(QString::fromLatin1(EnableKeys[line]), 1) == 1);
    sbMarker->setChecked(sensor.Params.IntValue(QStringLiteral("HorizMarker"), 0) == 1);
    Plot0->setFocus();
}

void TfmSixAxisWindow::InitExperiment(const tMySensor &sensor)
{
    BindWork(sensor, true, {0, 1, 2, 3, 4, 5});
}

double TfmSixAxisWindow::PointTime(int n) const
{
    return MotionPointTime(n, Period);
}

void TfmSixAxisWindow::AddData(const std::vector<double> &values, quint8 channel)
{
    // Channels above 5 are dropped; quint8 has no negative values.
    if (channel > 5)
        return;
    XYLine *line = Lines[channel];
    const bool relative = Relative(channel);
    for (double v : values) {
        const int n = line->Count();
        // Each value passes through the channel's References entry, which is told whether this is
        // the line's first point and whether the line is relative, before it is stored at
        // PointTime(n).
        line->AddXY(PointTime(n), References[channel].Take(v, n == 0, relative, false));
        LineMarker0->SetTag(n);
    }
    // The status is rebuilt from the last value of every active, non-empty line, not only this
    // channel's.
    QString status;
    for (size_t i = 0; i < Lines.size(); ++i)
        if (Lines[i]->Active() && Lines[i]->Count() > 0)
            status += QString::fromUtf8(Rows[i]->StatusLabel) +
                      Format(FormatY, Lines[i]->Y(Lines[i]->Count() - 1)) + QLatin1Char('\t');
    SetStatusText(status);
    // Only the time axis is fitted; the value axes keep the sensor's limits.
    if (line->Count() > 0)
        FitXAxis(line, line->X(line->Count() - 1));
}

void TfmSixAxisWindow::Plot0MouseUp(Qt::MouseButton button, int x, int y)
{
    if (sbMarker->isChecked())
        HorizontalClick(button, y);
    else
        TfmMotionWindow::Plot0MouseUp(button, x, y);
}

void TfmSixAxisWindow::HorizontalClick(Qt::MouseButton button, int y)
{
    if (bb0->isHidden() || Lines[0]->Count() == 0)
        return;
    // One pixel row is converted on both axes, giving a pair of readings at the same height.
    const double acc = AccAxis()->PixelToValue(y);
    const double gyro = GyroAxis()->PixelToValue(y);
    const QString accCaption = AccAxis()->Caption();
    const QString gyroCaption = GyroAxis()->Caption();
    auto pair = [&](const QString &prefix, double accValue, double gyroValue) {
        return prefix + accCaption + QStringLiteral(" = ") + Format(FormatY, accValue) +
               QStringLiteral("\r\n") + prefix + gyroCaption + QStringLiteral(" = ") +
               Format(FormatY, gyroValue);
    };
    if (button == Qt::LeftButton) {
        hLLineMarker0->SetPosition(acc);
        hLLineMarker0->SetVisible(true);
        hRLineMarker0->SetPosition(gyro);
        // With the reference marker shown, the label gives differences, line marker minus
        // reference. For example, acc 5 with the reference at 2 shows " d... = 3".
        lbData->setText(hLStaticMarker0->Visible()
                            ? pair(QStringLiteral(" d"), acc - hLStaticMarker0->Position(),
                                   gyro - hRStaticMarker0->Position())
                            : pair(QStringLiteral(" "), acc, gyro));
    } else if (button == Qt::RightButton) {
        hLStaticMarker0->SetPosition(acc);
        hLStaticMarker0->SetVisible(true);
        hRStaticMarker0->SetPosition(gyro);
        // The difference keeps the same sign as a left click: line marker minus the new reference.
        lbData->setText(hLLineMarker0->Visible() ? pair(QStringLiteral(" d"), hLLineMarker0->Position() - acc,
                                                        hRLineMarker0->Position() - gyro)
                                                 : pair(QStringLiteral(" "), acc, gyro));
    }
    // The rate-side markers copy the visibility of the acceleration-side ones, so each pair shows
    // together.
    hRLineMarker0->SetVisible(hLLineMarker0->Visible());
    hRStaticMarker0->SetVisible(hLStaticMarker0->Visible());
    lbData->show();
    SetStatusText(accCaption + QStringLiteral(" = ") + Format(FormatY, acc) + QLatin1Char('\t') +
                  gyroCaption + QStringLiteral(" = ") + Format(FormatY, gyro));
}

void TfmSixAxisWindow::AmplitudeMarkers(int line, LineMarker *&hLine, LineMarker *&hStatic)
{
    hLine = nullptr;
    hStatic = nullptr;
    const MotionAxis axis = Rows[size_t(line)]->Axis;
    for (int before = 0; before < line; ++before)
        if (Lines[size_t(before)]->Active() && Rows[size_t(before)]->Axis == axis)
            return; // only the first shown line of an axis carries the amplitude
    const bool acc = axis == MotionAxis::Acceleration;
    LineMarker *level = acc ? hLLineMarker0 : hRLineMarker0;
    LineMarker *reference = acc ? hLStaticMarker0 : hRStaticMarker0;
    hLine = level->Visible() ? level : nullptr;
    hStatic = reference->Visible() ? reference : nullptr;
}
