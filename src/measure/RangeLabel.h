#pragma once
// The label at the left edge of the Y-versus-X window that names a normalised curve's
// quantity and range: bold text turned by 90 degrees, centred, in the curve's colour. Its
// Tag is that of the curve it belongs to.
#include "platform/plot/PlotColor.h"

#include <QWidget>

class RangeLabel : public QWidget
{
    Q_OBJECT
public:
    RangeLabel(int tag, const QString &text, PlotColor color, QWidget *parent = nullptr);

    int Tag = 0;
    QString Text() const { return m_text; }
    void SetText(const QString &text);
    PlotColor Color() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    PlotColor m_color;
};
