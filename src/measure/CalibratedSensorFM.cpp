/*
 * Builds the calibrated-sensor window and feeds it measured data. The constructor sets the period
 * limits and starting axis ranges, creates the plot, its line, the four markers, the readout label
 * and control-bar buttons, hands the point markers to tMarkedPlot, and starts the adaptive blocks.
 * Init picks a left-axis caption from the model table when the sensor gave neither caption nor
 * units. StartMeasure and StopMeasure switch actions, zoom, pan and buttons between a run and
 * idle. AddData sends channel 0 either through program-side conversion in adaptive blocks or
 * through block means, then AfterPoints passes the new points to the two-temperature window and
 * the marker readout.
 */
#include "measure/CalibratedSensorFM.h"

#include "core/AppParams.h"
#include "core/LogFile.h"
#include "measure/BlockMeans.h"
#include "measure/MeasureModes.h"
#include "measure/PresentationFeeds.h"
#include "platform/plot/XYPlot.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace
{

// Left-axis captions of models whose sensor names neither its quantity nor its units.
struct ModelCaption {
    // Up to three model codes per row; slots a row leaves out are null by aggregate
    // initialization, and the lookup in Init skips them.
    const char *models[3];
    const char *caption;
};
const ModelCaption modelCaptions[] = {
    {{"D347", "D847", "D827"}, "t, °C"},
    {{"R647"}, "U, В"},
    {{"V849"}, "B, мТл"},
    {{"R681"}, "I, мА"},
    {{"R687"}, "U, мВ"},
    {{"R887"}, "Активность хлорид-ионов"},
    {{"R867"}, "Активность нитрат-ионов"},
    {{"R047"}, "Y, м"},
    {{"Y987"}, "P-P0, кПа"},
    {{"Y967"}, "Qv, см^3/с"},
};

MeasureModeHost *modes()
{
    return MeasureModeHost::Get();
}

} // namespace

TfmCalibratedSensor::TfmCalibratedSensor(QWidget *parent) : TfmDatCMeasureMDI(parent)
{
    // MinY..MaxY (0..3600) is the initial left-axis range set on the plot below.
    Period = 20000;
    MinPeriod = 20000;
    MaxPeriod = 1000000;
    MinY = 0;
    MaxY = 3600;

    Plot0 = NewMeasurePlot(this, true);
    Plot0->LeftAxis()->SetCaption(QStringLiteral("a, °"));
    Plot0->BottomAxis()->SetCaption(QStringLiteral("t, c"));
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
    Plot0->BottomAxis()->SetMinMax(0, 20);
    ClientLayout()->addWidget(Plot0, 1);

    Line0 = NewMeasureLine(Plot0);
    Line0->SetPointSize(7);
    Line0->SetPointsVisible(false);
    NewPointMarkers(Plot0, LineMarker0, StaticMarker0);
    hLineMarker0 = NewPlotMarker(Plot0, "hLineMarker0", LineMarker::Horizontal, PlotColors::Fuchsia);
    hStaticMarker0 = NewPlotMarker(Plot0, "hStaticMarker0", LineMarker::Horizontal, PlotColors::Blue);

    lbData = NewReadoutLabel(cbMDI);
    sbMarker = new QToolButton(cbMDI);
    sbMarker->setObjectName(QStringLiteral("sbMarker"));
    sbMarker->setToolTip(QStringLiteral("Фиксирует на экране вертикальные маркеры"));
    sbMarker->setText(QStringLiteral("—"));
    sbMarker->setCheckable(true);
    sbMarker->setAutoRaise(true);
    sbMarker->hide();
    sbAutoMinMax = new QToolButton(cbMDI);
    sbAutoMinMax->setObjectName(QStringLiteral("sbAutoMinMax"));
    sbAutoMinMax->setText(QStringLiteral("↔"));
    sbAutoMinMax->setToolTip(QStringLiteral("Вписать график в окно"));
    sbAutoMinMax->setAutoRaise(true);
    AddToControlBar(sbAutoMinMax);
    AddToControlBar(sbMarker);
    AddToControlBar(lbData);

    bb0 = NewTableButton(Plot0);
    bb0->setToolTip(QStringLiteral("Передать точку в таблицу"));
    bb0->hide();
    Marks = new tMarkedPlot(*this, {Plot0, Line0, LineMarker0, StaticMarker0, lbData, bb0});

    // The blocks start with the current deflection, packet count and timeout; StartMeasure starts
    // them again after clamping Timeout.
    Blocks.Start({Deflection, PacketCount, Timeout});

    connect(Plot0, &XYPlot::MouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                Guarded([&] { Plot0MouseUp(button, x, y); });
            });
    connect(bb0, &QPushButton::clicked, this, [this] { Guarded([this] { bb0Click(); }); });
    connect(sbAutoMinMax, &QToolButton::clicked, this, [this] { sbAutoMinMaxClick(); });
}

