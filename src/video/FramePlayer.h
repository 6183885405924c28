#pragma once
// Plays a video file by frames: positions count frames (or milliseconds when asked), play
// runs from one position to another at the file's frame rate on a timer of the user
// interface thread, and pause, resume, stop, step and back work on the frame grid. Each
// command can ask to be told when it is over (the Notify flag, taken by the next
// command): an immediate command reports success at once (after returning, through the
// event loop); a play reports success when it reaches its end, "aborted" when a stop,
// pause, seek, step or close ends it, and "superseded" when a new play or resume replaces
// it while playing goes on.
#include "video/VideoFrameReader.h"

#include <QElapsedTimer>
#include <QImage>
#include <QObject>
#include <QTimer>
#include <functional>

class FramePlayer : public QObject
{
    Q_OBJECT
public:
    enum class Mode { NotReady, Stopped, Playing, Paused };
    enum class TimeFormat { Frames, Milliseconds };
    enum class NotifyValue { Successful, Superseded, Aborted };
    enum ErrorCode { NoError = 0, NotOpenError = 1, FileError = 2, FrameError = 3 };

    explicit FramePlayer(QObject *parent = nullptr);
    ~FramePlayer() override;

    QString FileName;
    // Asks for a notification of the next command; the command takes the flag.
    bool Notify = false;
    // Kept for callers that set it around commands: every command but play is over when it
    // returns, and play never blocks the user interface.
    bool Wait = false;
    TimeFormat Format = TimeFormat::Frames;
    int Frames = 1; // frames per step

    // Opens FileName at frame 0, stopped; raises Exception with the reader's message.
    void Open();
    void Close();
    bool IsOpen() const { return m_reader.IsOpen(); }
    Mode GetMode() const;
    int Tracks() const;
    const tVideoFileInfo &Info() const { return m_reader.Info(); }

    // In frames or milliseconds by Format. The position may equal the length (past the
    // last frame).
    qint64 Position() const;
    qint64 Length() const;
    void SetPosition(qint64 position); // a seek: ends a play, stopped afterwards

    // Plays from `from` to `to` (positions in Format units); the position reaches `to`
    // when the frame there has had its time.
    void Play(qint64 from, qint64 to);
    void Pause();
    void Resume();
    void Stop();
    // Moves Frames frames forward or back, never past the length or before 0.
    void Step();
    void Back();

    // The picture of the frame at the position: the last frame when the position is at
    // the length. Raises Exception "Cannot get AVI frame" when it cannot be decoded.
    QImage CurrentFrame();

    // The error of the last failed command or play (0 and empty when none).
    int Error() const { return m_error; }
    QString ErrorMessage() const { return m_errorMessage; }

Q_SIGNALS:
    void Notified(FramePlayer::NotifyValue value);
    // While playing, each frame reached, with its picture.
    void FrameShown(int frame, const QImage &picture);

private:
    void beginCommand(); // clears the error; raises when no file is open
    // A command that reports success when asked to: begins it (raises when no file is
    // open), runs `body`, then queues the notification.
    void runCommand(const std::function<void()> &body);
    // Ends the play's timer and pending notification (with `pending`) in mode `mode`.
    void halt(Mode mode, NotifyValue pending);
    void pauseIfPlaying();
    void failed(ErrorCode code, const QString &message);
    bool takeNotify();
    void notifyLater(NotifyValue value);
    // Ends a running or paused play's pending notification with `value`.
    void endPending(NotifyValue value);
    void startPlaying(int from, int to, bool notify);
    void tick();
    bool show(int frame); // false when it cannot be decoded: the play then ends
    int toFrames(qint64 units) const;
    qint64 toUnits(int frames) const;

    VideoFrameReader m_reader;
    QTimer m_timer;
    QElapsedTimer m_clock;
    Mode m_mode = Mode::NotReady;
    int m_position = 0;
    int m_playFrom = 0; // frame shown when the clock started
    int m_playTo = 0;
    int m_shown = -1;       // the last frame shown while playing
    bool m_pending = false; // a play waits to report its end
    int m_error = 0;
    QString m_errorMessage;
};
