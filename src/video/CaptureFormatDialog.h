#pragma once
// The stream-format page of a camera: the picture size and, for that size, the frame
// rate, captioned with the camera's name. OK chooses them on the camera.
#include "video/CaptureBackend.h"

#include <QDialog>

class QComboBox;

class CaptureFormatDialog : public QDialog
{
    Q_OBJECT
public:
    CaptureFormatDialog(tCaptureDevice &device, QWidget *owner);
    // Sets the chosen size and rate; false with `error` when the camera refused them.
    bool Apply(QString &error);

    QComboBox *Sizes() const { return m_sizes; }
    QComboBox *Rates() const { return m_rates; }

private:
    void fillRates();

    tCaptureDevice &m_device;
    QVector<tCaptureMode> m_modes;
    QComboBox *m_sizes;
    QComboBox *m_rates;
};