void TfmCalibratedSensor::Init()
{
    LogToProgramLog("TfmCalibratedSensor::Init Start");
    TfmDatCMeasureMDI::Init();
    // The model table replaces the default "a, °" caption only when the sensor supplied neither
    // caption nor units; for example, ModelCode "D847" matches the first row and gives "t, °C".
    if (ValueCaption.isEmpty() && Units.isEmpty()) {
        for (const ModelCaption &row : modelCaptions)
            for (const char *model : row.models)
                if (model && ModelCode == QLatin1String(model))
                    Plot0->LeftAxis()->SetCaption(QString::fromUtf8(row.caption));
    }
    if (ModelCode == QLatin1String("R047") || ModelCode == QLatin1String("J347"))
        sbMarker->show();
    // S847 narrows the time axis to 0..5 unless the program was started with a command-line switch
    // named S847; MinX and MaxX are kept in step with the axis.
    if (ModelCode == QLatin1String("S847") && !FindCmdLineSwitch(QStringLiteral("S847"))) {
        Plot0->BottomAxis()->SetMinMax(0, 5);
        MinX = 0;
        MaxX = 5;
    }
    LogToProgramLog("TfmCalibratedSensor::Init Stop");
}

void TfmCalibratedSensor::SetActionsEnabled(bool on)
{
    // Every QAction child of the window is switched, which locks menu commands for the length of a
    // run.
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(on);
}

void TfmCalibratedSensor::StartMeasure()
{
    TfmDatCMeasureMDI::StartMeasure();
    SetActionsEnabled(false);
    // All four markers are hidden with Tag 0 at the start of a run; since LineMarker0's Tag is a
    // point index, it then points at the first point of the new line.
    for (LineMarker *marker : {LineMarker0, StaticMarker0, hLineMarker0, hStaticMarker0}) {
        marker->SetVisible(false);
        marker->SetTag(0);
    }
    bb0->hide();
    Marks->StartPage();
    Plot0->SetZoomEnabled(false);
    Plot0->SetPanEnabled(false);
    // Timeout is clamped to MaxTimeout before the blocks restart with it.
    Timeout = std::min(Timeout, MaxTimeout());
    Blocks.Start({Deflection, PacketCount, Timeout});
    sbMarker->setEnabled(false);
    sbAutoMinMax->setEnabled(false);
}

bool TfmCalibratedSensor::TwoTemperatureShown() const
{
    QWidget *window = modes() ? modes()->PresentationWindow() : nullptr;
    // True only when the presentation window is a two-temperature feed and this window's title
    // contains "D347"; StopMeasure then keeps the table button hidden.
    return dynamic_cast<tTwoTemperatureFeed *>(window) && windowTitle().contains(QLatin1String("D347"));
}

void TfmCalibratedSensor::StopMeasure()
{
    SetActionsEnabled(true);
    Plot0->SetZoomEnabled(true);
    Plot0->SetPanEnabled(true);
    StaticMarker0->SetPosition(0);
    StaticMarker0->SetTag(0);
    bb0->setVisible(!TwoTemperatureShown());
    TfmDatCMeasureMDI::StopMeasure();
    sbMarker->setEnabled(true);
    sbAutoMinMax->setEnabled(true);
}

