/*
 * Finds the /dev/video* nodes that can capture and stream video, gives each a display name made
 * from its card and bus info, and opens one as a V4l2CaptureDevice. EnumVideoCaptureDevices and
 * Open both probe the nodes afresh through captureNodes, so a name from the list matches in Open
 * while the set of nodes stays the same.
 */
#include "video/V4l2CaptureBackend.h"

#include "video/V4l2CaptureDevice.h"

#include <QDir>
#include <QFile>
#include <algorithm>

#include <fcntl.h>
#include <linux/videodev2.h>
#include <sys/ioctl.h>
#include <unistd.h>

QString V4l2CaptureBackend::DisplayName(const QString &card, const QString &busInfo)
{
    // No space goes before "(Path:": card "Cam" with bus "usb-1" gives "Cam(Path:usb-1)".
    return card + QStringLiteral("(Path:") + busInfo + QLatin1Char(')');
}

QVector<V4l2CaptureBackend::Node> V4l2CaptureBackend::captureNodes()
{
    QStringList entries = QDir(QStringLiteral("/dev")).entryList({QStringLiteral("video*")}, QDir::System);
    // Sorts by the number after the five letters "video", so video10 comes after video2; a suffix
    // that is not a number counts as 0.
    std::sort(entries.begin(), entries.end(),
              [](const QString &a, const QString &b) { return a.mid(5).toInt() < b.mid(5).toInt(); });
    QVector<Node> nodes;
    for (const QString &entry : entries) {
        const QString path = QStringLiteral("/dev/") + entry;
        // Opened only to query capabilities and closed at once; a node that cannot be opened, for
        // example for lack of permission, is left out.
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        v4l2_capability cap{};
        const bool queried = ::ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0;
        ::close(fd);
        if (!queried)
            continue;
        // A camera has several nodes; only those that capture pictures (not metadata) count.
        const uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
        // When V4L2_CAP_DEVICE_CAPS is set, device_caps describes this node alone; streaming is
        // required because the device reads frames from mapped buffers.
        if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & V4L2_CAP_STREAMING))
            continue;
        // The card and bus arrays need not end in a NUL, so qstrnlen keeps the length within the
        // array.
        const auto text = [](const __u8 *bytes, size_t size) {
            return QString::fromUtf8(reinterpret_cast<const char *>(bytes),
                                     qstrnlen(reinterpret_cast<const char *>(bytes), size));
        };
        nodes.append(
            {path, DisplayName(text(cap.card, sizeof cap.card), text(cap.bus_info, sizeof cap.bus_info))});
    }
    return nodes;
}

QStringList V4l2CaptureBackend::EnumVideoCaptureDevices()
{
    QStringList names;
    for (const Node &node : captureNodes())
        names << node.name;
    return names;
}

std::unique_ptr<tCaptureDevice> V4l2CaptureBackend::Open(const QString &name, QString &error)
{
    error.clear();
    for (const Node &node : captureNodes()) {
        // An empty name matches every node.
        if (!name.isEmpty() && node.name != name)
            continue;
        // Without a name the first camera that opens is taken.
        auto device = std::make_unique<V4l2CaptureDevice>(node.path, node.name);
        // The unique_ptr destroys a device that failed to open, and its destructor closes whatever
        // was opened.
        if (device->Open(error))
            return device;
        // A named camera that fails ends the search with its error; without a name the next node
        // is tried, and the error left is the last node's. An unknown name returns null with an
        // empty error.
        if (!name.isEmpty())
            return nullptr;
    }
    return nullptr;
}
