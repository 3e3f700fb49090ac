#pragma once
// The part of Continuation<T> that does not depend on T: the once-only flag,
// the error, and the waiting coroutines with the threads they must resume on.
#include <coroutine>
#include <exception>
#include <mutex>
#include <vector>

class QThread;

namespace detail {

class ContinuationCore {
public:
    // Marks the continuation finished, running `store` under the lock first so
    // that waiters see the stored outcome; false when it was already finished.
    template <typename Store>
    bool finish(Store&& store)
    {
        std::unique_lock lock(m_mutex);
        if (m_finished)
            return false;
        store();
        m_finished = true;
        auto waiters = std::move(m_waiters);
        lock.unlock();
        wake(waiters);
        return true;
    }
    bool finishWithError(std::exception_ptr error);

    bool isFinished() const;
    // Registers a coroutine to resume on the calling thread; false when the
    // continuation has already finished and the caller need not suspend.
    bool addWaiter(std::coroutine_handle<> handle);
    // After finishing: rethrows the stored error, if any.
    void rethrowIfFailed() const;

private:
    struct Waiter {
        std::coroutine_handle<> handle;
        QThread* thread;
    };
    static void wake(const std::vector<Waiter>& waiters);

    mutable std::mutex m_mutex;
    bool m_finished = false;
    std::exception_ptr m_error;
    std::vector<Waiter> m_waiters;
};

}
