#pragma once
// The live picture of a camera: a child area of its owner that paints the device's newest
// frame stretched over itself, some 25 times a second.
#include <QTimer>
#include <QWidget>

class tCaptureDevice;

class CapturePreview : public QWidget
{
    Q_OBJECT
public:
    CapturePreview(QWidget *owner, tCaptureDevice *device);
    void SetDevice(tCaptureDevice *device);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    tCaptureDevice *m_device;
    QTimer m_refresh;
};
