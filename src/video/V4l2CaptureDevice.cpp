/*
 * Drives one V4L2 node through libv4l2. Open fixes RGB24 at the node's current size and reads its
 * frame interval. Start maps and queues the driver's buffers, turns streaming on and runs
 * captureLoop on its own thread, which copies each filled buffer into a QImage and puts it into
 * m_slot with its time since the first frame. Stop clears m_running, joins the thread, turns
 * streaming off and unmaps. Because the buffers are sized by the format, SetMode stops the stream
 * first and restarts it if it was running.
 */
#include "video/V4l2CaptureDevice.h"

#include <QFile>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <libv4l2.h>
#include <linux/videodev2.h>
#include <poll.h>
#include <sys/mman.h>

namespace
{
// The count asked for; the driver may grant another, and mapBuffers uses the granted count.
constexpr int kBufferCount = 4;
// The poll timeout bounds how long Stop waits on the join.
constexpr int kPollMs = 200;
// Used when the driver reports no valid time per frame: 1/30 s.
constexpr tFrameInterval kDefaultInterval{1, 30};
} // namespace

V4l2CaptureDevice::V4l2CaptureDevice(const QString &path, const QString &name) : m_path(path), m_name(name) {}

V4l2CaptureDevice::~V4l2CaptureDevice()
{
    // The thread uses m_fd, so it must be stopped before the descriptor is closed.
    Stop();
    if (m_fd >= 0)
        v4l2_close(m_fd);
}

// Retries calls cut short by a signal; any other failure returns -1 with errno left for
// systemError to read straight after.
int V4l2CaptureDevice::xioctl(unsigned long request, void *argument) const
{
    int rc;
    do
        rc = v4l2_ioctl(m_fd, request, argument);
    while (rc < 0 && errno == EINTR);
    return rc;
}

QString V4l2CaptureDevice::systemError(const QString &what) const
{
    // For example "Cam (VIDIOC_S_FMT): " followed by the system's text for errno.
    return QStringLiteral("%1 (%2): %3").arg(m_name, what, QString::fromLocal8Bit(std::strerror(errno)));
}

