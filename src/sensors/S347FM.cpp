/*
 * The syringe window. Points come from a block averager and are spaced in x by
 * NextSyringeAbscissa. Four tool buttons send zero, the syringe diameter and the two plunger
 * directions. A 50 ms timer repeats "DOWN" or "UP" while one of the two mutually exclusive
 * direction buttons is checked.
 */
#include "sensors/S347FM.h"

#include "platform/plot/XYPlot.h"

#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <limits>

double NextSyringeAbscissa(int pointCount, double lastX, int averaging, int blockSize)
{
    // An empty line gives 0. A non-positive block size keeps the last x instead of dividing by
    // zero, so points then share one abscissa.
    if (pointCount == 0 || blockSize <= 0)
        return pointCount == 0 ? 0 : lastX;
    // Example: averaging 5, block size 10 and last x 2.0 give 2.0 + 5·0.1/10 = 2.05.
    return lastX + averaging * 0.1 / blockSize;
}

namespace
{
// Adds a named button to the bar, which becomes its parent.
QToolButton *toolButton(QToolBar *bar, const char *name, const QString &caption, bool checkable)
{
    auto *button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setCheckable(checkable);
    bar->addWidget(button);
    return button;
}
} // namespace

// The row lookup is dereferenced without a check, so "TfmS347" must stay in the model-window
// table.
TfmS347::TfmS347(QWidget *parent) : TfmModelWindow(*FindModelWindowRow(QStringLiteral("TfmS347")), parent)
{
    ToolBar1 = new QToolBar(cbMDI);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolButton1 = toolButton(ToolBar1, "ToolButton1", QStringLiteral("0"), false);
    ToolButton2 = toolButton(ToolBar1, "ToolButton2", QStringLiteral("v"), true);
    ToolButton3 = toolButton(ToolBar1, "ToolButton3", QStringLiteral("^"), true);
    ToolButton4 = toolButton(ToolBar1, "ToolButton4", QStringLiteral("d"), false);
    AddToControlBar(ToolBar1);
    tm = new QTimer(this);
    tm->setObjectName(QStringLiteral("tm"));
    // The step rate while a direction button is checked; the button handlers start and stop the
    // timer.
    tm->setInterval(50);
    connect(ToolButton1, &QToolButton::clicked, this, [this] { Guarded([this] { ToolButton1Click(); }); });
    connect(ToolButton2, &QToolButton::clicked, this, [this] { Guarded([this] { ToolButton2Click(); }); });
    connect(ToolButton3, &QToolButton::clicked, this, [this] { Guarded([this] { ToolButton3Click(); }); });
    connect(ToolButton4, &QToolButton::clicked, this, [this] { Guarded([this] { ToolButton4Click(); }); });
    connect(tm, &QTimer::timeout, this, [this] { Guarded([this] { tmTimer(); }); });
}

BoundedEntry TfmS347::DiameterEntry()
{
    BoundedEntry entry;
    entry.kind = BoundedEntry::Kind::Real;
    entry.min = 0;
    entry.minIncluded = false;
    // Accepts any real above zero, with no upper bound beyond the double range.
    entry.max = std::numeric_limits<double>::max();
    entry.prompt = QStringLiteral("Введите диаметр шприца, мм");
    entry.rangeMessage = QStringLiteral("Диаметр шприца должен быть больше нуля.");
    return entry;
}

void TfmS347::StartMeasure()
{
    TfmModelWindow::StartMeasure();
    // The averager restarts after the base start, on every run, with the averaging count current
    // at that moment.
    m_averager.Start(AveragingCount());
}

void TfmS347::AddData(const std::vector<double> &values, quint8 channel)
{
    if (channel != 0)
        return;
    // Each completed average becomes one point. The step uses this batch's size as the block size,
    // so batches of different sizes give different x steps.
    for (double mean : m_averager.Add(values)) {
        const int count = Line0->Count();
        const double x = NextSyringeAbscissa(count, count ? Line0->X(count - 1) : 0, m_averager.Count(),
                                             int(values.size()));
        Line0->AddXY(x, mean);
        SetStatusText(LeftCaption() + QStringLiteral(" = ") + Formatted(FormatY, mean));
    }
    // Keeps the base fields equal to the averager's partial sum and its missing count after each
    // batch.
    AverageSum = m_averager.Sum();
    AverageCountdown = m_averager.Missing();
    // With no points yet there is nothing to fit.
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

void TfmS347::ToolButton2Click()
{
    // Checking down unchecks up. The timer then follows down's own state, so unchecking down also
    // stops the timer.
    if (ToolButton3->isChecked())
        ToolButton3->setChecked(false);
    if (ToolButton2->isChecked())
        tm->start();
    else
        tm->stop();
}

void TfmS347::ToolButton3Click()
{
    // The mirror of the down button: checking up unchecks down, and the timer follows up's state.
    if (ToolButton2->isChecked())
        ToolButton2->setChecked(false);
    if (ToolButton3->isChecked())
        tm->start();
    else
        tm->stop();
}

void TfmS347::ToolButton4Click()
{
    // "10" is the text first shown in the prompt. The command goes out only when AskBoundedEntry
    // accepts a value, formatted by the entry's CommandText.
    QString text = QStringLiteral("10");
    double diameter = 0;
    const BoundedEntry entry = DiameterEntry();
    if (AskBoundedEntry(this, entry, text, diameter))
        SendCommand(QStringLiteral("DIAMETER=") + entry.CommandText(diameter), 0);
}

void TfmS347::tmTimer()
{
    // Down wins if both buttons are ever checked. With neither checked, a timer tick sends
    // nothing.
    if (ToolButton2->isChecked())
        SendCommand(QStringLiteral("DOWN"), 0);
    else if (ToolButton3->isChecked())
        SendCommand(QStringLiteral("UP"), 0);
}
