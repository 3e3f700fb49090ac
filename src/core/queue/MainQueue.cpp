#include "core/queue/MainQueue.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QTimer>

namespace MainQueue {

void async(std::function<void()> work)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(work), Qt::QueuedConnection);
}

TimerHandle after(std::chrono::milliseconds delay, std::function<void()> work)
{
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    async([delay, cancelled, work = std::move(work)]() mutable {
        QTimer::singleShot(delay, QCoreApplication::instance(), [cancelled, work = std::move(work)] {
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
