#pragma once
// The settings page of a camera: one row per control (a slider with a number, a check box,
// a list or a button), captioned with the camera's name. OK sets every changed value on the
// camera; a button acts at once.
#include "video/CaptureBackend.h"

#include <QDialog>
#include <functional>

class CaptureControlsDialog : public QDialog
{
    Q_OBJECT
public:
    CaptureControlsDialog(tCaptureDevice &device, QWidget *owner);
    // Sets the changed values; false with `error` when the camera refused one.
    bool Apply(QString &error);

private:
    tCaptureDevice &m_device;
    QVector<tCaptureControl> m_controls;
    QVector<std::function<int()>> m_values; // the value shown for each control
};
