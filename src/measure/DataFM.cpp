/*
 * Builds the big readout as a tool window kept on top, filled edge to edge by one centred, bold,
 * 32-pixel label, and places it over its owner the first time it is shown.
 */
#include "measure/DataFM.h"

#include <QFont>
#include <QLabel>
#include <QVBoxLayout>

TfmData::TfmData(QWidget *owner) : QWidget(owner, Qt::Tool | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fmData"));
    QFont formFont(QStringLiteral("Tahoma"));
    formFont.setPixelSize(11);
    setFont(formFont);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);

    lbData = new QLabel(this);
    lbData->setObjectName(QStringLiteral("lbData"));
    lbData->setAlignment(Qt::AlignCenter);
    QFont big(QStringLiteral("Tahoma"));
    big.setPixelSize(32);
    big.setBold(true);
    lbData->setFont(big);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(lbData);
    resize(289, 197);
}

void TfmData::showEvent(QShowEvent *event)
{
    // Centred over the measurement window the first time; where the user puts it later.
    if (!m_placed && parentWidget()) {
        QWidget *owner = parentWidget();
        // The owner's centre is taken in screen coordinates because a tool window is moved in
        // global coordinates. Subtracting half its own size centres the readout on that point.
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre - QPoint(width() / 2, height() / 2));
        m_placed = true;
    }
    QWidget::showEvent(event);
}
