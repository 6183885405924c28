/*
 * Shows the device's newest frame stretched over the widget, repainted by a 40 ms timer, about 25
 * times a second. Without a device or a frame it paints black.
 */
#include "video/CapturePreview.h"

#include "video/CaptureBackend.h"

#include <QPainter>

CapturePreview::CapturePreview(QWidget *owner, tCaptureDevice *device) : QWidget(owner), m_device(device)
{
    // Every paint covers the whole rectangle, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(&m_refresh, &QTimer::timeout, this, qOverload<>(&QWidget::update));
    m_refresh.start(40);
}

void CapturePreview::SetDevice(tCaptureDevice *device)
{
    m_device = device;
    update();
}

void CapturePreview::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    tCapturedFrame frame;
    if (m_device && m_device->NewestFrame(frame))
        painter.drawImage(rect(), frame.Image);
    else
        painter.fillRect(rect(), Qt::black);
}
