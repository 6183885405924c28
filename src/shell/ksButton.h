#pragma once
// A button drawn from pictures, one for each state (passive, active under the mouse,
// pushed, disabled), whose shape is given by a mask picture: every pixel of the mask's
// background colour (its bottom-left pixel) is cut away.
#include <QImage>
#include <QPixmap>
#include <QRegion>
#include <QWidget>

// The region a mask leaves: its pixels that differ from the bottom-left one. An empty mask
// gives the rectangle of the smaller of the glyph and the control.
QRegion ButtonMaskRegion(const QImage &mask, const QSize &glyph, const QSize &control);

class TksButton : public QWidget
{
    Q_OBJECT
public:
    enum class State { Active, Passive, Pushed, Disabled };

    explicit TksButton(QWidget *parent = nullptr);

    QPixmap GlyphActive, GlyphPassive, GlyphPushed, GlyphDisabled;
    void SetMask(const QImage &mask);
    State CurrentState() const { return m_state; }
    // The shape in use; empty when the mask leaves nothing.
    QRegion Region() const { return m_region; }

Q_SIGNALS:
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    State m_state = State::Passive;
    QImage m_mask;
    QRegion m_region;
    void setState(State state);
    void applyRegion();
};
