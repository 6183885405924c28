#pragma once
// The timers of the windows' pauses and steps (a sensor's busy time after a command, a step
// repeated while a button is held). A WindowTimer runs on a QTimer; while a ManualClock is in
// place, timers started from then on run on it instead, and time moves only when a test moves
// it, so a 6 s pause takes no 6 s and a step fires exactly when the test says.
#include <QObject>
#include <QtGlobal>
#include <vector>

class QTimer;
class ManualClock;

class WindowTimer : public QObject
{
    Q_OBJECT
public:
    explicit WindowTimer(int intervalMs, bool singleShot, QObject *parent);
    ~WindowTimer() override;

    int interval() const { return m_interval; }
    bool isSingleShot() const { return m_singleShot; }
    bool isActive() const;
    // (Re)starts the full interval from now.
    void start();
    void stop();

Q_SIGNALS:
    void timeout();

private:
    friend class ManualClock;
    QTimer *m_timer;
    int m_interval;
    bool m_singleShot;
    ManualClock *m_clock = nullptr; // the manual clock the timer is armed on
    qint64 m_due = 0;
    quint64 m_order = 0; // among timers due at the same time, the one armed first fires first
};

// Puts itself in place of real time for the timers started while it lives; on destruction
// real time comes back and the timers still armed on it stop.
class ManualClock
{
public:
    ManualClock();
    ~ManualClock();
    ManualClock(const ManualClock &) = delete;
    ManualClock &operator=(const ManualClock &) = delete;

    // The clock timers start on now; null: real time.
    static ManualClock *Current();

    qint64 Now() const { return m_now; }
    // Moves time on by `ms`, firing every timer that falls due on the way in the order of
    // its due time; a repeating timer is re-armed before its signal. Timers started,
    // stopped or destroyed by a signal are taken as they then are.
    void Advance(qint64 ms);

private:
    friend class WindowTimer;
    void arm(WindowTimer *timer);
    void disarm(WindowTimer *timer);

    ManualClock *m_previous;
    qint64 m_now = 0;
    quint64 m_armings = 0;
    std::vector<WindowTimer *> m_armed;
};
