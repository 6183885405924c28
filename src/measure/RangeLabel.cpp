/*
 * Draws the label text turned a quarter turn counter-clockwise, so it reads upward in a narrow
 * column. The object name carries the tag, and the size hints swap width and height to match.
 */
#include "measure/RangeLabel.h"

#include <QPainter>

RangeLabel::RangeLabel(int tag, const QString &text, PlotColor color, QWidget *parent)
    : QWidget(parent), Tag(tag), m_text(text), m_color(color)
{
    setObjectName(QStringLiteral("JvLabel") + QString::number(tag));
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

void RangeLabel::SetText(const QString &text)
{
    m_text = text;
    update();
}

QSize RangeLabel::sizeHint() const
{
    // Width and height are swapped for the turned text: one line high becomes the width, and the
    // text length plus 8 becomes the height.
    return {fontMetrics().height() + 4, fontMetrics().horizontalAdvance(m_text) + 8};
}

QSize RangeLabel::minimumSizeHint() const
{
    return {fontMetrics().height() + 4, 20};
}

void RangeLabel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(ToQColor(m_color));
    // After this translate and rotate, x runs upward from the bottom edge, so the text box is
    // height() long and width() deep.
    painter.translate(0, height());
    painter.rotate(-90);
    painter.drawText(QRect(0, 0, height(), width()), Qt::AlignCenter, m_text);
}
