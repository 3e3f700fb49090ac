#include "core/store/ResetWriteGate.h"

#include "core/error/CancellationError.h"

void ResetWriteGate::write(const std::function<void()>& action)
{
    QMutexLocker locker(&m_lock);
    if (m_resetting)
        throw CancellationError();
    action();
}

void ResetWriteGate::reset(const std::function<void()>& action)
{
    QMutexLocker locker(&m_lock);
    m_resetting = true;
    action();
}

bool ResetWriteGate::isResetting() const
{
    QMutexLocker locker(&m_lock);
    return m_resetting;
}
