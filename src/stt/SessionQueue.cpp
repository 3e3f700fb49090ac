#include "stt/SessionQueue.h"

#include "core/queue/MainQueue.h"

SessionQueue::SessionQueue(const QString& label, Clock& clock)
    : m_clock(clock)
    , m_queue(std::make_unique<SerialQueue>(label))
{
}

void SessionQueue::post(std::function<void()> work)
{
    m_queue->async([alive = watch(), work = std::move(work)] {
        if (alive.alive())
            work();
    });
}

TimerHandle SessionQueue::schedule(Clock::Duration delay, std::function<void()> work)
{
    return m_clock.schedule(delay, [alive = watch(), work = std::move(work)] {
        if (alive.alive())
            work();
    });
}

void SessionQueue::toMain(std::function<void()> work)
{
    MainQueue::async([alive = watch(), work = std::move(work)] {
        if (alive.alive())
            work();
    });
}

void SessionQueue::end(const std::function<void()>& closeAll)
{
    auto teardown = [&] {
        m_lifetime.reset();
        closeAll();
    };
    if (m_queue->isCurrent())
        teardown();
    else
        m_queue->sync(teardown);
}
