/*
 * Feeds the syringe sensor's channel-0 blocks through a block averager and plots each finished
 * mean as one point, whose abscissa grows by the averaging count times 0.1 over the block size.
 * The stepping base class builds the zero and direction buttons from the shared table row and the
 * control set here, and this window adds a diameter button. StartMeasure restarts the averager
 * with the current averaging count, which AddData then reads for every new abscissa.
 */
#include "sensors/models/S347FM.h"

#include "platform/plot/XYPlot.h"
#include "platform/widgets/InputQuery.h"

#include <QToolButton>

double NextSyringeAbscissa(int pointCount, double lastX, int averaging, int blockSize)
{
    // The first point sits at 0. A non-positive block size keeps the last x rather than dividing
    // by it. Example: averaging 5, blocks of 10 values, last x 1.0 gives 1.0 + 5 * 0.1 / 10 =
    // 1.05.
    if (pointCount == 0 || blockSize <= 0)
        return pointCount == 0 ? 0 : lastX;
    return lastX + averaging * 0.1 / blockSize;
}

namespace
{
const SteppingControls syringeControls{"0", "v", "^", "DOWN", "UP", 50};
} // namespace

TfmS347::TfmS347(QWidget *parent)
    : TfmSteppingWindow(*FindModelWindowRow(QStringLiteral("TfmS347")), syringeControls, parent)
{
    ToolButton4 = AddToolButton("ToolButton4", QStringLiteral("d"), false);
    connect(ToolButton4, &QToolButton::clicked, this, [this] { Guarded([this] { ToolButton4Click(); }); });
}

void TfmS347::StartMeasure()
{
    TfmSteppingWindow::StartMeasure();
    m_averager.Start(AveragingCount());
}

void TfmS347::AddData(const std::vector<double> &values, quint8 channel)
{
    if (channel != 0)
        return;
    for (double mean : m_averager.Add(values)) {
        const int count = Line0->Count();
        const double x = NextSyringeAbscissa(count, count ? Line0->X(count - 1) : 0, m_averager.Count(),
                                             int(values.size()));
        Line0->AddXY(x, mean);
        SetStatusText(LeftCaption() + QStringLiteral(" = ") + Formatted(FormatY, mean));
    }
    // After each block, the averager's running sum and the count of values still missing are
    // copied into the window's AverageSum and AverageCountdown.
    AverageSum = m_averager.Sum();
    AverageCountdown = m_averager.Missing();
    // The axes are fitted only once a point exists, since the last index would otherwise be -1.
    if (Line0->Count() == 0)
        return;
    const int last = Line0->Count() - 1;
    FitXAxis(Line0, Line0->X(last));
    FitYAxis(Line0, Line0->Y(last));
}

void TfmS347::ToolButton1Click()
{
    SendCommand(QStringLiteral("ZERO"), 0);
}

void TfmS347::ToolButton4Click()
{
    QString text = QStringLiteral("10");
    // The sensor takes the diameter as the user wrote it; it judges the value itself.
    if (InputQuery(this, QStringLiteral("Ввод данных"), QStringLiteral("Введите диаметр шприца, мм"), text))
        SendCommand(QStringLiteral("DIAMETER=") + text, 0);
}
