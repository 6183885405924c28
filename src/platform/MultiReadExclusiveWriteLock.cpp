#include "platform/MultiReadExclusiveWriteLock.h"

// Rules:
//  - a thread that already holds the shared or the exclusive side may take the shared side
//    again at once; other threads wait while a writer holds or waits for the lock, so a
//    stream of readers cannot starve a writer;
//  - a thread that holds the shared side and asks for the exclusive side sets its shared
//    holds aside while it waits and gets them back with the exclusive side. Two readers
//    that upgrade at the same time therefore never wait for each other: one gets the
//    exclusive side first, the other after it. The second one must expect that the data
//    it read may have changed in between.
//  - unbalanced end calls are ignored.

void MultiReadExclusiveWriteLock::beginRead()
{
    const auto self = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard(m_mutex);
    auto held = m_readers.find(self);
    if (held != m_readers.end()) {
        ++held->second;
        return;
    }
    if (m_writer != self) {
        m_changed.wait(guard, [this] { return m_writer == std::thread::id() && m_waitingWriters == 0; });
    }
    ++m_readers[self];
}

void MultiReadExclusiveWriteLock::endRead()
{
    const auto self = std::this_thread::get_id();
    std::lock_guard<std::mutex> guard(m_mutex);
    auto held = m_readers.find(self);
    if (held == m_readers.end())
        return;
    if (--held->second == 0) {
        m_readers.erase(held);
        m_changed.notify_all();
    }
}

void MultiReadExclusiveWriteLock::beginWrite()
{
    const auto self = std::this_thread::get_id();
    std::unique_lock<std::mutex> guard(m_mutex);
    if (m_writer == self) {
        ++m_writeDepth;
        return;
    }
    int ownReads = 0;
    auto held = m_readers.find(self);
    if (held != m_readers.end()) {
        ownReads = held->second;
        m_readers.erase(held);
        m_changed.notify_all(); // another upgrader may be waiting only for us
    }
    ++m_waitingWriters;
    m_changed.wait(guard, [this] { return m_writer == std::thread::id() && m_readers.empty(); });
    --m_waitingWriters;
    m_writer = self;
    m_writeDepth = 1;
    if (ownReads > 0)
        m_readers[self] = ownReads;
}

void MultiReadExclusiveWriteLock::endWrite()
{
    const auto self = std::this_thread::get_id();
    std::lock_guard<std::mutex> guard(m_mutex);
    if (m_writer != self)
        return;
    if (--m_writeDepth == 0) {
        m_writer = std::thread::id();
        m_changed.notify_all();
    }
}
