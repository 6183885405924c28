/*
 * Plays a VideoFrameReader's frames on a precise QTimer of the calling thread. Each command first
 * takes the Notify flag, then checks that a file is open (recording NotOpenError and throwing if
 * not), then changes the mode and position. Notifications are queued through the event loop, so
 * they arrive after the command has returned. A play keeps m_pending until halt or endPending
 * settles it with the value that matches how it ended. tick() compares the elapsed clock with
 * frame times and emits FrameShown for each frame reached.
 */
#include "video/FramePlayer.h"

#include "core/Exceptions.h"

#include <algorithm>
#include <cmath>

FramePlayer::FramePlayer(QObject *parent) : QObject(parent)
{
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &FramePlayer::tick);
}

FramePlayer::~FramePlayer() = default;

bool FramePlayer::takeNotify()
{
    // The flag is cleared as it is taken, so it applies to one command, even one that then throws.
    const bool notify = Notify;
    Notify = false;
    return notify;
}

void FramePlayer::notifyLater(NotifyValue value)
{
    // Queued, so Notified is emitted from the event loop after the current call returns.
    QMetaObject::invokeMethod(
        this, [this, value] { Q_EMIT Notified(value); }, Qt::QueuedConnection);
}

void FramePlayer::endPending(NotifyValue value)
{
    if (m_pending) {
        m_pending = false;
        notifyLater(value);
    }
}

void FramePlayer::failed(ErrorCode code, const QString &message)
{
    m_error = code;
    m_errorMessage = message;
}

void FramePlayer::beginCommand()
{
    m_error = NoError;
    m_errorMessage.clear();
    if (!IsOpen()) {
        failed(NotOpenError, QStringLiteral("Видеофайл не открыт."));
        throw Exception(m_errorMessage);
    }
}

void FramePlayer::runCommand(const std::function<void()> &body)
{
    // Taken before beginCommand, so a command that throws still consumes the flag.
    const bool notify = takeNotify();
    beginCommand();
    body();
    if (notify)
        notifyLater(NotifyValue::Successful);
}

void FramePlayer::halt(Mode mode, NotifyValue pending)
{
    endPending(pending);
    m_timer.stop();
    m_mode = mode;
}

void FramePlayer::pauseIfPlaying()
{
    if (m_mode == Mode::Playing)
        halt(Mode::Paused, NotifyValue::Aborted);
}

void FramePlayer::Open()
{
    // Taken before Close, which would otherwise take and drop it.
    const bool notify = takeNotify();
    Close();
    m_error = NoError;
    m_errorMessage.clear();
    try {
        m_reader.Open(FileName);
    } catch (const Exception &e) {
        failed(FileError, e.message());
        throw;
    }
    m_mode = Mode::Stopped;
    m_position = 0;
    if (notify)
        notifyLater(NotifyValue::Successful);
}

void FramePlayer::Close()
{
    takeNotify();
    // Closing ends any pending play report as Aborted.
    halt(Mode::NotReady, NotifyValue::Aborted);
    m_reader.Close();
    m_position = 0;
}

FramePlayer::Mode FramePlayer::GetMode() const
{
    return IsOpen() ? m_mode : Mode::NotReady;
}

int FramePlayer::Tracks() const
{
    return int(m_reader.Info().dwStreams);
}

int FramePlayer::toFrames(qint64 units) const
{
    // Milliseconds are turned into seconds for FrameAtTime; either way the result is clamped to
    // [0, dwLength], so a position may equal the length.
    const int frames = Format == TimeFormat::Frames ? int(std::clamp<qint64>(units, 0, INT32_MAX))
                                                    : FrameAtTime(Info(), units / 1000.0);
    return std::clamp(frames, 0, int(Info().dwLength));
}

qint64 FramePlayer::toUnits(int frames) const
{
    if (Format == TimeFormat::Frames)
        return frames;
    // FrameTime is in seconds, so it is scaled to milliseconds and rounded.
    return std::llround(FrameTime(Info(), frames) * 1000.0);
}

qint64 FramePlayer::Position() const
{
    return toUnits(m_position);
}

qint64 FramePlayer::Length() const
{
    return toUnits(int(Info().dwLength));
}

