#pragma once
// A multi-reader/single-writer lock. Any number of threads may hold the shared side;
// the exclusive side excludes everybody else. A thread that holds the shared side may
// also take the exclusive side (it waits until the other readers have left), and the
// exclusive side is re-entrant for its holder.
// A reader that asks for the exclusive side sets its shared holds aside while it waits and
// gets them back with the exclusive side, so two readers upgrading at once do not
// deadlock: one goes first, and the other must expect the data to have changed.
#include <condition_variable>
#include <map>
#include <mutex>
#include <thread>

class MultiReadExclusiveWriteLock {
public:
    void beginRead();
    void endRead();
    void beginWrite();
    void endWrite();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<std::thread::id, int> m_readers;  // read depth per thread
    std::thread::id m_writer;
    int m_writeDepth = 0;
    int m_waitingWriters = 0;
};

// Scoped holders that release on every path.
class ReadLocker {
public:
    explicit ReadLocker(MultiReadExclusiveWriteLock *lock) : m_lock(lock) { if (m_lock) m_lock->beginRead(); }
    ~ReadLocker() { if (m_lock) m_lock->endRead(); }
    ReadLocker(const ReadLocker &) = delete;
    ReadLocker &operator=(const ReadLocker &) = delete;
private:
    MultiReadExclusiveWriteLock *m_lock;
};

class WriteLocker {
public:
    explicit WriteLocker(MultiReadExclusiveWriteLock *lock) : m_lock(lock) { if (m_lock) m_lock->beginWrite(); }
    ~WriteLocker() { if (m_lock) m_lock->endWrite(); }
    WriteLocker(const WriteLocker &) = delete;
    WriteLocker &operator=(const WriteLocker &) = delete;
private:
    MultiReadExclusiveWriteLock *m_lock;
};
