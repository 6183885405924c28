/*
 * Runs the windows' timers either on real time or on a test-driven ManualClock.
 * WindowTimer::start() asks ManualClock::Current(). If a clock is in place, it arms the timer on
 * that clock; otherwise it starts the wrapped QTimer. ManualClock instances stack through a
 * file-level pointer and each one's m_previous. Advance() moves the clock's time forward, fires
 * armed timers one at a time, and re-reads the armed set after each signal.
 */
#include "measure/WindowClock.h"

#include <QTimer>
#include <algorithm>

namespace
{
// The innermost live ManualClock. A constructor replaces it and the destructor puts back the clock
// it replaced.
ManualClock *current = nullptr;
}

WindowTimer::WindowTimer(int intervalMs, bool singleShot, QObject *parent)
    : QObject(parent), m_timer(new QTimer(this)), m_interval(intervalMs), m_singleShot(singleShot)
{
    m_timer->setInterval(intervalMs);
    m_timer->setSingleShot(singleShot);
    connect(m_timer, &QTimer::timeout, this, &WindowTimer::timeout);
}

WindowTimer::~WindowTimer()
{
    stop();
}

bool WindowTimer::isActive() const
{
    return m_clock || m_timer->isActive();
}

void WindowTimer::start()
{
    // Stopping first drops any earlier arming, so a restart counts the full interval again from
    // now.
    stop();
    if (ManualClock *clock = ManualClock::Current())
        clock->arm(this);
    else
        m_timer->start();
}

void WindowTimer::stop()
{
    if (m_clock)
        m_clock->disarm(this);
    m_timer->stop();
}

ManualClock::ManualClock() : m_previous(current)
{
    current = this;
}

ManualClock::~ManualClock()
{
    // Timers still armed are detached here, so their later stop() or destructor does not reach
    // this clock.
    for (WindowTimer *timer : m_armed)
        timer->m_clock = nullptr;
    current = m_previous;
}

ManualClock *ManualClock::Current()
{
    return current;
}

void ManualClock::arm(WindowTimer *timer)
{
    timer->m_clock = this;
    timer->m_due = m_now + timer->m_interval;
    timer->m_order = m_armings++;
    m_armed.push_back(timer);
}

void ManualClock::disarm(WindowTimer *timer)
{
    timer->m_clock = nullptr;
    m_armed.erase(std::remove(m_armed.begin(), m_armed.end(), timer), m_armed.end());
}

void ManualClock::Advance(qint64 ms)
{
    // A negative step counts as 0, so time never moves back.
    const qint64 end = m_now + std::max<qint64>(ms, 0);
    for (;;) {
        // Searched afresh each time: the last signal may have changed the armed set.
        auto next = std::min_element(m_armed.begin(), m_armed.end(), [](WindowTimer *a, WindowTimer *b) {
            // The earlier due time wins. On a tie, the lower arming sequence wins: two timers due
            // at 500 with orders 3 and 5 fire 3 first.
            return a->m_due != b->m_due ? a->m_due < b->m_due : a->m_order < b->m_order;
        });
        if (next == m_armed.end() || (*next)->m_due > end)
            break;
        WindowTimer *timer = *next;
        m_now = timer->m_due;
        if (timer->m_singleShot) {
            disarm(timer);
        } else {
            // At least 1 ms on, so that a zero interval cannot hold time still.
            timer->m_due = m_now + std::max(timer->m_interval, 1);
            timer->m_order = m_armings++;
        }
        // The signal may destroy the timer: it is not touched afterwards.
        Q_EMIT timer->timeout();
    }
    // Time ends exactly at `end`, even when no timer fell due there.
    m_now = end;
}
