/*
 * Turns a mask picture into the region used both as widget shape and as paint clip. It also runs a
 * four-state machine driven by hover, mouse and enable events, repainting with the matching glyph
 * on each change. The region is recomputed when the mask is set and, for unmasked buttons, on each
 * resize.
 */
#include "shell/ksButton.h"

#include <QMouseEvent>
#include <QPainter>

QRegion ButtonMaskRegion(const QImage &mask, const QSize &glyph, const QSize &control)
{
    if (mask.isNull())
        return QRegion(QRect(QPoint(0, 0), glyph.isValid() ? glyph.boundedTo(control) : control));
    // Converting to RGB888 drops alpha, so pixels that differ only in transparency count as
    // background.
    const QImage rgb = mask.convertToFormat(QImage::Format_RGB888);
    const QRgb background = rgb.pixel(0, rgb.height() - 1);
    QRegion region;
    for (int y = 0; y < rgb.height(); ++y) {
        int start = -1;
        // x runs one past the last column so a run touching the right edge is closed too; a
        // 5-pixel row B B X X X yields the rect (2, y, 3, 1).
        for (int x = 0; x <= rgb.width(); ++x) {
            const bool kept = x < rgb.width() && rgb.pixel(x, y) != background;
            if (kept && start < 0)
                start = x;
            if (!kept && start >= 0) {
                region += QRect(start, y, x - start, 1);
                start = -1;
            }
        }
    }
    return region;
}

TksButton::TksButton(QWidget *parent) : QWidget(parent)
{
    resize(100, 50);
    setAttribute(Qt::WA_Hover);
    applyRegion();
}

void TksButton::SetMask(const QImage &mask)
{
    m_mask = mask;
    applyRegion();
}

void TksButton::applyRegion()
{
    // Without a passive glyph the glyph size is the control's own, so an unmasked button covers
    // its whole rectangle, 100x50 right after construction.
    m_region = ButtonMaskRegion(m_mask, GlyphPassive.isNull() ? size() : GlyphPassive.size(), size());
    // An empty region would mean "no mask" to the window system, which shows everything;
    // a button whose mask leaves nothing shows and takes nothing instead.
    setAttribute(Qt::WA_TransparentForMouseEvents, m_region.isEmpty());
    if (m_region.isEmpty())
        clearMask();
    else
        setMask(m_region);
    update();
}

void TksButton::paintEvent(QPaintEvent *)
{
    if (m_region.isEmpty())
        return;
    const QPixmap &glyph = m_state == State::Active     ? GlyphActive
                           : m_state == State::Pushed   ? GlyphPushed
                           : m_state == State::Disabled ? GlyphDisabled
                                                        : GlyphPassive;
    QPainter painter(this);
    painter.setClipRegion(m_region);
    painter.drawPixmap(0, 0, glyph);
}

void TksButton::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    update();
}

void TksButton::enterEvent(QEnterEvent *)
{
    if (isEnabled())
        setState(State::Active);
}

void TksButton::leaveEvent(QEvent *)
{
    if (isEnabled())
        setState(State::Passive);
}

void TksButton::mousePressEvent(QMouseEvent *event)
{
    // A press counts only from Active, that is after the mouse entered an enabled button.
    if (event->button() == Qt::LeftButton && m_state == State::Active)
        setState(State::Pushed);
}

void TksButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_state == State::Pushed) {
        setState(State::Active);
        // Releasing outside the button ends the press without emitting clicked.
        if (rect().contains(event->position().toPoint()))
            Q_EMIT clicked();
    }
}

void TksButton::mouseDoubleClickEvent(QMouseEvent *)
{
    Q_EMIT doubleClicked();
}

void TksButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Re-enabling always returns to Passive, even with the mouse over the button.
    if (event->type() == QEvent::EnabledChange)
        setState(isEnabled() ? State::Passive : State::Disabled);
}

void TksButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A mask's region ignores both sizes, so only unmasked buttons need recomputing.
    if (m_mask.isNull())
        applyRegion();
}