bool V4l2CaptureDevice::Open(QString &error)
{
    // Opened through libv4l2 so that its format conversion applies; non-blocking, so an empty
    // queue gives EAGAIN instead of waiting.
    m_fd = v4l2_open(QFile::encodeName(m_path).constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
    if (m_fd < 0) {
        error = systemError(m_path);
        return false;
    }
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // The current format is read first so the camera keeps its own size.
    if (xioctl(VIDIOC_G_FMT, &format) < 0) {
        error = systemError(QStringLiteral("VIDIOC_G_FMT"));
        return false;
    }
    // On failure m_fd stays open; the destructor closes it.
    if (!setFormat(QSize(int(format.fmt.pix.width), int(format.fmt.pix.height)), error))
        return false;
    readInterval();
    return true;
}

bool V4l2CaptureDevice::setFormat(QSize size, QString &error)
{
    v4l2_format format{};
    format.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    format.fmt.pix.width = uint32_t(size.width());
    format.fmt.pix.height = uint32_t(size.height());
    format.fmt.pix.pixelformat = V4L2_PIX_FMT_RGB24;
    format.fmt.pix.field = V4L2_FIELD_ANY;
    if (xioctl(VIDIOC_S_FMT, &format) < 0) {
        error = systemError(QStringLiteral("VIDIOC_S_FMT"));
        return false;
    }
    // The driver may answer S_FMT with another format without failing, so the result is checked.
    if (format.fmt.pix.pixelformat != V4L2_PIX_FMT_RGB24) {
        error = QStringLiteral("%1: камера не выдаёт кадры RGB24.").arg(m_name);
        return false;
    }
    m_width = int(format.fmt.pix.width);
    m_height = int(format.fmt.pix.height);
    // A driver may report 0 or a padded line length: a width of 640 needs at least 1920 bytes, and
    // a padded 2048 is kept.
    m_bytesPerLine = std::max(int(format.fmt.pix.bytesperline), m_width * 3);
    return true;
}

void V4l2CaptureDevice::readInterval()
{
    v4l2_streamparm parm{};
    parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    m_interval = kDefaultInterval;
    // The driver's interval counts only when it reports the time-per-frame capability and a valid
    // fraction; otherwise 1/30 stays.
    if (xioctl(VIDIOC_G_PARM, &parm) == 0 && (parm.parm.capture.capability & V4L2_CAP_TIMEPERFRAME)) {
        const tFrameInterval interval{int(parm.parm.capture.timeperframe.numerator),
                                      int(parm.parm.capture.timeperframe.denominator)};
        if (interval.IsValid())
            m_interval = interval;
    }
}

bool V4l2CaptureDevice::mapBuffers(QString &error)
{
    v4l2_requestbuffers request{};
    request.count = kBufferCount;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    // Zero granted buffers counts as a failure even when the ioctl succeeds.
    if (xioctl(VIDIOC_REQBUFS, &request) < 0 || request.count == 0) {
        error = systemError(QStringLiteral("VIDIOC_REQBUFS"));
        return false;
    }
    for (uint32_t i = 0; i < request.count; ++i) {
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        buffer.index = i;
        if (xioctl(VIDIOC_QUERYBUF, &buffer) < 0) {
            error = systemError(QStringLiteral("VIDIOC_QUERYBUF"));
            return false;
        }
        void *start =
            v4l2_mmap(nullptr, buffer.length, PROT_READ | PROT_WRITE, MAP_SHARED, m_fd, buffer.m.offset);
        if (start == MAP_FAILED) {
            error = systemError(QStringLiteral("mmap"));
            return false;
        }
        // Recorded before queuing, so a later failure still leaves every mapping in m_buffers for
        // unmapBuffers to release.
        m_buffers.push_back({start, buffer.length});
        // Each buffer is queued so the driver can fill it once streaming starts.
        if (xioctl(VIDIOC_QBUF, &buffer) < 0) {
            error = systemError(QStringLiteral("VIDIOC_QBUF"));
            return false;
        }
    }
    return true;
}

void V4l2CaptureDevice::unmapBuffers()
{
    for (const Buffer &b : m_buffers)
        v4l2_munmap(b.start, b.length);
    m_buffers.clear();
    v4l2_requestbuffers request{};
    request.count = 0;
    request.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    request.memory = V4L2_MEMORY_MMAP;
    // A count of 0 frees the driver's buffers, which lets the format change afterwards; the result
    // is ignored.
    xioctl(VIDIOC_REQBUFS, &request);
}

bool V4l2CaptureDevice::Start(QString &error)
{
    if (IsStreaming())
        return true;
    // When captureLoop ended by itself, the thread is still joinable with m_running false; Stop
    // joins it and frees the buffers before a new start.
    Stop(); // a stream whose camera went away
    if (m_fd < 0) {
        error = QStringLiteral("%1: устройство не открыто.").arg(m_name);
        return false;
    }
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // mapBuffers fills error itself, so an empty error means STREAMON was the step that failed.
    if (!mapBuffers(error) || xioctl(VIDIOC_STREAMON, &type) < 0) {
        if (error.isEmpty())
            error = systemError(QStringLiteral("VIDIOC_STREAMON"));
        unmapBuffers();
        return false;
    }
    // Reset before the thread exists, so it never runs alongside captureLoop's Put.
    m_slot.Reset();
    // Set before the thread starts, or the loop would end at once.
    m_running = true;
    m_thread = std::thread([this] { captureLoop(); });
    return true;
}

void V4l2CaptureDevice::Stop()
{
    // No thread means never started or already stopped, with nothing to undo.
    if (!m_thread.joinable())
        return;
    m_running = false;
    m_thread.join(); // the loop sees the flag within one poll
    m_slot.Close();
    int type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
    // STREAMOFF takes every buffer off the driver's queues before they are unmapped.
    xioctl(VIDIOC_STREAMOFF, &type);
    unmapBuffers();
}

void V4l2CaptureDevice::captureLoop()
{
    // Times are counted from the first frame delivered, so that frame gets 0.
    bool haveStart = false;
    double start = 0;
    while (m_running) {
        pollfd p{m_fd, POLLIN, 0};
        const int ready = ::poll(&p, 1, kPollMs);
        // A timeout or a signal goes round again, so m_running is checked at least every 200 ms.
        if (ready < 0 && errno != EINTR)
            break;
        if (ready <= 0)
            continue;
        v4l2_buffer buffer{};
        buffer.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        buffer.memory = V4L2_MEMORY_MMAP;
        if (xioctl(VIDIOC_DQBUF, &buffer) < 0) {
            if (errno == EAGAIN)
                continue;
            break; // the camera went away
        }
        // The last row needs only width*3 bytes, not a whole stride: 640x480 with stride 1920
        // needs 1920*479+1920 = 921600 bytes.
        if (buffer.index < m_buffers.size() &&
            buffer.bytesused >= uint32_t(m_bytesPerLine * (m_height - 1) + m_width * 3)) {
            QImage image(m_width, m_height, QImage::Format_RGB888);
            const auto *source = static_cast<const uchar *>(m_buffers[buffer.index].start);
            // Copied row by row because the driver's stride may differ from the QImage's.
            for (int y = 0; y < m_height; ++y)
                std::memcpy(image.scanLine(y), source + qsizetype(y) * m_bytesPerLine, size_t(m_width) * 3);
            // Seconds from the buffer's timestamp: 12 s and 500000 µs give 12.5.
            const double time = buffer.timestamp.tv_sec + buffer.timestamp.tv_usec / 1e6;
            if (!haveStart) {
                start = time;
                haveStart = true;
            }
            m_slot.Put(image, time - start);
        }
        // The buffer is queued again even when its frame was dropped; failing to queue ends the
        // loop.
        if (xioctl(VIDIOC_QBUF, &buffer) < 0)
            break;
    }
    // Cleared here too, so IsStreaming reports false after the loop ends by itself.
    m_running = false;
    m_slot.Close();
}

bool V4l2CaptureDevice::WaitForFrame(qint64 afterIndex, int timeoutMs, tCapturedFrame &frame)
{
    return m_slot.WaitNewer(afterIndex, timeoutMs, frame);
}

QVector<tCaptureMode> V4l2CaptureDevice::Modes()
{
    QVector<tCaptureMode> modes;
    QVector<QSize> sizes;
    v4l2_frmsizeenum size{};
    size.pixel_format = V4L2_PIX_FMT_RGB24;
    // Counts indexes until the driver refuses one; a stepwise or continuous range comes at index 0
    // only, hence the break.
    for (size.index = 0; xioctl(VIDIOC_ENUM_FRAMESIZES, &size) == 0; ++size.index) {
        if (size.type == V4L2_FRMSIZE_TYPE_DISCRETE) {
            sizes << QSize(int(size.discrete.width), int(size.discrete.height));
        } else { // a range: its ends
            sizes << QSize(int(size.stepwise.min_width), int(size.stepwise.min_height))
                  << QSize(int(size.stepwise.max_width), int(size.stepwise.max_height));
            break;
        }
    }
    // A driver that lists no sizes offers only the current one.
    if (sizes.isEmpty())
        sizes << Size();
    for (const QSize &s : sizes) {
        tCaptureMode mode{s, {}};
        v4l2_frmivalenum interval{};
        interval.pixel_format = V4L2_PIX_FMT_RGB24;
        interval.width = uint32_t(s.width());
        interval.height = uint32_t(s.height());
        // Intervals are asked per size, using the same index scheme as the sizes.
        for (interval.index = 0; xioctl(VIDIOC_ENUM_FRAMEINTERVALS, &interval) == 0; ++interval.index) {
            if (interval.type == V4L2_FRMIVAL_TYPE_DISCRETE) {
                mode.Intervals << tFrameInterval{int(interval.discrete.numerator),
                                                 int(interval.discrete.denominator)};
            } else {
                mode.Intervals << tFrameInterval{int(interval.stepwise.min.numerator),
                                                 int(interval.stepwise.min.denominator)}
                               << tFrameInterval{int(interval.stepwise.max.numerator),
                                                 int(interval.stepwise.max.denominator)};
                break;
            }
        }
        // No listed intervals: the current interval stands alone.
        if (mode.Intervals.isEmpty())
            mode.Intervals << m_interval;
        modes << mode;
    }
    return modes;
}

bool V4l2CaptureDevice::SetMode(QSize size, tFrameInterval interval, QString &error)
{
    // Noted before Stop, which would make IsStreaming false.
    const bool streaming = IsStreaming();
    Stop();
    bool ok = setFormat(size, error);
    // An invalid interval changes only the size.
    if (ok && interval.IsValid()) {
        v4l2_streamparm parm{};
        parm.type = V4L2_BUF_TYPE_VIDEO_CAPTURE;
        parm.parm.capture.timeperframe.numerator = uint32_t(interval.Numerator);
        parm.parm.capture.timeperframe.denominator = uint32_t(interval.Denominator);
        if (xioctl(VIDIOC_S_PARM, &parm) < 0) {
            error = systemError(QStringLiteral("VIDIOC_S_PARM"));
            ok = false;
        }
    }
    // Reads back what the driver applied, after a failure as well.
    readInterval();
    QString startError;
    // A failed restart replaces error only when nothing failed earlier, so the first error is
    // kept.
    if (streaming && !Start(startError) && ok) {
        error = startError;
        ok = false;
    }
    return ok;
}

QVector<tCaptureControl> V4l2CaptureDevice::Controls()
{
    QVector<tCaptureControl> controls;
    v4l2_queryctrl query{};
    // NEXT_CTRL with id 0 yields the first control; each reply's id, with the flag set again, asks
    // for the one after it.
    query.id = V4L2_CTRL_FLAG_NEXT_CTRL;
    while (xioctl(VIDIOC_QUERYCTRL, &query) == 0) {
        const uint32_t id = query.id;
        query.id |= V4L2_CTRL_FLAG_NEXT_CTRL;
        if (query.flags & V4L2_CTRL_FLAG_DISABLED)
            continue;
        tCaptureControl c;
        switch (query.type) {
        case V4L2_CTRL_TYPE_INTEGER:
            c.Type = tCaptureControl::Kind::Integer;
            break;
        case V4L2_CTRL_TYPE_BOOLEAN:
            c.Type = tCaptureControl::Kind::Boolean;
            break;
        case V4L2_CTRL_TYPE_MENU:
        case V4L2_CTRL_TYPE_INTEGER_MENU:
            c.Type = tCaptureControl::Kind::Menu;
            break;
        case V4L2_CTRL_TYPE_BUTTON:
            c.Type = tCaptureControl::Kind::Button;
            break;
        default:
            continue; // control classes, strings and compound controls have no place on the page
        }
        c.Id = id;
        c.Name = QString::fromUtf8(reinterpret_cast<const char *>(query.name),
                                   qstrnlen(reinterpret_cast<const char *>(query.name), sizeof query.name));
        c.Minimum = query.minimum;
        c.Maximum = query.maximum;
        // A step of at least 1, so stepping through the range always moves.
        c.Step = std::max(query.step, 1);
        c.Default = query.default_value;
        v4l2_control value{id, 0};
        // Buttons have no value to read; a failed read falls back to the default.
        c.Value = c.Type != tCaptureControl::Kind::Button && xioctl(VIDIOC_G_CTRL, &value) == 0 ? value.value
                                                                                                : c.Default;
        if (c.Type == tCaptureControl::Kind::Menu) {
            // Indexes the driver refuses are gaps in the menu and are skipped; an integer menu
            // shows its number.
            for (int i = c.Minimum; i <= c.Maximum; ++i) {
                v4l2_querymenu item{};
                item.id = id;
                item.index = uint32_t(i);
                if (xioctl(VIDIOC_QUERYMENU, &item) < 0)
                    continue;
                c.Items.append({i, query.type == V4L2_CTRL_TYPE_MENU
                                       ? QString::fromUtf8(reinterpret_cast<const char *>(item.name))
                                       : QString::number(item.value)});
            }
        }
        controls << c;
    }
    return controls;
}

bool V4l2CaptureDevice::SetControl(uint32_t id, int value, QString &error)
{
    v4l2_control control{id, value};
    if (xioctl(VIDIOC_S_CTRL, &control) < 0) {
        error = systemError(QStringLiteral("VIDIOC_S_CTRL"));
        return false;
    }
    return true;
}
