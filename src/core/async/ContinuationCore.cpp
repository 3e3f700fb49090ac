#include "core/async/ContinuationCore.h"

#include "core/async/ThreadHop.h"

#include <QThread>

namespace detail {

bool ContinuationCore::finishWithError(std::exception_ptr error)
{
    return finish([&] { m_error = std::move(error); });
}

bool ContinuationCore::isFinished() const
{
    std::lock_guard lock(m_mutex);
    return m_finished;
}

bool ContinuationCore::addWaiter(std::coroutine_handle<> handle)
{
    std::lock_guard lock(m_mutex);
    if (m_finished)
        return false;
    m_waiters.push_back({handle, QThread::currentThread()});
    return true;
}

void ContinuationCore::rethrowIfFailed() const
{
    std::lock_guard lock(m_mutex);
    if (m_error)
        std::rethrow_exception(m_error);
}

void ContinuationCore::wake(const std::vector<Waiter>& waiters)
{
    // A waiter on this thread resumes before finish() returns, which keeps
    // virtual-clock timers and same-thread hand-offs deterministic; a waiter
    // elsewhere resumes on its own thread's loop.
    for (const auto& waiter : waiters)
        ThreadHop::runOn(waiter.thread, [h = waiter.handle] { h.resume(); });
}

}
