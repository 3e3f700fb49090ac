#include "core/async/ThreadHop.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QtDebug>

namespace ThreadHop {

void post(QThread* thread, std::function<void()> work)
{
    // The event dispatcher is a QObject living on its thread, so a queued call
    // on it lands on that thread's loop without a helper object per thread.
    QObject* target = QAbstractEventDispatcher::instance(thread);
    if (!target) {
        auto* app = QCoreApplication::instance();
        if (app && app->thread() == thread)
            target = app;
    }
    if (!target) {
        qWarning("ThreadHop: target thread has no event loop; running on the calling thread");
        work();
        return;
    }
    QMetaObject::invokeMethod(target, std::move(work), Qt::QueuedConnection);
}

void runOn(QThread* thread, std::function<void()> work)
{
    if (QThread::currentThread() == thread)
        work();
    else
        post(thread, std::move(work));
}

}
