#pragma once
// The syringe volume sensor S347: the plain model window with a tool bar that sets the
// zero, sends the syringe diameter and steps the plunger down or up while a direction
// button is held. The stream's blocks are taken to span 0.1 s each, so the abscissa grows
// by N * 0.1 / n per point for blocks of n values and N values per point.
#include "sensors/common/BlockAverager.h"
#include "sensors/models/SteppingWindow.h"

// The abscissa of the next point: 0 for the first, else the last one's plus
// averaging * 0.1 / blockSize.
double NextSyringeAbscissa(int pointCount, double lastX, int averaging, int blockSize);

// ToolButton1 "0" zeroes, ToolButton2 "v" / ToolButton3 "^" step down / up every 50 ms.
class TfmS347 : public TfmSteppingWindow
{
    Q_OBJECT
public:
    explicit TfmS347(QWidget *parent = nullptr);

    QToolButton *ToolButton4 = nullptr; // "d": syringe diameter

    void StartMeasure() override;
    void AddData(const std::vector<double> &values, quint8 channel) override;

    void ToolButton1Click() override;
    void ToolButton4Click();

private:
    BlockAverager m_averager;
};
