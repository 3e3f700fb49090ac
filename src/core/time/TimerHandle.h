#pragma once
// Handle of a delayed or repeating piece of work on a queue. Cancelling is
// thread-safe and final: once cancel() returns, the work does not start
// again (a run already under way on the queue's thread finishes).
#include <atomic>
#include <memory>

class TimerHandle {
public:
    TimerHandle() = default;
    explicit TimerHandle(std::shared_ptr<std::atomic<bool>> cancelled)
        : m_cancelled(std::move(cancelled))
    {
    }

    void cancel() const
    {
        if (m_cancelled)
            m_cancelled->store(true);
    }
    bool isCancelled() const { return !m_cancelled || m_cancelled->load(); }
    bool isValid() const { return m_cancelled != nullptr; }

private:
    std::shared_ptr<std::atomic<bool>> m_cancelled;
};
