#pragma once
// Draws the picture columns of a grid: the cell's background and, at the top of the cell
// centred across it, the icon of an empty photo or of a photo. Other columns are drawn the
// standard way.
#include <QStyledItemDelegate>
#include <functional>

class PictureCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // `isPicture(column)` tells the picture columns apart; `hasPicture(row, column)` whether
    // a cell holds one.
    PictureCellDelegate(std::function<bool(int column)> isPicture,
                        std::function<bool(int row, int column)> hasPicture, QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    // Image 0 (no picture) and image 1 (a picture) of the photo image list, 16×16.
    static QImage Icon(int image);

private:
    std::function<bool(int)> m_isPicture;
    std::function<bool(int, int)> m_hasPicture;
};
