#pragma once
// Drives the main thread's event loop from a test in short slices until a
// condition holds or a real-time limit passes, so a fault shows up as a
// failed expectation instead of a hung test.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <chrono>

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

// Lets the main loop run for a short real-time span (for "this never happens" checks).
inline void pumpFor(std::chrono::milliseconds span)
{
    pumpUntil([] { return false; }, span);
}
