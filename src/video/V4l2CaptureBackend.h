#pragma once
// The cameras of the system through V4L2: the /dev/video* nodes that capture video,
// opened through libv4l2, which converts whatever the camera sends into 24-bit RGB.
#include "video/CaptureBackend.h"

class V4l2CaptureBackend : public tCaptureBackend
{
public:
    QStringList EnumVideoCaptureDevices() override;
    std::unique_ptr<tCaptureDevice> Open(const QString &name, QString &error) override;

    // A camera's display name: its card name, then directly "(Path:", its bus path and ")".
    static QString DisplayName(const QString &card, const QString &busInfo);

private:
    struct Node {
        QString path;
        QString name;
    };
    // The capture nodes in the order of their numbers.
    static QVector<Node> captureNodes();
};
