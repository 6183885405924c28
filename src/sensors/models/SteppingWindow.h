#pragma once
// A model window whose tool bar drives a motor: a zero button and two direction buttons.
// While a direction button is checked, its step command goes to the sensor at every tick
// of the step timer; checking one direction releases the other.
#include "sensors/models/ModelWindow.h"

class QToolBar;
class WindowTimer;

struct SteppingControls {
    const char *zeroCaption; // ToolButton1
    const char *downCaption; // ToolButton2
    const char *upCaption;   // ToolButton3
    const char *downCommand; // sent at each tick while ToolButton2 is checked
    const char *upCommand;   // sent at each tick while ToolButton3 is checked
    int stepMs;              // the step timer's interval
};

class TfmSteppingWindow : public TfmModelWindow
{
    Q_OBJECT
public:
    TfmSteppingWindow(const ModelWindowRow &row, const SteppingControls &controls, QWidget *parent);

    QToolBar *ToolBar1 = nullptr;
    QToolButton *ToolButton1 = nullptr; // zero
    QToolButton *ToolButton2 = nullptr; // down / back while checked
    QToolButton *ToolButton3 = nullptr; // up / forward while checked
    WindowTimer *tm = nullptr;          // the step timer

    virtual void ToolButton1Click() = 0;
    void ToolButton2Click();
    void ToolButton3Click();
    void tmTimer();

protected:
    // A button at the end of ToolBar1.
    QToolButton *AddToolButton(const char *name, const QString &caption, bool checkable);
    // Releases `other`, then steps while `pressed` is checked and a step may begin.
    void DirectionClick(QToolButton *pressed, QToolButton *other);
    // Whether the drive may start stepping now.
    virtual bool MayStep() { return true; }

private:
    const SteppingControls m_controls;
};
