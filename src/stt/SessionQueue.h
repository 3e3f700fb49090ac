#pragma once
// The thread a streaming session works on, and the guard that drops its
// queued, timed and delivered work once the session is gone: a session's
// socket callbacks and timers may still be in flight when its owner lets go.
#include "core/queue/SerialQueue.h"
#include "core/shared/LifetimeGuard.h"
#include "core/time/Clock.h"

#include <functional>
#include <memory>
#include <optional>

class SessionQueue {
public:
    SessionQueue(const QString& label, Clock& clock);

    // Runs `work` on the session's thread unless the session has ended.
    void post(std::function<void()> work);
    // Runs `work` after `delay` unless the session has ended by then. Called
    // on the session's thread, so the clock fires the work there.
    TimerHandle schedule(Clock::Duration delay, std::function<void()> work);
    // Runs `work` on the main queue unless the session has ended by then.
    void toMain(std::function<void()> work);
    LifetimeGuard::Watcher watch() const { return m_lifetime->watch(); }
    // The session's clock: its timers and its socket's run on it.
    Clock& clock() const { return m_clock; }

    // Ends the session: nothing queued runs after this; `closeAll` runs on the
    // session's thread (at once when called there) to stop its timers and socket.
    void end(const std::function<void()>& closeAll);

    // The session's thread is not part of its state, so const members may
    // read their state there.
    SerialQueue& queue() const { return *m_queue; }
    void sync(const std::function<void()>& work) const { m_queue->sync(work); }
    template <typename T>
    T sync(const std::function<T()>& work) const
    {
        return m_queue->sync<T>(work);
    }

private:
    Clock& m_clock;
    std::unique_ptr<SerialQueue> m_queue;
    std::optional<LifetimeGuard> m_lifetime{std::in_place};
};
