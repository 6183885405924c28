/*
 * Builds a tool bar of three buttons (zero, down, up) and a step timer from a SteppingControls
 * set, and routes every click and tick through Guarded. DirectionClick keeps at most one direction
 * checked and runs the timer only while one is. At each tick, tmTimer sends the checked
 * direction's command. Subclasses supply the zero action and can refuse a step through MayStep.
 */
#include "sensors/models/SteppingWindow.h"

#include "measure/WindowClock.h"

#include <QToolBar>
#include <QToolButton>

TfmSteppingWindow::TfmSteppingWindow(const ModelWindowRow &row, const SteppingControls &controls,
                                     QWidget *parent)
    : TfmModelWindow(row, parent), m_controls(controls)
{
    // The tool bar is created before any button because AddToolButton places buttons on ToolBar1;
    // subclass constructors add their own buttons afterwards.
    ToolBar1 = new QToolBar(cbMDI);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolButton1 = AddToolButton("ToolButton1", QString::fromUtf8(controls.zeroCaption), false);
    ToolButton2 = AddToolButton("ToolButton2", QString::fromUtf8(controls.downCaption), true);
    ToolButton3 = AddToolButton("ToolButton3", QString::fromUtf8(controls.upCaption), true);
    AddToControlBar(ToolBar1);
    // The timer's interval comes from the control set, for example 50 ms for the syringe and 100
    // ms for the drive.
    tm = new WindowTimer(controls.stepMs, false, this);
    tm->setObjectName(QStringLiteral("tm"));
    connect(ToolButton1, &QToolButton::clicked, this, [this] { Guarded([this] { ToolButton1Click(); }); });
    connect(ToolButton2, &QToolButton::clicked, this, [this] { Guarded([this] { ToolButton2Click(); }); });
    connect(ToolButton3, &QToolButton::clicked, this, [this] { Guarded([this] { ToolButton3Click(); }); });
    connect(tm, &WindowTimer::timeout, this, [this] { Guarded([this] { tmTimer(); }); });
}

QToolButton *TfmSteppingWindow::AddToolButton(const char *name, const QString &caption, bool checkable)
{
    auto *button = new QToolButton(ToolBar1);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setCheckable(checkable);
    ToolBar1->addWidget(button);
    return button;
}

void TfmSteppingWindow::DirectionClick(QToolButton *pressed, QToolButton *other)
{
    if (other->isChecked())
        other->setChecked(false);
    // MayStep is consulted only when the click checked the button; a refusal unchecks it, so the
    // timer is stopped below.
    if (pressed->isChecked() && !MayStep())
        pressed->setChecked(false);
    if (pressed->isChecked())
        tm->start();
    else
        tm->stop();
}

void TfmSteppingWindow::ToolButton2Click()
{
    DirectionClick(ToolButton2, ToolButton3);
}

void TfmSteppingWindow::ToolButton3Click()
{
    DirectionClick(ToolButton3, ToolButton2);
}

void TfmSteppingWindow::tmTimer()
{
    // If both were checked, down would win; DirectionClick keeps that from happening.
    if (ToolButton2->isChecked())
        SendCommand(QString::fromLatin1(m_controls.downCommand), 0);
    else if (ToolButton3->isChecked())
        SendCommand(QString::fromLatin1(m_controls.upCommand), 0);
}
