#pragma once
// A track stream for tests: keeps every call the audio input made, in order.
// The input calls it from its own queue, the test reads it from the main
// thread, so one lock guards the record.
#include "meeting/input/MeetingTrackStream.h"

#include <QByteArray>
#include <QStringList>
#include <mutex>

class RecordingTrackStream final : public MeetingTrackStream {
public:
    void append(const QByteArray& pcm) override
    {
        std::lock_guard lock(m_mutex);
        m_audio.append(pcm);
        m_calls << QStringLiteral("append %1").arg(pcm.size());
    }
    void finish() override { record(QStringLiteral("finish")); }
    void cancel() override { record(QStringLiteral("cancel")); }
    void interrupt() override { record(QStringLiteral("interrupt")); }

    QByteArray audio() const
    {
        std::lock_guard lock(m_mutex);
        return m_audio;
    }
    QStringList calls() const
    {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

private:
    void record(const QString& call)
    {
        std::lock_guard lock(m_mutex);
        m_calls << call;
    }

    mutable std::mutex m_mutex;
    QByteArray m_audio;
    QStringList m_calls;
};
