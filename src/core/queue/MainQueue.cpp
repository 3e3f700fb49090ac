#include "core/queue/MainQueue.h"

#include "core/time/LiveClock.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>

namespace MainQueue {

void async(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

TimerHandle after(std::chrono::milliseconds delay, std::function<void()> work)
{
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    async([delay, cancelled, work = std::move(work)]() mutable {
        LiveClock::shared().schedule(delay, [cancelled, work = std::move(work)] {
            if (!cancelled->load())
                work();
        });
    });
    return TimerHandle(cancelled);
}

bool isCurrent()
{
    auto* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

}
