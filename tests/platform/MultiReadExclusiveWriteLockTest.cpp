/*
 * Tests MultiReadExclusiveWriteLock as a re-entrant reader-writer lock. One thread may nest reads
 * and writes and may upgrade from reading to writing. A writer excludes readers until its last
 * release, readers share, and a waiting writer stops new readers but not nested ones. Blocking is
 * judged by timing: finishesWithin bounds a body that must not deadlock, and Probe calls a thread
 * blocked if it has not got past its call after 50 ms.
 */
#include "platform/MultiReadExclusiveWriteLock.h"

#include <atomic>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

using namespace std::chrono_literals;

namespace
{

// Runs `body` on its own thread and tells whether it finished within the time.
bool finishesWithin(std::chrono::milliseconds limit, std::function<void()> body)
{
    // The promise is shared rather than captured by reference, because the detached thread may
    // outlive this call once the limit passes.
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    std::thread([done, body] {
        body();
        done->set_value();
    }).detach();
    return finished.wait_for(limit) == std::future_status::ready;
}

// Starts `body` on a thread and reports when it got past its blocking call.
struct Probe {
    std::atomic<bool> passed{false};
    std::thread thread;
    template <typename F> void start(F body)
    {
        thread = std::thread([this, body] {
            body();
            passed = true;
        });
    }
    // A false answer is certain; a true one only means no progress within 50 ms.
    bool blocked()
    {
        std::this_thread::sleep_for(50ms);
        return !passed;
    }
    void join() { thread.join(); }
};

} // namespace

TEST(MultiReadExclusiveWriteLock, OneThreadNestsAndUpgrades)
{
    MultiReadExclusiveWriteLock lock;
    EXPECT_TRUE(finishesWithin(2s, [&lock] {
        lock.beginRead();
        lock.beginRead();
        lock.beginWrite(); // upgrade while holding the shared side twice
        lock.beginWrite(); // re-entrant
        lock.beginRead();  // a writer may read
        lock.endRead();
        lock.endWrite();
        lock.endWrite();
        lock.endRead();
        lock.endRead();
    }));
    // Everything released: another thread gets the exclusive side at once.
    EXPECT_TRUE(finishesWithin(2s, [&lock] { WriteLocker writer(&lock); }));
}

TEST(MultiReadExclusiveWriteLock, WriterExcludesReadersUntilItsLastRelease)
{
    MultiReadExclusiveWriteLock lock;
    lock.beginWrite();
    lock.beginWrite();
    Probe reader;
    reader.start([&lock] {
        lock.beginRead();
        lock.endRead();
    });
    EXPECT_TRUE(reader.blocked());
    lock.endWrite();
    EXPECT_TRUE(reader.blocked()); // still held once
    lock.endWrite();
    reader.join();
    EXPECT_TRUE(reader.passed);
}

TEST(MultiReadExclusiveWriteLock, ReadersShareAndUpgradeWaitsForTheOthers)
{
    MultiReadExclusiveWriteLock lock;
    // The main thread holds a read through the checks below, so the writer started later has two
    // readers to wait for.
    lock.beginRead();
    std::atomic<bool> otherRead{false};
    EXPECT_TRUE(finishesWithin(2s, [&] {
        lock.beginRead();
        otherRead = true;
        lock.endRead();
    }));
    EXPECT_TRUE(otherRead);

    std::promise<void> release;
    std::promise<void> holding;
    std::thread other([&] {
        lock.beginRead();
        holding.set_value();
        release.get_future().wait();
        lock.endRead();
    });
    holding.get_future().wait();
    Probe upgrade;
    upgrade.start([&lock] {
        lock.beginWrite();
        lock.endWrite();
    });
    EXPECT_TRUE(upgrade.blocked()); // waits for the other reader and for our read below
    // With our read gone, the writer still waits for other's read.
    lock.endRead();
    EXPECT_TRUE(upgrade.blocked());
    release.set_value();
    other.join();
    upgrade.join();
    EXPECT_TRUE(upgrade.passed);
}

TEST(MultiReadExclusiveWriteLock, WaitingWriterStopsNewReadersButNotNestedOnes)
{
    MultiReadExclusiveWriteLock lock;
    std::promise<void> reRead;
    std::promise<void> holding;
    std::atomic<bool> nestedPassed{false};
    std::thread reader([&] {
        lock.beginRead();
        holding.set_value();
        reRead.get_future().wait();
        lock.beginRead(); // a held reader nests even while a writer waits
        nestedPassed = true;
        lock.endRead();
        lock.endRead();
    });
    holding.get_future().wait();
    Probe writer;
    writer.start([&lock] {
        lock.beginWrite();
        lock.endWrite();
    });
    EXPECT_TRUE(writer.blocked());
    Probe newcomer;
    newcomer.start([&lock] {
        lock.beginRead();
        lock.endRead();
    });
    // A new reader must queue behind the waiting writer, so a steady stream of readers cannot keep
    // the writer out.
    EXPECT_TRUE(newcomer.blocked());
    // Only after the nested read has passed while the writer waits does reader release both holds,
    // which lets the writer and the newcomer in.
    reRead.set_value();
    reader.join();
    EXPECT_TRUE(nestedPassed);
    writer.join();
    newcomer.join();
    EXPECT_TRUE(writer.passed && newcomer.passed);
}

TEST(MultiReadExclusiveWriteLock, TwoReadersUpgradingAtOnceDoNotDeadlock)
{
    // Repeated because a deadlock between two upgrades depends on timing.
    for (int round = 0; round < 20; ++round) {
        MultiReadExclusiveWriteLock lock;
        std::atomic<int> inside{0};
        std::atomic<int> maxInside{0};
        std::atomic<int> reading{0};
        auto upgrader = [&] {
            lock.beginRead();
            ++reading;
            while (reading < 2)
                std::this_thread::yield(); // both hold the shared side before upgrading
            lock.beginWrite();
            // Counts the threads inside the exclusive part; a maximum above 1 would mean both
            // upgrades got in together.
            maxInside = std::max(maxInside.load(), ++inside);
            std::this_thread::sleep_for(1ms);
            --inside;
            lock.endWrite();
            lock.endRead();
        };
        // If each upgrade waited on the other's shared hold, neither would finish; five seconds
        // bounds that.
        ASSERT_TRUE(finishesWithin(5s,
                                   [&] {
                                       std::thread a(upgrader);
                                       std::thread b(upgrader);
                                       a.join();
                                       b.join();
                                   }))
            << "round " << round;
        EXPECT_EQ(maxInside, 1); // the exclusive side stayed exclusive
    }
}
