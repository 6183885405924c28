/*
 * A borderless progress window that stays on top during sensor set-up, plus a replaceable wait
 * used between set-up steps. The cancel button only sets a flag, which the set-up reads through
 * Cancelled.
 */
#include "sensors/optical/SetupProgress.h"

#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace
{
SetupWaitFunction setupWait;
}

tSetupProgress::tSetupProgress(QWidget *owner, const QString &text, bool cancellable)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fmProgress"));
    auto *layout = new QVBoxLayout(this);
    lbText = new QLabel(text, this);
    lbText->setObjectName(QStringLiteral("lbText"));
    pb = new QProgressBar(this);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setRange(0, 100);
    pb->setValue(0);
    btnCancel = new QPushButton(QStringLiteral("Отмена"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setVisible(cancellable);
    layout->addWidget(lbText);
    layout->addWidget(pb);
    layout->addWidget(btnCancel, 0, Qt::AlignHCenter);
    connect(btnCancel, &QPushButton::clicked, this, [this] { m_cancelled = true; });
    resize(320, cancellable ? 110 : 70);
    if (owner) {
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre - rect().center());
    }
}

void tSetupProgress::Step()
{
    // Each step adds one and stops at the maximum, so a hundred steps fill the bar. repaint draws
    // at once, before control returns to the event loop.
    pb->setValue(std::min(pb->value() + 1, pb->maximum()));
    pb->repaint();
}

void SetSetupWait(SetupWaitFunction wait)
{
    setupWait = std::move(wait);
}

void SetupWait(int ms)
{
    // A wait set through SetSetupWait takes over entirely. Otherwise a local event loop runs until
    // a single-shot timer quits it.
    if (setupWait) {
        setupWait(ms);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}
