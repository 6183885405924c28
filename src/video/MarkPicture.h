#pragma once
// The picture under the marks: drawn stretched in its own proportions from the top-left
// corner, with the drawing box of the marks lying exactly over it. The mouse on the box
// comes out as signals in box pixels; when the view changes size, the marks are to be
// rescaled from the old picture rectangle to the new one (Rescaled).
#include <QImage>
#include <QWidget>
#include <functional>

class MarkPicture : public QWidget
{
    Q_OBJECT
public:
    explicit MarkPicture(QWidget *parent = nullptr);

    // Shows a picture (an empty one clears the view) and lays the box over it.
    void SetPicture(const QImage &picture);
    const QImage &Picture() const { return m_picture; }
    // The rectangle the picture fills, from (0, 0); empty without a picture.
    QRect PictureRect() const { return m_rect; }
    // The drawing box of the marks.
    QWidget *Box() const { return m_box; }
    // Paints the marks on the box.
    std::function<void(QPainter &)> PaintMarks;

    // The largest rectangle of the picture's proportions inside the client size, from
    // (0, 0); the picture's own (empty) size when it has no width or height.
    static QRect FitPictureRect(QSize picture, QSize client);

Q_SIGNALS:
    void Pressed(int x, int y);
    void Moved(int x, int y);
    void Released(int x, int y);
    void Clicked(int x, int y); // left button pressed and released on the box
    void Left();
    void Rescaled(const QRect &from, const QRect &to);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place(const QRect &rect);

    QImage m_picture;
    QRect m_rect;
    QWidget *m_box;
    bool m_leftDown = false;
};
