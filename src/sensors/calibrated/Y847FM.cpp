/*
 * Turns the pressure window into the blood-pressure window. Init switches the sensor's filter off,
 * selects program-side table conversion, fixes the axis at -30..180 and asks for a 1 ms period.
 * AddData averages channel 0 in blocks, converts each mean and plots it relative to the run's
 * first value. Once enough points exist, AddData also adds the magnified pulsation to Line1.
 * GetDataAsText writes both lines side by side, and a left click reports the nearest pulsation
 * value.
 */
#include "sensors/calibrated/Y847FM.h"

#include "measure/BlockMeans.h"
#include "measure/CalibrateFM.h"
#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

namespace
{
// The fixed pressure range of the axis, which the sensor's own limits do not change.
constexpr double PressureMin = -30;
constexpr double PressureMax = 180;
constexpr int PulsationPoints = 50;   // points the mean is taken over
constexpr double PulsationStart = 10; // seconds of data before the first pulsation point
} // namespace

TfmY847::TfmY847(QWidget *parent) : TfmY547(parent)
{
    Plot0->LeftAxis()->SetCaption(QStringLiteral("P, мм рт. ст."));
    Plot0->LeftAxis()->SetTicks(8);
    MinY = PressureMin;
    MaxY = PressureMax;
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
    edAVG->setText(QStringLiteral("20"));
    edAVG->hide();
    cbInterpol->hide();
    HideUnusedTools();
}

void TfmY847::HideUnusedTools()
{
    // The window fixes its own period.
    acToolsFreq->setVisible(false);
    acToolsFreq->setEnabled(false);
}

void TfmY847::Init()
{
    TfmY547::Init();
    // The sensor's own filter is switched off before the window selects its conversion and range.
    SendCommand(QStringLiteral("FILTER=0"), 0);
    // Raw counts are converted in the program, through the table, rather than by the sensor.
    cbInterpol->setCurrentIndex(AdcCalibrated);
    cbInterpolChange();
    SetYRange(PressureMin, PressureMax);
    // The period becomes the window's when the sensor acknowledges it.
    SendCommand(QStringLiteral("FREQ=1000"), 0);
}

void TfmY847::StopMeasure()
{
    TfmY547::StopMeasure();
    HideUnusedTools();
}

void TfmY847::OnGetMinValue(const QString &, const QString &reply, bool &handled)
{
    // The sensor's limit is only shown in the editor, when one is open. The axis keeps its fixed
    // minimum.
    if (Editor)
        Editor->lbeMin->setText(reply.trimmed());
    MinY = PressureMin;
    SetYRange(MinY, MaxY);
    // Marks the reply as dealt with by this window.
    handled = true;
}

void TfmY847::OnGetMaxValue(const QString &, const QString &reply, bool &handled)
{
    if (Editor)
        Editor->lbeMax->setText(reply.trimmed());
    MaxY = PressureMax;
    SetYRange(MinY, MaxY);
    handled = true;
}

void TfmY847::AddData(const std::vector<double> &values, quint8 channel)
{
    // Only channel 0 is plotted.
    if (channel != 0)
        return;
    const double p = SampleSeconds();
    TakeBlockMeans(*this, values, [&](double mean, int n) {
        // The mean of the raw counts is converted once per block.
        const double value = cbInterpol->currentIndex() == AdcCalibrated ? Interpolate(mean) : mean;
        // The first converted value of a run becomes the zero of every later point.
        if (Line0->Count() == 0)
            StartValue = value;
        // Each point sits at the centre of its block. With n = 20 and a period of 1 ms, block 0
        // lies at 0.01 s and block 1 at 0.03 s.
        Line0->AddXY(Line0->Count() * n * p + n * p * 0.5, value - StartValue);
        const int count = Line0->Count();
        // The test uses the count after the point was added. With 0.02 s per point, 10 + 0.01 s is
        // first reached at count 500, which also satisfies the 50-point minimum.
        if (count * n * p + n * p * 0.5 >= PulsationStart && count >= PulsationPoints) {
            double sum = 0;
            for (int i = count - PulsationPoints; i < count; ++i)
                sum += Line0->Y(i);
            // The point 25 places back from the newest is compared with the mean of the last 50
            // points, so the deviation is centred in its window. Line1 takes that point's exact x,
            // which GetDataAsText relies on to match rows.
            const int middle = count - PulsationPoints / 2;
            Line1->AddXY(Line0->X(middle), (Line0->Y(middle) - sum / PulsationPoints) * 10);
        }
        SetStatusText(Marks->YText(value - StartValue));
    });
    // After the blocks, the line marker moves to the newest point and the x axis follows it.
    if (Line0->Count() > 0) {
        const int last = Line0->Count() - 1;
        LineMarker0->SetTag(last);
        FitXAxis(Line0, Line0->X(last));
    }
}

void TfmY847::GetDataAsText(QStringList &lines)
{
    lines.append(QStringLiteral("t, с\t") + Plot0->LeftAxis()->Caption() +
                 QStringLiteral("\tdP, мм рт. ст."));
    // Line1's x values are increasing and each equals some Line0 x, so one forward pass pairs
    // them. Rows without a pulsation value end in a tab.
    int next = 0; // the first pulsation point not yet written
    for (int j = 0; j < Line0->Count(); ++j) {
        const double x = Line0->X(j);
        QString line = FormatFloat(FormatX, x, DecimalSeparator()) + QLatin1Char('\t') + Fy(Line0->Y(j)) +
                       QLatin1Char('\t');
        if (next < Line1->Count() && std::fabs(Line1->X(next) - x) < 1e-6)
            line += Fy(Line1->Y(next++));
        lines.append(line);
    }
}

void TfmY847::Plot0MouseUp(Qt::MouseButton button, int x, int y)
{
    TfmY547::Plot0MouseUp(button, x, y);
    // Only a left click on an idle window (bb0 shown) with pulsation points reports a value.
    if (bb0->isHidden() || button != Qt::LeftButton || Line1->Count() == 0)
        return;
    // Takes the pulsation point nearest in x to the clicked pixel.
    const int index = Line1->NearestByX(Plot0->BottomAxis()->PixelToValue(x));
    BroadcastMarker(LineMarker0);
    const QString reading =
        QStringLiteral("d") + Plot0->LeftAxis()->Caption() + QStringLiteral(" = ") + Fy(Line1->Y(index));
    // The new reading is put above the earlier ones in the label.
    lbData->setText(reading + QStringLiteral("\r\n") + lbData->text());
    lbData->show();
    SetStatusText(reading);
}
