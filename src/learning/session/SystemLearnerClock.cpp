#include "learning/session/SystemLearnerClock.h"

#include "core/queue/SerialQueue.h"
#include "core/time/LiveClock.h"
#include "insertion/LearnerSystemTime.h"

#include <QThread>
#include <atomic>

SystemLearnerClock::SystemLearnerClock()
    : m_worker(std::make_unique<SerialQueue>(QString::fromLatin1(workerLabel)))
    , m_capture(std::make_unique<SerialQueue>(QString::fromLatin1(captureLabel)))
{
    // The worker does background bookkeeping; a capture races a chat
    // application that empties its composer right after a send.
    m_worker->thread()->setPriority(QThread::LowPriority);
    m_capture->thread()->setPriority(QThread::HighPriority);
}

SystemLearnerClock::~SystemLearnerClock() = default;

quint64 SystemLearnerClock::nowMs()
{
    return LearnerSystemTime::nowMs();
}

quint64 SystemLearnerClock::uptimeMs()
{
    return LearnerSystemTime::uptimeMs();
}

LearnerClock::Cancel SystemLearnerClock::schedule(quint64 atMs, Block block)
{
    const quint64 now = nowMs();
    const auto delay = std::chrono::milliseconds(atMs > now ? atMs - now : 0);
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    // The timer must be started on the worker's own loop, so that the block
    // runs there; the flag stops it whether or not the timer exists yet.
    m_worker->async([cancelled, delay, block = std::move(block)]() mutable {
        if (cancelled->load())
            return;
        LiveClock::shared().schedule(delay, [cancelled, block = std::move(block)] {
            if (!cancelled->exchange(true))
                block();
        });
    });
    return [cancelled] { cancelled->store(true); };
}

void SystemLearnerClock::runWorker(Block block)
{
    m_worker->async(std::move(block));
}

void SystemLearnerClock::runCapture(Block block)
{
    m_capture->async(std::move(block));
}
