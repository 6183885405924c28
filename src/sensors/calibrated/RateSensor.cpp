/*
 * Builds a rate window from a RateWindowModel, with the signal plot Plot0 above and the rate plot
 * Plot1 below in a splitter. AddData takes the channel 0 samples and appends them to Line0, either
 * converted or as block means. It then fits the axes and passes all of Line0 to Detector.Scan.
 * Each rate found goes into Line1, and once AverageInterval has passed, the mean of recent rates
 * also goes into Line2. StartMeasure resets the lines, markers, rate ranges and detector, and
 * turns off zoom and pan until StopMeasure. Mouse clicks place markers on Line2, and the export
 * lists Line2 when the model asks for it.
 */
#include "sensors/calibrated/RateSensor.h"

#include "core/Functions.h"
#include "measure/BlockMeans.h"
#include "measure/CalibrateFM.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

// Model is held by reference, so the model passed in must outlive the window, as the static one in
// Breathing does. The detector keeps its own copy of the rules.
TfmRateSensor::TfmRateSensor(const RateWindowModel &model, QWidget *parent)
    : TfmCalibratedSensor(parent), Model(model), Detector(model.rules)
{
    Plot0->LeftAxis()->SetCaption(QString::fromUtf8(model.signalCaption));
    Plot0->LeftAxis()->SetMinMax(model.signalMin, model.signalMax);
    // A signalMaxX of 0 keeps the base's X range.
    if (model.signalMaxX > 0) {
        MaxX = model.signalMaxX;
        Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
    }
    if (model.averagingHidden) {
        edAVG->setText(QStringLiteral("2"));
        edAVG->hide();
    }

    Plot1 = new XYPlot(this);
    Plot1->setObjectName(QStringLiteral("Plot1"));
    Plot1->SetZoomModifiers(Qt::AltModifier);
    for (PlotAxis *axis : {Plot1->LeftAxis(), Plot1->BottomAxis()}) {
        axis->SetLabelFormat(QStringLiteral("###0.##"));
        axis->SetGridVisible(true);
    }
    Plot1->LeftAxis()->SetCaption(QString::fromUtf8(model.rateCaption));
    Plot1->LeftAxis()->SetMinMax(model.rateMin, model.rateMax);
    if (model.rateTicks > 0)
        Plot1->LeftAxis()->SetTicks(model.rateTicks);
    Plot1->BottomAxis()->SetCaption(QStringLiteral("t, c"));
    Plot1->BottomAxis()->SetTicks(9);
    Plot1->BottomAxis()->SetMinMax(model.startXMin, model.startXMax);

    Line1 = new XYLine(Plot1);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->SetPenColor(PlotColors::Red);
    Line1->SetPenWidth(2);
    Line1->SetPointShape(XYLine::Square);
    Line1->SetPointColor(PlotColors::Red);
    Line1->SetActive(false);
    Line2 = new XYLine(Plot1);
    Line2->setObjectName(QStringLiteral("Line2"));
    Line2->SetPenColor(PlotColors::Blue);
    Line2->SetPenWidth(2);
    Line2->SetPointShape(XYLine::Square);
    Line2->SetPointColor(PlotColors::Blue);
    Line2->SetPointFillColor(PlotColors::Blue);
    Line2->SetPointSize(5);
    Line2->SetPointsVisible(true);
    LineMarker1 = new LineMarker(Plot1);
    LineMarker1->setObjectName(QStringLiteral("LineMarker1"));
    LineMarker1->SetPenColor(PlotColors::Yellow);
    StaticMarker1 = new LineMarker(Plot1);
    StaticMarker1->setObjectName(QStringLiteral("StaticMarker1"));
    StaticMarker1->SetPenColor(PlotColors::Lime);
    for (LineMarker *marker : {LineMarker1, StaticMarker1}) {
        marker->SetPenWidth(2);
        marker->SetVisible(false);
    }

    // The signal above, the rates below, half the height each.
    slV = new QSplitter(Qt::Vertical, this);
    slV->setObjectName(QStringLiteral("slV"));
    // Plot0 is taken out of the client layout before the splitter takes it. The splitter then
    // fills the client area with stretch 1.
    ClientLayout()->removeWidget(Plot0);
    slV->addWidget(Plot0);
    slV->addWidget(Plot1);
    slV->setStretchFactor(0, 1);
    slV->setStretchFactor(1, 1);
    ClientLayout()->addWidget(slV, 1);

    lbData1 = new QLabel(cbMDI);
    lbData1->setObjectName(QStringLiteral("lbData1"));
    lbData1->setVisible(!model.rateReadoutHidden);
    AddToControlBar(lbData1);
    sbAVG = new QToolButton(cbMDI);
    sbAVG->setObjectName(QStringLiteral("sbAVG"));
    sbAVG->setText(QStringLiteral("Интервал, с=10"));
    sbAVG->setAutoRaise(true);
    AddToControlBar(sbAVG);
    lbRate = new QLabel(stbData);
    lbRate->setObjectName(QStringLiteral("lbRate"));
    stbData->addWidget(lbRate, 1);

    connect(Plot1, &XYPlot::MouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                Guarded([&] { Plot1MouseUp(button, x, y); });
            });
    connect(Plot1, &XYPlot::DoubleClicked, this, [this] { Plot1DblClick(); });
    // The range saved before each zoom is what Plot1DblClick pops back on all four axes.
    connect(Plot1, &XYPlot::ZoomAboutToHappen, this, [this](PlotAxis *axis) { PushAxisRange(axis); });
    connect(sbAVG, &QToolButton::clicked, this, [this] { Guarded([this] { sbAVGClick(); }); });
}

