#pragma once
// The zero-level dialog: the configurator's key/value list holds the sensor's zero levels
// ("ZERO_X" ...), and three read-only boxes above it show the current readings of the
// axes, written by the owner. Double-clicking a box takes its reading over as the zero
// level of its axis.
#include "measure/CorrectorFM.h"

class QLineEdit;

class TfmSetZero : public TfmCorrector
{
    Q_OBJECT
public:
    explicit TfmSetZero(QWidget *owner);

    QLineEdit *ZERO_X = nullptr;
    QLineEdit *ZERO_Y = nullptr;
    QLineEdit *ZERO_Z = nullptr;

    // The box's text becomes the value of the key named like the box; an empty text
    // removes the key's line. Other senders change nothing.
    void ZERO_XDblClick(QObject *sender);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
