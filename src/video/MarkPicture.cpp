/*
 * Draws an image scaled to fit, keeping its proportions, from the top-left corner, and lays a
 * child box exactly over it. The event filter takes the box's paint and mouse events and passes
 * them on as PaintMarks calls and signals in box pixels. place keeps m_rect and the box geometry
 * together. resizeEvent emits Rescaled with the old and new rectangles before it moves the box.
 */
#include "video/MarkPicture.h"

#include <QMouseEvent>
#include <QPainter>

MarkPicture::MarkPicture(QWidget *parent) : QWidget(parent), m_box(new QWidget(this))
{
    m_box->setObjectName(QStringLiteral("PaintBox1"));
    m_box->setMouseTracking(true);
    // The box paints only the marks; without a system background, the picture the parent draws
    // stays visible under them.
    m_box->setAttribute(Qt::WA_NoSystemBackground);
    m_box->installEventFilter(this);
    m_box->hide();
}

QRect MarkPicture::FitPictureRect(QSize picture, QSize client)
{
    const qint64 w = picture.width();
    const qint64 h = picture.height();
    // A picture with no width or height gives its own size clamped at zero. That rectangle is
    // empty, so place hides the box.
    if (w <= 0 || h <= 0)
        return QRect(QPoint(0, 0), picture.expandedTo(QSize(0, 0)));
    const int cw = client.width();
    const int ch = client.height();
    int width;
    int height;
    // A wide picture first fills the client width; a tall or square one fills the height, and the
    // other side is scaled to match. Example: 640x480 in 800x500 gives width 800 and height
    // 800*480/640 = 600. That is more than 500, so height becomes 500 and width 500*640/480 = 666.
    if (w > h) {
        width = cw;
        height = int(cw * h / w);
        if (height > ch) {
            height = ch;
            width = int(ch * w / h);
        }
    } else {
        height = ch;
        width = int(ch * w / h);
        if (width > cw) {
            width = cw;
            height = int(cw * h / w);
        }
    }
    return QRect(0, 0, width, height);
}

void MarkPicture::place(const QRect &rect)
{
    m_rect = rect;
    if (!rect.isEmpty()) {
        m_box->setGeometry(rect);
        m_box->show();
    } else {
        m_box->hide();
    }
    update();
}

void MarkPicture::SetPicture(const QImage &picture)
{
    m_picture = picture;
    // The marks stay where they are on the box, so the new rectangle is the one to rescale
    // from at the next resize.
    place(m_picture.isNull() ? QRect() : FitPictureRect(m_picture.size(), size()));
}

void MarkPicture::resizeEvent(QResizeEvent *)
{
    if (m_picture.isNull())
        return;
    const QRect from = m_rect;
    const QRect to = FitPictureRect(m_picture.size(), size());
    // Rescaled is skipped on the first placement and when nothing changed, so marks are rescaled
    // only between two real rectangles.
    if (!from.isEmpty() && !to.isEmpty() && from != to)
        Q_EMIT Rescaled(from, to);
    place(to);
}

void MarkPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (!m_picture.isNull() && !m_rect.isEmpty())
        painter.drawImage(m_rect, m_picture);
}

bool MarkPicture::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_box)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter painter(m_box);
        if (PaintMarks)
            PaintMarks(painter);
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto *e = static_cast<QMouseEvent *>(event);
        m_leftDown = e->button() == Qt::LeftButton;
        Q_EMIT Pressed(e->position().toPoint().x(), e->position().toPoint().y());
        return true;
    }
    case QEvent::MouseMove: {
        auto *e = static_cast<QMouseEvent *>(event);
        Q_EMIT Moved(e->position().toPoint().x(), e->position().toPoint().y());
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *e = static_cast<QMouseEvent *>(event);
        const QPoint p = e->position().toPoint();
        Q_EMIT Released(p.x(), p.y());
        // A click needs the left button pressed and released on the box; a release outside the box
        // gives only Released.
        if (e->button() == Qt::LeftButton && m_leftDown && m_box->rect().contains(p))
            Q_EMIT Clicked(p.x(), p.y());
        m_leftDown = false;
        return true;
    }
    case QEvent::Leave:
        Q_EMIT Left();
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}
