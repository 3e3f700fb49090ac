#pragma once
// Drives the main thread's event loop from a test in short slices until a
// condition holds or a real-time limit passes, so a fault shows up as a
// failed expectation instead of a hung test.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <chrono>
#include <memory>

template <typename Condition>
bool pumpUntil(Condition done, std::chrono::milliseconds limit = std::chrono::milliseconds(10000))
{
    QElapsedTimer elapsed;
    elapsed.start();
    while (!done()) {
        if (elapsed.elapsed() > limit.count())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!done())
            QThread::msleep(1);
    }
    return true;
}

// Runs everything already posted to the main thread's queue: a marker posted
// now runs after all of it, so this waits for the marker itself. For "this
// never happens" checks, once whatever would make it happen has been posted.
inline bool drainMainQueue(std::chrono::milliseconds limit = std::chrono::milliseconds(10000))
{
    auto reached = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [reached] { *reached = true; }, Qt::QueuedConnection);
    return pumpUntil([reached] { return *reached; }, limit);
}
