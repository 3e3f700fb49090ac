#pragma once
// Keeps every sample a timed client reports, from any thread; call instants
// come from the given clock's uptime, or are zero without one.
#include "core/time/Clock.h"
#include "llm/LLMCallObserver.h"

#include <QList>
#include <QMutex>
#include <chrono>
#include <cstdint>

class RecordingCallObserver : public LLMCallObserver {
public:
    explicit RecordingCallObserver(Clock* clock = nullptr)
        : m_clock(clock)
    {
    }
    PhaseInstant callInstant() override
    {
        if (!m_clock)
            return {};
        const auto ns = std::uint64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(m_clock->uptime()).count());
        return {ns, ns, 0};
    }
    void record(const CallSample& sample) override
    {
        QMutexLocker locker(&m_lock);
        m_samples.append(sample);
    }
    QList<CallSample> samples() const
    {
        QMutexLocker locker(&m_lock);
        return m_samples;
    }

private:
    Clock* m_clock;
    mutable QMutex m_lock;
    QList<CallSample> m_samples;
};
