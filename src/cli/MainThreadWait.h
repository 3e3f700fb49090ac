#pragma once
// How a command waits for its one piece of asynchronous work: the main
// event loop runs until the work has ended or the budget has passed. The
// work may end on another thread (a network reply resumes a coroutine
// there), so its result is handed over under a lock and the loop is woken
// by a queued call; after the budget the work is left to end on its own.
#include "core/time/Clock.h"
#include "core/time/Durations.h"

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QMutex>
#include <QTimer>
#include <chrono>
#include <exception>
#include <memory>
#include <optional>

namespace MainThreadWait {

template <typename T>
struct Handover {
    QMutex lock;
    std::optional<T> value;
    std::exception_ptr error;
    bool ended = false;
    QEventLoop* loop = nullptr;
};

template <typename T>
QCoro::Task<void> deliver(std::shared_ptr<Handover<T>> handover, QCoro::Task<T> work)
{
    std::optional<T> value;
    std::exception_ptr error;
    try {
        value.emplace(co_await work);
    } catch (...) {
        error = std::current_exception();
    }
    QMutexLocker locker(&handover->lock);
    handover->value = std::move(value);
    handover->error = error;
    handover->ended = true;
    if (handover->loop)
        QMetaObject::invokeMethod(handover->loop, &QEventLoop::quit, Qt::QueuedConnection);
}

// The work's value; none when the budget passed first. An exception of the
// work is thrown again here, on the main thread. `start` makes the work
// (a QCoro task starts when it is made, so it is made inside the wait).
template <typename Start>
auto wait(Start start, Clock::Duration budget) -> std::optional<typename decltype(start())::value_type>
{
    using T = typename decltype(start())::value_type;
    auto handover = std::make_shared<Handover<T>>();
    QEventLoop loop;
    QTimer budgetTimer;
    budgetTimer.setSingleShot(true);
    QObject::connect(&budgetTimer, &QTimer::timeout, &loop, &QEventLoop::quit);
    budgetTimer.start(Durations::timerInterval(budget));
    {
        QMutexLocker locker(&handover->lock);
        handover->loop = &loop;
    }
    deliver<T>(handover, start());
    bool ended = false;
    {
        QMutexLocker locker(&handover->lock);
        ended = handover->ended;
    }
    if (!ended)
        loop.exec();
    QMutexLocker locker(&handover->lock);
    handover->loop = nullptr;
    if (!handover->ended)
        return std::nullopt;
    if (handover->error)
        std::rethrow_exception(handover->error);
    return std::move(handover->value);
}

}
