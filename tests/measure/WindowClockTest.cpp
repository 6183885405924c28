// The window timers on the manual clock: firing order, repetition, and timers stopped,
// started or destroyed by another timer's signal.
#include "measure/WindowClock.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <memory>

namespace
{

// A window (owner) with named timers; every signal is logged as "name@time".
struct Rig {
    // Each log entry is stamped with this clock's Now(); the destructor body deletes the window,
    // and with it its timers, while this clock still exists.
    ManualClock clock;
    // QPointer goes null when a signal deletes the window (last case), so the destructor's delete
    // then acts on nullptr and does nothing.
    QPointer<QObject> window = new QObject;
    // Callbacks find timers here by name; operator[] makes a second Add under the same name
    // replace the entry.
    std::map<QString, WindowTimer *> timers;
    QStringList log;

    ~Rig() { delete window.data(); }

    // The timeout lambda captures this, so the Rig must outlive every timer it adds; the
    // destructor ensures that by deleting the window first.
    WindowTimer *Add(const QString &name, int ms, bool singleShot,
                     std::function<void(Rig &)> onTimeout = nullptr)
    {
        auto *timer = new WindowTimer(ms, singleShot, window);
        timers[name] = timer;
        // The log line is written before onTimeout runs, so a callback that stops or deletes other
        // timers acts only after its own entry is logged.
        QObject::connect(timer, &WindowTimer::timeout, [this, name, onTimeout] {
            log << name + u'@' + QString::number(clock.Now());
            if (onTimeout)
                onTimeout(*this);
        });
        // Starting after connect means no timeout goes unlogged; the interval counts from the
        // clock's current time, so a 15 ms timer started at 10 fires at 25.
        timer->start();
        return timer;
    }
};

TEST(WindowClock, FiresDueTimersInTimeOrder)
{
    const struct {
        const char *name;
        std::function<void(Rig &)> setup;
        int advance;
        QStringList expected;
    } cases[] = {
        {"single shots by due time, ties by start order",
         [](Rig &r) {
             // c and b both fall due at 30, and c was started first, so c fires before b.
             r.Add("c", 30, true);
             r.Add("a", 10, true);
             r.Add("b", 30, true);
         },
         100,
         {"a@10", "c@30", "b@30"}},
        {"a repeating timer re-arms; a tie goes to the one armed earlier",
         [](Rig &r) {
             // At 20 both are due: once was armed at 0, while tick was re-armed at 10, so once
             // fires first; with an advance of 35, tick fires at 30 but not at 40.
             r.Add("tick", 10, false);
             r.Add("once", 20, true);
         },
         35,
         {"tick@10", "once@20", "tick@20", "tick@30"}},
        {"nothing fires before its time", [](Rig &r) { r.Add("pause", 3000, true); }, 2999, {}},
        {"a stop inside a signal: the stopped timer, though due, does not fire",
         [](Rig &r) {
             // stopper is added before tick, so at 10 it fires first and stops tick while tick is
             // still due.
             r.Add("stopper", 10, true, [](Rig &rig) { rig.timers["tick"]->stop(); });
             r.Add("tick", 10, false);
         },
         50,
         {"stopper@10"}},
        {"a start inside a signal counts from then and fires in the same advance",
         [](Rig &r) { r.Add("starter", 10, true, [](Rig &rig) { rig.Add("late", 15, true); }); },
         30,
         {"starter@10", "late@25"}},
        {"a repeating timer restarted by its own signal keeps its pace",
         [](Rig &r) { r.Add("self", 10, false, [](Rig &rig) { rig.timers["self"]->start(); }); },
         30,
         {"self@10", "self@20", "self@30"}},
        {"the window destroyed inside a signal takes its timers along",
         [](Rig &r) {
             // closer deletes the window, so other, also due at 10, never fires, and closer does
             // not repeat.
             r.Add("closer", 10, false, [](Rig &rig) { delete rig.window.data(); });
             r.Add("other", 10, false);
         },
         100,
         {"closer@10"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Rig per case keeps timers and log entries from leaking between cases.
        Rig rig;
        c.setup(rig);
        rig.clock.Advance(c.advance);
        EXPECT_EQ(rig.log, c.expected);
        // The clock ends exactly at the advance, even when the last timer fired earlier or none
        // fired.
        EXPECT_EQ(rig.clock.Now(), c.advance);
    }
}

TEST(WindowClock, StepsOfAnAdvanceAddUpAndRealTimeReturnsWithTheClock)
{
    // The window outlives the inner clock, so the timer can be queried after that clock is gone.
    auto window = std::make_unique<QObject>();
    WindowTimer *pause = nullptr;
    {
        ManualClock clock;
        pause = new WindowTimer(3000, true, window.get());
        EXPECT_FALSE(pause->isActive());
        pause->start();
        // Due at 3000: still armed at 2999, and the single shot disarms once the last 1 ms makes
        // it fire.
        clock.Advance(2999);
        EXPECT_TRUE(pause->isActive());
        clock.Advance(1);
        EXPECT_FALSE(pause->isActive());

        // A restart takes the full interval from the moment of the restart.
        pause->start();
        // Started at 3000, due at 6000; restarted at 5000, due at 8000; at 7000 it is still armed.
        clock.Advance(2000);
        pause->start();
        clock.Advance(2000);
        EXPECT_TRUE(pause->isActive());
        // The clock goes while the timer waits on it: the timer is no longer armed.
    }
    EXPECT_FALSE(pause->isActive());
    // With no ManualClock alive, Current() is null and timers fall back to real time.
    EXPECT_EQ(ManualClock::Current(), nullptr);
    // Started on real time, it runs on its own timer.
    pause->start();
    EXPECT_TRUE(pause->isActive());
    pause->stop();
    EXPECT_FALSE(pause->isActive());
}

} // namespace
