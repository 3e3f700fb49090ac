#include "controller/meeting/MeetingMicrophoneRelay.h"

#include <chrono>

MeetingMicrophoneRelay::MeetingMicrophoneRelay(double sampleRate, const Clock& clock)
    : m_sampleRate(sampleRate)
    , m_prefixLimit(qsizetype(sampleRate * 2) * 2)
    , m_clock(clock)
{
}

void MeetingMicrophoneRelay::receive(const QByteArray& pcm)
{
    const double uptime = std::chrono::duration<double>(m_clock.uptime()).count();
    const qsizetype bytes = pcm.size();
    std::lock_guard guard(m_lock);
    if (!m_active)
        return;
    const double start = m_sampleRate > 0 ? uptime - double(bytes) / (m_sampleRate * 2) : uptime;
    if (m_receiver) {
        m_receiver(pcm, m_sampleRate, start);
        return;
    }
    if (m_prefixLimit - m_prefixBytes < bytes)
        return; // later frames are dropped, never earlier ones
    m_prefix.push_back({pcm, start});
    m_prefixBytes += bytes;
}

bool MeetingMicrophoneRelay::attach(Receiver receiver)
{
    std::lock_guard guard(m_lock);
    if (!m_active)
        return false;
    m_receiver = std::move(receiver);
    for (const Frame& frame : m_prefix)
        m_receiver(frame.pcm, m_sampleRate, frame.time);
    m_prefix.clear();
    m_prefixBytes = 0;
    return true;
}

void MeetingMicrophoneRelay::stop()
{
    std::lock_guard guard(m_lock);
    m_active = false;
    m_receiver = {};
    m_prefix.clear();
    m_prefixBytes = 0;
}

bool MeetingMicrophoneRelay::isActive() const
{
    std::lock_guard guard(m_lock);
    return m_active;
}

qsizetype MeetingMicrophoneRelay::prefixBytes() const
{
    std::lock_guard guard(m_lock);
    return m_prefixBytes;
}