void FramePlayer::SetPosition(qint64 position)
{
    runCommand([this, position] {
        halt(Mode::Stopped, NotifyValue::Aborted);
        m_position = toFrames(position);
    });
}

void FramePlayer::Play(qint64 from, qint64 to)
{
    const bool notify = takeNotify();
    beginCommand();
    // A new play while playing replaces the conditions of the old one, which is told so.
    endPending(m_mode == Mode::Playing ? NotifyValue::Superseded : NotifyValue::Aborted);
    startPlaying(toFrames(from), toFrames(to), notify);
}

void FramePlayer::startPlaying(int from, int to, bool notify)
{
    m_position = from;
    m_playFrom = from;
    m_playTo = to;
    m_shown = -1;
    m_pending = notify;
    m_mode = Mode::Playing;
    m_clock.start();
    // Often enough to meet each frame's time within a few milliseconds.
    const double frameMs = FrameTime(Info(), 1) * 1000.0;
    // A quarter of a frame, kept to 1–20 ms: 25 fps gives 40 / 4 = 10 ms, and 5 fps gives 50,
    // capped at 20.
    m_timer.start(std::clamp(int(frameMs / 4), 1, 20));
    // The first frame is shown at once rather than on the first timeout.
    tick();
}

void FramePlayer::tick()
{
    if (m_mode != Mode::Playing)
        return;
    // The first and the last frame are always shown; those between only when their time
    // comes while it lasts.
    const int passed = m_shown < 0 ? 0 : FrameAtTime(Info(), m_clock.elapsed() / 1000.0);
    const int target = std::min(m_playFrom + passed, m_playTo);
    // A failed show has already recorded the error and halted the play.
    if (target != m_shown && !show(target))
        return;
    // Playing 10 to 12 shows 10, 11 and 12, and stops once passed reaches 3, after frame 12 has
    // had its time; an empty or reversed range shows `to` and stops at once.
    if (m_playFrom + passed > m_playTo || m_playFrom >= m_playTo) {
        m_position = m_playTo;
        halt(Mode::Stopped, NotifyValue::Successful);
    }
}

bool FramePlayer::show(int frame)
{
    m_position = frame;
    m_shown = frame;
    try {
        const QImage picture = CurrentFrame();
        Q_EMIT FrameShown(frame, picture);
        return true;
    } catch (const Exception &e) {
        // A decode failure becomes FrameError, and the play ends as Aborted.
        failed(FrameError, e.message());
        halt(Mode::Stopped, NotifyValue::Aborted);
        return false;
    }
}

void FramePlayer::Pause()
{
    runCommand([this] { pauseIfPlaying(); });
}

void FramePlayer::Resume()
{
    const bool notify = takeNotify();
    beginCommand();
    if (m_mode == Mode::Paused) {
        // Restarts the clock from the paused position toward the old end, so elapsed time counts
        // from that frame.
        startPlaying(m_position, m_playTo, notify);
    } else if (m_mode == Mode::Playing) {
        // While playing, a notifying resume takes over the report: the earlier requester gets
        // Superseded, and the running play reports to the new one.
        if (notify) {
            endPending(NotifyValue::Superseded);
            m_pending = true;
        }
    } else if (notify) {
        // Stopped: nothing to resume, so success is reported at once.
        notifyLater(NotifyValue::Successful);
    }
}

void FramePlayer::Stop()
{
    runCommand([this] { halt(Mode::Stopped, NotifyValue::Aborted); });
}

void FramePlayer::Step()
{
    runCommand([this] {
        pauseIfPlaying();
        // A negative Frames counts as 0; the sum is taken in qint64 and then capped at the length.
        m_position = int(std::min<qint64>(qint64(m_position) + std::max(Frames, 0), Info().dwLength));
    });
}

void FramePlayer::Back()
{
    runCommand([this] {
        pauseIfPlaying();
        m_position = std::max(m_position - std::max(Frames, 0), 0);
    });
}

QImage FramePlayer::CurrentFrame()
{
    if (!IsOpen())
        throw Exception(QStringLiteral("Видеофайл не открыт."));
    const int last = int(Info().dwLength) - 1;
    // A position at the length reads the last frame.
    return m_reader.Frame(std::min(m_position, last));
}
