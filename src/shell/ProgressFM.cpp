/*
 * Builds a borderless, always-on-top tool window: a centred label above a 0..100 progress bar
 * inside a raised panel. Each time it is shown, it moves to the centre of its owner. Callers drive
 * lbText and pb directly.
 */
#include "shell/ProgressFM.h"

#include "platform/widgets/FormTranslator.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

TfmProgress::TfmProgress(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fmProgress"));
    setWindowTitle(QStringLiteral("Прогресс"));
    // The fixed size gives showEvent a known width and height to centre with.
    setFixedSize(434, 65);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_panel->setLineWidth(2);
    outer->addWidget(m_panel);

    auto *layout = new QVBoxLayout(m_panel);
    layout->setContentsMargins(4, 2, 4, 4);
    layout->setSpacing(0);
    lbText = new QLabel(m_panel);
    lbText->setObjectName(QStringLiteral("lbText"));
    lbText->setAlignment(Qt::AlignCenter);
    // The label is fixed at 33 px high; stretch 1 gives the bar the rest of the panel.
    lbText->setFixedHeight(33);
    layout->addWidget(lbText);
    pb = new QProgressBar(m_panel);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setTextVisible(false);
    pb->setRange(0, 100);
    pb->setValue(0);
    layout->addWidget(pb, 1);

    TranslateForm(this);
}

void TfmProgress::showEvent(QShowEvent *event)
{
    // Centred on the owner form.
    if (QWidget *owner = parentWidget()) {
        // Computed in global coordinates because the window is top-level. An owner centred at
        // (500,300) puts the 434x65 window's corner at (283,268).
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre - QPoint(width() / 2, height() / 2));
    }
    QWidget::showEvent(event);
}
