#pragma once
// A process-wide object made on first use (a queue, a session) that its users
// hold through a shared_ptr and that ends with the application: `get` makes it
// and registers `end` (SharedInstances::endWithApplication), whose body calls
// `take` and lets the result go, outside the lock. Later users get a new one.
#include "core/shared/SharedInstances.h"

#include <QMutex>
#include <memory>

template <typename T>
class SharedSlot {
public:
    template <typename Make>
    std::shared_ptr<T> get(Make make, SharedInstances::Reset end)
    {
        QMutexLocker lock(&m_lock);
        if (!m_value) {
            m_value = make();
            SharedInstances::endWithApplication(end);
        }
        return m_value;
    }

    std::shared_ptr<T> take()
    {
        QMutexLocker lock(&m_lock);
        return std::move(m_value);
    }

private:
    QMutex m_lock;
    std::shared_ptr<T> m_value;
};
