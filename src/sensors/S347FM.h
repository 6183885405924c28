#pragma once
// The syringe volume sensor S347: the plain model window with a tool bar that sets the
// zero, sends the syringe diameter and steps the plunger down or up while a direction
// button is held. The stream's blocks are taken to span 0.1 s each, so the abscissa grows
// by N * 0.1 / n per point for blocks of n values and N values per point.
#include "sensors/BlockAverager.h"
#include "sensors/BoundedEntry.h"
#include "sensors/ModelWindow.h"

class QTimer;
class QToolBar;

// The abscissa of the next point: 0 for the first, else the last one's plus
// averaging * 0.1 / blockSize.
double NextSyringeAbscissa(int pointCount, double lastX, int averaging, int blockSize);

class TfmS347 : public TfmModelWindow
{
    Q_OBJECT
public:
    explicit TfmS347(QWidget *parent = nullptr);

    QToolBar *ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr; // "0": zero
    QToolButton *ToolButton2 = nullptr; // "v": down while checked
    QToolButton *ToolButton3 = nullptr; // "^": up while checked
    QToolButton *ToolButton4 = nullptr; // "d": syringe diameter
    QTimer *tm = nullptr;               // 50 ms step timer

    // A positive number of millimetres, either separator; sent with ".".
    static BoundedEntry DiameterEntry();

    void StartMeasure() override;
    void AddData(const std::vector<double> &values, quint8 channel) override;

    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void ToolButton4Click();
    void tmTimer();

private:
    BlockAverager m_averager;
};
