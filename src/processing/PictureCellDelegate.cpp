/*
 * Paints the cells of picture columns with one of two 16×16 icons drawn in code, and leaves every
 * other column to the standard delegate. Two callbacks given at construction decide, per column
 * and per cell, whether a column shows pictures and whether a cell holds one; an empty callback
 * counts as false.
 */
#include "processing/PictureCellDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

PictureCellDelegate::PictureCellDelegate(std::function<bool(int)> isPicture,
                                         std::function<bool(int, int)> hasPicture, QObject *parent)
    : QStyledItemDelegate(parent), m_isPicture(std::move(isPicture)), m_hasPicture(std::move(hasPicture))
{
}

QImage PictureCellDelegate::Icon(int image)
{
    // Starts fully transparent so only the drawn shapes cover the cell's background.
    QImage icon(16, 16, QImage::Format_ARGB32);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    p.setPen(QColor(64, 64, 64));
    if (image == 0) {
        // An empty frame.
        p.setBrush(Qt::white);
        p.drawRect(1, 2, 13, 11);
    } else {
        // A framed landscape: sky, sun and a hill.
        p.setBrush(QColor(135, 190, 240));
        p.drawRect(1, 2, 13, 11);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 210, 0));
        p.drawEllipse(QPoint(10, 6), 2, 2);
        QPainterPath hill;
        hill.moveTo(2, 13);
        hill.lineTo(6, 7);
        hill.lineTo(10, 13);
        hill.closeSubpath();
        p.fillPath(hill, QColor(40, 140, 40));
    }
    return icon;
}

void PictureCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    // Without an isPicture callback every column is drawn the standard way.
    if (!m_isPicture || !m_isPicture(index.column())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(option.rect, selected ? option.palette.highlight() : option.palette.base());
    // Without a hasPicture callback every picture cell shows the empty frame.
    const QImage icon = Icon(m_hasPicture && m_hasPicture(index.row(), index.column()) ? 1 : 0);
    // Centred across the cell but aligned to its top: in a 40-pixel-wide cell at left 100 the icon
    // starts at 100 + (40 − 16) / 2 = 112.
    painter->drawImage(
        QPoint(option.rect.left() + (option.rect.width() - icon.width()) / 2, option.rect.top()), icon);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Only the QStyleOption part is copied, which gives the focus frame the cell's rectangle,
        // state and palette.
        focus.QStyleOption::operator=(option);
        focus.backgroundColor = option.palette.base().color();
        QApplication::style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter);
    }
}
