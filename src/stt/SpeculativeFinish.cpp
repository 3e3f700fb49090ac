#include "stt/SpeculativeFinish.h"

#include <algorithm>

SpeculativeFinish::SpeculativeFinish(PCMTiming timing, Options options)
    : m_timing(timing)
    , m_options(std::move(options))
{
}

void SpeculativeFinish::hold(const QByteArray& pcm)
{
    m_held.append(pcm);
    if (m_current && !m_current->committed) {
        m_current->session->sendAudio(pcm);
        m_stats.shadowSentBytes += pcm.size();
    }
}

bool SpeculativeFinish::heldTooLong() const
{
    return m_held.size() > m_timing.bytes(m_options.maximum);
}

bool SpeculativeFinish::withinBudget(qint64 totalBytes) const
{
    return double(m_stats.guessedBytes + m_held.size()) <= double(totalBytes) * m_options.budgetFactor;
}

bool SpeculativeFinish::wantsShadow(qint64 bytesSinceCommit, qint64 totalBytes) const
{
    if (m_stats.shadowFailed || m_current || m_held.isEmpty() || heldTooLong())
        return false;
    return bytesSinceCommit / 2 >= m_timing.samples(m_options.minimumStart) && withinBudget(totalBytes);
}

bool SpeculativeFinish::pauseLongEnough(qint64 pauseSamples) const
{
    return m_timing.ofSamples(pauseSamples) >= m_options.pause;
}

bool SpeculativeFinish::readyToCommit(qint64 bytesSinceCommit, qint64 totalBytes, qint64 speechSamples) const
{
    if (!m_current || m_current->committed)
        return false;
    // The shadow must have heard a fifth more than it started with, and at least half a second.
    const auto ran = m_timing.ofBytes(bytesSinceCommit - m_current->startBytes);
    const auto needed
        = std::max<Clock::Duration>(std::chrono::milliseconds(500), m_timing.ofBytes(m_current->startBytes) / 5);
    return ran >= needed && withinBudget(totalBytes) && m_timing.ofSamples(speechSamples) >= m_options.speech;
}

std::shared_ptr<SpeculativeFinish::Attempt>
SpeculativeFinish::start(std::shared_ptr<STTSession> shadow, int section,
                         const std::function<void(const std::shared_ptr<Attempt>&)>& wire)
{
    auto attempt = std::make_shared<Attempt>();
    attempt->session = std::move(shadow);
    attempt->section = section;
    attempt->startBytes = m_held.size();
    m_current = attempt;
    if (wire)
        wire(attempt);
    attempt->session->connect();
    attempt->session->sendAudio(m_held);
    m_stats.shadowSentBytes += m_held.size();
    return attempt;
}

void SpeculativeFinish::commit(qint64 bytesSinceCommit, int windowMark, Clock::Duration now, qint64 paddingBytes)
{
    auto& attempt = *m_current;
    attempt.committed = true;
    attempt.committedAt = now;
    attempt.coveredBytes = bytesSinceCommit;
    attempt.windowMark = windowMark;
    m_stats.launched += 1;
    m_stats.guessedBytes += m_held.size();
    if (paddingBytes > 0)
        attempt.session->sendAudio(QByteArray(paddingBytes, '\0'));
    attempt.session->finish();
}

bool SpeculativeFinish::discard()
{
    auto attempt = take();
    if (!attempt)
        return false;
    attempt->session->cancel();
    if (attempt->committed)
        m_stats.discarded += 1;
    return attempt->committed;
}

std::shared_ptr<SpeculativeFinish::Attempt> SpeculativeFinish::take()
{
    return std::exchange(m_current, nullptr);
}

bool SpeculativeFinish::turnOff()
{
    return !std::exchange(m_stats.shadowFailed, true);
}

bool SpeculativeFinish::turnOn()
{
    return std::exchange(m_stats.shadowFailed, false);
}
