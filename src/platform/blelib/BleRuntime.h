#pragma once
// The library's own thread: every Qt Bluetooth object lives there, and every notification
// routine is called from there. A caller's thread hands work over with Call() and waits for
// its result with a deadline, so a stuck controller never blocks the program for good.
#include <QObject>
#include <QThread>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class BleRuntime {
public:
    static BleRuntime &Instance();
    ~BleRuntime();

    // Runs `start` on the library thread; it calls its `done` argument once, now or later on
    // that thread. Returns the value given to `done`, or nothing when `timeoutMs` passed
    // first or the caller is the library thread itself (which must not wait for itself).
    template <typename R>
    std::optional<R> Call(std::function<void(std::function<void(R)>)> start, int timeoutMs)
    {
        if (IsLibraryThread())
            return std::nullopt;
        auto state = std::make_shared<Result<R>>();
        Post([state, start = std::move(start)] { start([state](R value) { state->Set(std::move(value)); }); });
        return state->Wait(timeoutMs);
    }

    // Runs `work` on the library thread without waiting.
    void Post(std::function<void()> work);
    bool IsLibraryThread() const { return QThread::currentThread() == m_thread; }
    QObject *Context() const { return m_context; }

private:
    BleRuntime();

    template <typename R>
    struct Result {
        std::mutex mutex;
        std::condition_variable ready;
        std::optional<R> value;
        void Set(R v)
        {
            std::lock_guard lock(mutex);
            if (!value)
                value = std::move(v);
            ready.notify_all();
        }
        std::optional<R> Wait(int timeoutMs)
        {
            std::unique_lock lock(mutex);
            ready.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return value.has_value(); });
            return value;
        }
    };

    QThread *m_thread = nullptr;
    QObject *m_context = nullptr;  // lives on m_thread; parent of the library's Qt objects
};
