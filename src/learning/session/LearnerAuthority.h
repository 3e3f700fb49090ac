#pragma once
// The epoch that proves a session's decision is still current, and the
// user's learning switch. Bumping the epoch makes every token issued before
// it stale. Shared by one coordinator and all its sessions; any thread.
#include <QMutex>

class LearnerAuthority {
public:
    explicit LearnerAuthority(bool enabled)
        : m_enabled(enabled)
    {
    }

    quint64 epoch() const
    {
        QMutexLocker lock(&m_lock);
        return m_epoch;
    }
    bool enabled() const
    {
        QMutexLocker lock(&m_lock);
        return m_enabled;
    }
    quint64 bump()
    {
        QMutexLocker lock(&m_lock);
        return ++m_epoch;
    }
    // Bumps only while the epoch is still `epoch`: a session that ends makes
    // its own tokens stale without touching a newer session's.
    void bumpIfCurrent(quint64 epoch)
    {
        QMutexLocker lock(&m_lock);
        if (m_epoch == epoch)
            ++m_epoch;
    }
    // Never changes the epoch.
    void setEnabled(bool enabled)
    {
        QMutexLocker lock(&m_lock);
        m_enabled = enabled;
    }

private:
    mutable QMutex m_lock;
    quint64 m_epoch = 0;
    bool m_enabled;
};
