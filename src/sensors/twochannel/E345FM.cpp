/*
 * Builds a force plot with one line per channel, turns each channel's incoming samples into block
 * means as they arrive, and exports all channels as tab-separated columns. StartMeasure resets the
 * per-channel sums and the sample countdowns that AddData then consumes; each countdown is kept in
 * its line's Tag. A left click on the plot places two dotted markers and a readout label. Each
 * axis zoom pushes that axis's range, and a double click pops ranges back. Zoom, pan and the
 * window's actions are locked between StartMeasure and StopMeasure.
 */
#include "sensors/twochannel/E345FM.h"

#include "platform/NumberFormat.h"
#include "platform/plot/XYPlot.h"

#include <QAction>
#include <QLabel>
#include <QVBoxLayout>

namespace
{

// Colours are reused cyclically: channel c takes entry c % 8, so channels 0 and 8 are both red.
constexpr PlotColor lineColors[8] = {PlotColors::Red,   PlotColors::Lime,    PlotColors::Yellow,
                                     PlotColors::Blue,  PlotColors::Fuchsia, PlotColors::Aqua,
                                     PlotColors::White, PlotColors::Black};

} // namespace

TfmE345::TfmE345(QWidget *parent) : TfmDatCMeasureMDI(parent)
{
    setWindowTitle(QStringLiteral("E345"));
    lbData = new QLabel(cbMDI);
    lbData->setObjectName(QStringLiteral("lbData"));
    lbData->hide();
    AddToControlBar(lbData);

    Plot0 = new XYPlot(this);
    Plot0->setObjectName(QStringLiteral("Plot0"));
    Plot0->SetZoomModifiers(Qt::AltModifier);
    Plot0->LeftAxis()->SetCaption(QStringLiteral("F, Н"));
    Plot0->LeftAxis()->SetTicks(10);
    Plot0->BottomAxis()->SetCaption(QStringLiteral("t, с"));
    Plot0->BottomAxis()->SetTicks(11);
    ClientLayout()->addWidget(Plot0, 1);

    // The markers go first so that the lines are drawn over them.
    pV = new LineMarker(Plot0, LineMarker::Vertical);
    pH = new LineMarker(Plot0, LineMarker::Horizontal);
    // Both markers start hidden, and StartMeasure hides them again; only a left click in
    // Plot0MouseUp shows them.
    for (LineMarker *marker : {pV, pH}) {
        marker->SetPenColor(PlotColors::Green);
        marker->SetPenStyle(Qt::DotLine);
        marker->SetDrawnAfterSeries(false);
        marker->SetVisible(false);
    }
    pV->setObjectName(QStringLiteral("pV"));
    pH->setObjectName(QStringLiteral("pH"));
    for (int c = 0; c < ChannelCount; ++c) {
        auto *line = new XYLine(Plot0);
        line->setObjectName(QStringLiteral("Line%1").arg(c));
        line->SetPenColor(lineColors[c % 8]);
        // Channels 10 and 11 are drawn with a thin pen, all others at width 2.
        line->SetPenWidth(c == 10 || c == 11 ? 1 : 2);
        Lines[size_t(c)] = line;
    }
    // Channel 14 is collected and exported but not drawn.
    Lines[14]->SetActive(false);
    Plot0->LeftAxis()->SetMinMax(0, 10);
    Plot0->BottomAxis()->SetMinMax(0, 20);

    connect(Plot0, &XYPlot::MouseUp, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, int x, int y) {
                Guarded([&] { Plot0MouseUp(button, x, y); });
            });
    connect(Plot0, &XYPlot::DoubleClicked, this, [this] { Plot0DblClick(); });
    // Each zoom records the axis's range before it changes, so a double click can go back one
    // step.
    connect(Plot0, &XYPlot::ZoomAboutToHappen, this, [this](PlotAxis *axis) { Plot0AxisZoom(axis); });
}

void TfmE345::StartMeasure()
{
    // Refused before anything changes: a count below 1 would never complete a block.
    const int count = AveragingCount();
    // Every child action is disabled for the run, and StopMeasure enables every one again whatever
    // its earlier state was.
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(false);
    pV->SetVisible(false);
    pH->SetVisible(false);
    Plot0->SetZoomEnabled(false);
    Plot0->SetPanEnabled(false);
    Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
    m_count = count;
    // Each line's Tag starts at the full count, so a line's first point appears only after count
    // samples of its channel.
    for (int c = 0; c < ChannelCount; ++c) {
        Lines[size_t(c)]->Clear();
        Lines[size_t(c)]->SetTag(count);
        ChannelSum[size_t(c)] = 0;
    }
    // The per-channel state is reset before the base class starts the measurement.
    TfmDatCMeasureMDI::StartMeasure();
}