BoundedEntry TfmRateSensor::IntervalEntry()
{
    BoundedEntry entry;
    entry.kind = BoundedEntry::Kind::Real;
    entry.min = 1;
    entry.max = 120;
    entry.prompt = QStringLiteral("Введите интервал усреднения, с:");
    entry.rangeMessage =
        QStringLiteral("Введите интервал усреднения должен лежать в пределах от 1 до 120 с.");
    return entry;
}

void TfmRateSensor::StartMeasure()
{
    TfmCalibratedSensor::StartMeasure();
    Line1->Clear();
    Line2->Clear();
    for (LineMarker *marker : {LineMarker1, StaticMarker1}) {
        marker->SetVisible(false);
        marker->SetTag(0);
    }
    sbAVG->setEnabled(false);
    // Every run starts the rate plot at the model's start ranges, whatever it was zoomed to
    // before.
    Plot1->BottomAxis()->SetMinMax(Model.startXMin, Model.startXMax);
    Plot1->LeftAxis()->SetMinMax(Model.startYMin, Model.startYMax);
    Plot1->SetZoomEnabled(false);
    Plot1->SetPanEnabled(false);
    // Crossings from the previous run are dropped, and scanning starts again at firstScanIndex.
    Detector.Start();
}

void TfmRateSensor::StopMeasure()
{
    Plot1->SetZoomEnabled(true);
    Plot1->SetPanEnabled(true);
    // After a run the static marker sits at 0, so the differences shown by a left click measure
    // from 0 until a right click moves it.
    StaticMarker1->SetPosition(0);
    StaticMarker1->SetTag(0);
    sbAVG->setEnabled(true);
    TfmCalibratedSensor::StopMeasure();
}

void TfmRateSensor::OnLimit(double &limit, double fixed, const QString &reply)
{
    // The rate needs the signal's shape, not its units: the axis keeps the model's range
    // unless the window plots the converter's raw counts.
    if (Model.rawLimits && cbInterpol->currentIndex() == Adc) {
        // Only in the raw converter mode with rawLimits set does the sensor's reply become the
        // limit, and a reply that does not parse leaves the limit unchanged. Otherwise the model's
        // fixed value is used: 16 and 24 for D647. Either way the Y range is applied again.
        double value = 0;
        if (TryStrToFloatLocal(FixDecimalSeparator(reply.trimmed()), value))
            limit = value;
    } else {
        limit = fixed;
    }
    SetYRange(MinY, MaxY);
}

void TfmRateSensor::OnGetMinValue(const QString &, const QString &reply, bool &handled)
{
    // Editor may be null, and then only the limit is updated.
    if (Editor)
        Editor->lbeMin->setText(reply.trimmed());
    OnLimit(MinY, Model.fixedMinY, reply);
    handled = true;
}

void TfmRateSensor::OnGetMaxValue(const QString &, const QString &reply, bool &handled)
{
    if (Editor)
        Editor->lbeMax->setText(reply.trimmed());
    OnLimit(MaxY, Model.fixedMaxY, reply);
    handled = true;
}

void TfmRateSensor::AddBlockMeans(const std::vector<double> &values)
{
    // Each mean is placed at the middle of its block. For example, blocks of 2 samples at 0.05 s
    // land at 0.05, 0.15, 0.25 and so on.
    const double s = SampleSeconds();
    TakeBlockMeans(*this, values,
                   [&](double mean, int n) { Line0->AddXY(Line0->Count() * n * s + n * s * 0.5, mean); });
}

void TfmRateSensor::AddData(const std::vector<double> &values, quint8 channel)
{
    // Only channel 0 feeds the signal and the rates.
    if (channel != 0)
        return;
    // Example: a first sample of 20 sets the signal axis to 16..24. This happens only while Line0
    // is still empty.
    if (Model.centreOnFirstSample && Line0->Count() == 0 && !values.empty())
        Plot0->LeftAxis()->SetMinMax(values.front() - 4, values.front() + 4);
    // The converted path is used only when the box has the AdcCalibrated item and that item is
    // selected.
    if (cbInterpol->currentIndex() == AdcCalibrated && cbInterpol->count() > AdcCalibrated)
        AddConverted(values);
    else
        AddBlockMeans(values);
    if (Line0->Count() > 0) {
        const int last = Line0->Count() - 1;
        LineMarker0->SetTag(last);
        FitXAxis(Line0, Line0->X(last));
        FitYAxis(Line0, Line0->Y(last));
        SetStatusText(Marks->YText(Line0->Y(last)));
    }
    // Scan gets the whole of Line0 every time but tests only the points it has not seen, and it
    // returns rates in time order.
    for (const tRateDetector::Rate &rate : Detector.Scan(Line0->XValues(), Line0->YValues()))
        AddRate(rate);
    // The rate plot's X axis is fitted only once Line2 holds at least two means.
    if (Line2->Count() > 1)
        FitXAxis(Line2, Line2->X(Line2->Count() - 1));
}