double TfmCalibratedSensor::Interpolate(double v) const
{
    // Without a line through two points there is no conversion; the raw value is shown
    // rather than an invented one.
    if (!CalibrationTable.CanConvert())
        return v;
    return CalibrationTable.Interpolate(v, TableMin, TableMax);
}

void TfmCalibratedSensor::AddData(const std::vector<double> &values, quint8 channel)
{
    // Only channel 0 is plotted; data from other channels is dropped.
    if (channel != 0)
        return;
    const int before = Line0->Count();
    // The converted path needs the combo to hold the AdcCalibrated entry and have it selected; a
    // combo without that entry always averages.
    if (cbInterpol->currentIndex() == AdcCalibrated && cbInterpol->count() > AdcCalibrated)
        AddConverted(values);
    else
        AddMeans(values);
    // The count taken before adding lets AfterPoints handle only the points this call added.
    AfterPoints(before);
}

void TfmCalibratedSensor::AddMeans(const std::vector<double> &values)
{
    const double s = SampleSeconds();
    TakeBlockMeans(*this, values, [&](double mean, int n) {
        // x is the middle of the block in seconds, assuming every earlier block had n samples:
        // with 10 points already plotted, n = 4 and s = 0.02, x = (40 + 2) * 0.02 = 0.84 s.
        Marks->AddMean(mean, (Line0->Count() * n + 0.5 * n) * s);
        // A field-map presentation window gets each block mean as its B value.
        if (auto *fieldMap = dynamic_cast<tFieldMapFeed *>(modes() ? modes()->PresentationWindow() : nullptr))
            fieldMap->SetB(mean);
        SetStatusText(Marks->YText(mean));
    });
}

void TfmCalibratedSensor::AddConverted(const std::vector<double> &values)
{
    const double s = SampleSeconds();
    tAdaptiveBlocks::Points points;
    for (double v : values) {
        points.clear();
        const int c = Line0->Count();
        // Blocks gets the converted sample, the sample time and the x of the last plotted point
        // (none on an empty line); only when it returns true are the points it filled plotted, and
        // clearing them first keeps one sample's output from being plotted twice.
        if (!Blocks.Add(ConvertSample(v), s, c > 0 ? std::optional<double>(Line0->X(c - 1)) : std::nullopt,
                        points))
            continue;
        for (const auto &[x, y] : points)
            Line0->AddXY(x, y);
        SetStatusText(Marks->YText(Line0->Y(Line0->Count() - 1)));
    }
}

void TfmCalibratedSensor::FeedTwoTemperature()
{
    auto *feed = dynamic_cast<tTwoTemperatureFeed *>(modes() ? modes()->PresentationWindow() : nullptr);
    if (!feed || !windowTitle().contains(QLatin1String("D347")))
        return;
    // A nonzero Tag feeds the second temperature line and zero feeds the first.
    XYLine *target = feed->TemperatureLine(Tag != 0 ? 1 : 0);
    if (!target)
        return;
    // Points the target already holds are skipped by index, so repeated calls append only the new
    // ones.
    for (int i = target->Count(); i < Line0->Count(); ++i) {
        target->AddXY(Line0->X(i), Line0->Y(i));
        feed->TemperaturePointAdded(target);
    }
    if (target->Count() > 0) {
        FitXAxis(target, target->X(target->Count() - 1));
        FitYAxis(target, target->Y(target->Count() - 1));
    }
}

void TfmCalibratedSensor::AfterPoints(int before)
{
    if (Line0->Count() == 0)
        return;
    FeedTwoTemperature();
    // A block of several points sends them all, a block without a new point none again.
    Marks->FollowNewPoints(before);
}

bool TfmCalibratedSensor::GetCurrentValue(int channel, double &value)
{
    // False for other channels or before the first point; otherwise the latest plotted value.
    if (channel != 0 || Line0->Count() == 0)
        return false;
    value = Line0->Y(Line0->Count() - 1);
    return true;
}
