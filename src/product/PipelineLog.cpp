#include "product/PipelineLog.h"

#include "core/log/Log.h"

#include <QMutex>
#include <atomic>

namespace {
std::atomic<bool> switchedOn{true};
QMutex observerLock;
std::function<void(const QString&)> observerFunction;
}

namespace PipelineLog {

void info(const QString& line)
{
    if (!switchedOn.load())
        return;
    Log::info(line);
    std::function<void(const QString&)> observer;
    {
        QMutexLocker locker(&observerLock);
        observer = observerFunction;
    }
    if (observer)
        observer(line);
}

bool enabled()
{
    return switchedOn.load();
}

void setEnabled(bool on)
{
    switchedOn.store(on);
}

void setObserver(std::function<void(const QString&)> observer)
{
    QMutexLocker locker(&observerLock);
    observerFunction = std::move(observer);
}

}