void TfmRateSensor::AddRate(const tRateDetector::Rate &rate)
{
    Line1->AddXY(rate.opening, rate.perMinute);
    // The status panel shows each period's own rate, not the mean.
    lbRate->setText(Plot1->LeftAxis()->Caption() + QStringLiteral(" = ") + Fy(rate.perMinute));
    // No mean is drawn until a period opens later than AverageInterval. For example, with 10 s, a
    // rate at 8 s goes only to Line1.
    if (rate.opening <= AverageInterval)
        return;
    double sumX = 0, sumY = 0;
    int n = 0;
    // With rates at 30, 33, 36 and 39 s and an interval of 10 s, the rate at 39 averages all four
    // and is drawn at x = 34.5. The newest rate is always included, so n is at least 1.
    for (int i = Line1->Count() - 1; i >= 0 && rate.opening - Line1->X(i) <= AverageInterval; --i) {
        sumX += Line1->X(i);
        sumY += Line1->Y(i);
        ++n;
    }
    if (n > 0)
        Line2->AddXY(sumX / n, sumY / n);
}

void TfmRateSensor::GetDataAsText(QStringList &lines)
{
    // Without exportsRates, the base exports the signal.
    if (!Model.exportsRates) {
        TfmCalibratedSensor::GetDataAsText(lines);
        return;
    }
    lines.append(Plot1->BottomAxis()->Caption() + QLatin1Char('\t') + Plot1->LeftAxis()->Caption());
    for (int i : ExportedPoints(ChosenPoints, Line2->Count(), LineMarker1, StaticMarker1))
        lines.append(Fx(Line2->X(i)) + QLatin1Char('\t') + Fy(Line2->Y(i)));
}

void TfmRateSensor::Plot1MouseUp(Qt::MouseButton button, int x, int)
{
    // Clicks do nothing while bb0 is hidden or while there are no averaged rates to snap to.
    if (bb0->isHidden() || Line2->Count() == 0)
        return;
    // The click snaps to the Line2 point whose X is nearest.
    const int index = Line2->NearestByX(Plot1->BottomAxis()->PixelToValue(x));
    const QString ycap = Plot1->LeftAxis()->Caption(), xcap = Plot1->BottomAxis()->Caption();
    const double px = Line2->X(index), py = Line2->Y(index);
    // A left click moves the moving marker and shows Y, X and the distance from the static marker.
    // A right click places the static marker and shows the distance between the two markers in
    // lbData1.
    if (button == Qt::LeftButton) {
        LineMarker1->SetPosition(px);
        LineMarker1->SetVisible(true);
        LineMarker1->SetTag(index);
        lbData->setText(ycap + QStringLiteral(" = ") + Fy(py) + QStringLiteral("\r\n") + xcap +
                        QStringLiteral(" = ") + Fx(px) + QStringLiteral("\r\nd") + xcap +
                        QStringLiteral(" = ") + Fx(px - StaticMarker1->Position()));
        lbData->show();
        BroadcastMarker(LineMarker1);
        lbRate->setText(ycap + QStringLiteral(" = ") + Fy(py));
    } else if (button == Qt::RightButton) {
        StaticMarker1->SetPosition(px);
        StaticMarker1->SetVisible(true);
        StaticMarker1->SetTag(index);
        LineMarker1->SetVisible(true);
        lbData1->setText(QStringLiteral(" ") + xcap + QStringLiteral(" = ") +
                         Fx(LineMarker1->Position() - StaticMarker1->Position()));
        lbData1->show();
        BroadcastMarker(StaticMarker1);
    }
}

void TfmRateSensor::Plot1DblClick()
{
    for (PlotAxis *axis : {Plot1->LeftAxis(), Plot1->BottomAxis(), Plot1->RightAxis(), Plot1->TopAxis()})
        PopAxisRange(axis);
}

void TfmRateSensor::sbAVGClick()
{
    const QString caption = sbAVG->text();
    const qsizetype equals = caption.indexOf(QLatin1Char('='));
    // The current interval is the text after '=' on the button, and it becomes the dialog's
    // default.
    QString text = equals < 0 ? QString() : caption.mid(equals + 1);
    double value = 0;
    if (!AskBoundedEntry(this, IntervalEntry(), text, value))
        return;
    // Means already drawn stay as they were; the new interval holds for the next rates.
    sbAVG->setText(QStringLiteral("Интервал, с=") +
                   FormatFloat(QStringLiteral("0.#"), value, QLatin1Char('.')));
    // AddRate uses the new interval from the next rate on.
    AverageInterval = value;
}
