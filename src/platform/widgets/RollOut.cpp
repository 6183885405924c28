/*
 * A header tool button shows and hides a content widget below it. The arrow points down while the
 * panel is expanded and right while it is collapsed.
 */
#include "platform/widgets/RollOut.h"

#include <QToolButton>
#include <QVBoxLayout>

tRollOut::tRollOut(const QString &caption, QWidget *parent)
    : QWidget(parent), m_button(new QToolButton(this)), m_content(new QWidget(this))
{
    m_button->setText(caption);
    m_button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_button->setArrowType(Qt::DownArrow);
    m_button->setAutoRaise(true);
    m_button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_button);
    layout->addWidget(m_content);
    connect(m_button, &QToolButton::clicked, this, [this] {
        // The state changes, with its own signal, before ButtonClicked, so click handlers see the
        // new state.
        SetCollapsed(!m_collapsed);
        Q_EMIT ButtonClicked();
    });
}

void tRollOut::SetCollapsed(bool collapsed)
{
    // Setting the current state again does nothing and emits nothing.
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    m_content->setVisible(!collapsed);
    m_button->setArrowType(collapsed ? Qt::RightArrow : Qt::DownArrow);
    if (collapsed)
        Q_EMIT Collapsed();
    else
        Q_EMIT Expanded();
}
