#pragma once
// A named serial queue: its own thread with its own event loop, so Qt objects
// (sockets, timers) can live on it. Work runs one item at a time in the order
// it was queued.
#include "core/time/TimerHandle.h"

#include <QString>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QObject;
class QThread;

class SerialQueue {
public:
    explicit SerialQueue(const QString& label);
    // Runs the work already queued, then stops the thread. Once the
    // application object is gone nothing more runs: the thread just stops.
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    const QString& label() const { return m_label; }

    void async(std::function<void()> work);

    // Runs the work on the queue and waits for it. Calling it from the queue's
    // own thread would deadlock, so it throws std::logic_error instead. An
    // exception thrown by the work is rethrown here.
    void sync(const std::function<void()>& work);
    template <typename T>
    T sync(const std::function<T()>& work)
    {
        std::optional<T> result;
        sync([&] { result.emplace(work()); });
        return std::move(*result);
    }

    bool isCurrent() const;
    // An object living on the queue's thread, for parenting and for
    // QMetaObject::invokeMethod / signal connections that must land here.
    QObject* context() const;
    QThread* thread() const;

private:
    QString m_label;
    std::unique_ptr<QThread> m_thread;
    QObject* m_context = nullptr;
};