void TfmE345::StopMeasure()
{
    for (QAction *action : findChildren<QAction *>())
        action->setEnabled(true);
    Plot0->SetZoomEnabled(true);
    Plot0->SetPanEnabled(true);
    TfmDatCMeasureMDI::StopMeasure();
}

void TfmE345::AddData(const std::vector<double> &values, quint8 channel)
{
    // Channel numbers from 16 up are dropped without a trace.
    if (channel >= ChannelCount)
        return;
    XYLine *line = Lines[channel];
    double &sum = ChannelSum[channel];
    // Period scaled by one millionth; it multiplies the block positions below.
    const double period = Period * 0.001 * 0.001;
    const int n = m_count;
    for (double v : values) {
        sum += v;
        // Tag counts down once per sample. Only when it reaches zero is the block complete; the
        // Tag is then reset to n and the mean sum / n is plotted.
        line->SetTag(line->Tag() - 1);
        if (line->Tag() > 0)
            continue;
        line->SetTag(n);
        // Worked example: with n = 4 and period 0.001, the third block (k = 2) gives x = (8 + 2) *
        // 0.001 = 0.01, and y is the mean of those four samples. With n = 1 every sample is a
        // point at (k + 0.5) * period.
        const int k = line->Count();
        // The point stands in the middle of its block.
        line->AddXY((k * n + n / 2.0) * period, sum / n);
        sum = 0;
    }
    // The axes are fitted to the newest point only once the whole batch is in, and only if the
    // line has a point.
    if (line->Count() > 0) {
        const int last = line->Count() - 1;
        FitXAxis(line, line->X(last));
        FitYAxis(line, line->Y(last));
    }
}

void TfmE345::GetDataAsText(QStringList &lines)
{
    // The longest line sets the row count. On a tie the higher channel wins because of >=.
    int longest = -1;
    for (int c = 0; c < ChannelCount; ++c)
        if (Lines[size_t(c)]->Count() > 0 &&
            (longest < 0 || Lines[size_t(c)]->Count() >= Lines[size_t(longest)]->Count()))
            longest = c;
    // Nothing, not even the header, is written when every line is empty.
    if (longest < 0)
        return;
    QString header = QStringLiteral("t, c");
    for (int c = 0; c < ChannelCount; ++c)
        header += QStringLiteral("\tF%1").arg(c);
    lines.append(header);
    const QChar point = DecimalSeparator();
    // Point k's x depends only on k, the count and the period, so the longest line's X serves as
    // the time column for all channels.
    const XYLine *time = Lines[size_t(longest)];
    for (int i = 0; i < time->Count(); ++i) {
        QString row = FormatFloat(FormatX, time->X(i), point);
        // Every line is written, channel 14 included though it is not drawn. A shorter line still
        // adds its tab and leaves the cell empty, so the columns stay aligned.
        for (const XYLine *line : Lines) {
            row += u'\t';
            if (i < line->Count())
                row += FormatFloat(FormatY, line->Y(i), point);
        }
        lines.append(row);
    }
}

void TfmE345::SetXRange(double min, double max)
{
    TfmDatCMeasureMDI::SetXRange(min, max);
    Plot0->BottomAxis()->SetMinMax(MinX, MaxX);
}

void TfmE345::SetYRange(double min, double max)
{
    TfmDatCMeasureMDI::SetYRange(min, max);
    Plot0->LeftAxis()->SetMinMax(MinY, MaxY);
}

void TfmE345::Plot0MouseUp(Qt::MouseButton button, int x, int y)
{
    if (button != Qt::LeftButton)
        return;
    const double xc = Plot0->BottomAxis()->PixelToValue(x);
    const double yc = Plot0->LeftAxis()->PixelToValue(y);
    const QChar point = DecimalSeparator();
    // The readout shows force to one decimal and time to two, on two lines.
    lbData->setText(QStringLiteral("F=") + FormatFloat(QStringLiteral("0.0"), yc, point) +
                    QStringLiteral("\r\nt=") + FormatFloat(QStringLiteral("0.00"), xc, point));
    lbData->show();
    pV->SetPosition(xc);
    pH->SetPosition(yc);
    pV->SetVisible(true);
    pH->SetVisible(true);
}

void TfmE345::Plot0DblClick()
{
    // One stored range is popped for each of the four axes, undoing a zoom step recorded by
    // Plot0AxisZoom.
    for (PlotAxis *axis : {Plot0->LeftAxis(), Plot0->BottomAxis(), Plot0->RightAxis(), Plot0->TopAxis()})
        PopAxisRange(axis);
}

void TfmE345::Plot0AxisZoom(PlotAxis *axis)
{
    PushAxisRange(axis);
}
