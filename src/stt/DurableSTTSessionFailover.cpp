// What the durable session does when a section's provider fails: a
// replacement fed the section's saved audio while dictating, and a replay of
// unfinished sections after the release or of a saved recording.
#include "stt/DurableSTTSession.h"

#include "stt/ReadinessReporting.h"
#include "stt/SoftCommittingSTTSession.h"

#include "core/log/Log.h"
#include "product/STTError.h"
#include "product/WebSocketHandshakeError.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString seconds2(double value)
{
    return QString::number(value, 'f', 2);
}

}

QString DurableSTTSession::failureKind(const std::exception_ptr& error)
{
    return STTError::failureKind(error);
}

void DurableSTTSession::injectDisconnect()
{
    m_queue.post([this] {
        if (terminal())
            return;
        auto active = provider(m_activeSegment);
        if (!active)
            return;
        active->cancel();
        providerFailed(
            m_activeSegment,
            std::make_exception_ptr(STTError::connection(u"Injected transport disconnect for reliability testing"_s)));
    });
}

void DurableSTTSession::providerFailed(int index, const std::exception_ptr& error)
{
    // The failed provider is not cancelled: it has ended by itself.
    auto& failing = m_sections[index];
    failing.dropProvider();
    failing.suffix.reset();

    if (auto speculation = m_speculation.current(); speculation && speculation->section == index) {
        if (!m_recording && speculation->racing && !speculation->result) {
            speculation->mainFailure = Failure{error, true};
            Log::info(u"Provider commit failed: section=%1; waiting for the speculative transcript"_s.arg(index));
            const std::weak_ptr<Speculation> weak = speculation;
            m_queue.schedule(m_options.speculation.racingGuessWait, [this, weak] {
                auto current = weak.lock();
                if (current && current == m_speculation.current() && !current->result)
                    completeSpeculativeFinish(true);
            });
            return;
        }
        discardSpeculation(u"main failed"_s);
    }

    if (m_recording && index == m_activeSegment) {
        const bool idle = !m_dictationStarted && m_totalBytes == 0;
        const int attempt = failing.failovers + 1;
        const bool refuses = STTError::refusesReconnect(error);
        bool replaced = false;
        if (!m_allowsReconnect()) {
            // The owner's network allowance rules out a new connection.
        } else if (refuses) {
            if (!idle)
                Log::warn(u"failover: section %1 not attempted (refusal: %2)"_s.arg(index).arg(failureKind(error)));
        } else if (attempt <= (idle ? 1 : m_options.maximumFailovers)) {
            replaced = openReplacement(index, attempt, idle, error);
        } else if (!idle) {
            Log::warn(u"failover: section %1 gave up after %2 attempts"_s.arg(index).arg(m_options.maximumFailovers));
        }
        if (replaced)
            return;
        if (m_totalBytes == 0 && (!m_dictationStarted || refuses)) {
            resolve(STTResult::failure(error));
            return;
        }
    }

    m_sections[index].failure = Failure{error, true};
    if (m_recording) {
        if (m_totalBytes == 0)
            m_failedBeforeAudio = true;
        if (index == m_activeSegment) {
            progress(m_totalBytes == 0 ? u"Cannot connect — recording continues locally"_s
                                       : u"Connection interrupted — recording continues locally"_s);
        }
    }
    if (m_recovering || m_replayingAfterRelease)
        advanceReplay();
    else
        resolveIfFinished();
}

bool DurableSTTSession::openReplacement(int index, int attempt, bool idle, const std::exception_ptr& error)
{
    m_sections[index].failovers = attempt;
    std::shared_ptr<STTSession> replacement;
    try {
        replacement = m_factory();
    } catch (...) {
    }
    if (!replacement) {
        if (!idle)
            Log::warn(u"failover: section %1 attempt %2 could not open a session"_s.arg(index).arg(attempt));
        return false;
    }
    if (replacement->sampleRate() != m_sampleRate) {
        replacement->cancel();
        return false;
    }
    const qint64 from = m_totalBytes - m_currentBytes;
    if (!idle) {
        Log::warn(u"failover: section %1 attempt %2 after %3 at %4 s"_s.arg(index).arg(attempt).arg(
            failureKind(error), seconds2(m_timing.seconds(m_currentBytes))));
    }
    m_sections[index].provider = replacement;
    attach(replacement, index);
    replacement->connect();
    progress(u"Reconnecting…"_s);

    auto caughtUp = std::make_shared<Feed>();
    caughtUp->index = index;
    caughtUp->session = replacement;
    caughtUp->kind = Feed::Kind::failover;
    caughtUp->attempt = attempt;
    caughtUp->from = from;
    caughtUp->offset = from;
    caughtUp->started = m_clock.uptime();
    m_sections[index].feed = caughtUp;
    pump(caughtUp);
    return true;
}

std::pair<qint64, Clock::Duration> DurableSTTSession::feedPace(Feed::Kind kind) const
{
    using std::chrono::milliseconds;
    const qint64 tenth = qint64(m_sampleRate / 10) * 2;
    if (m_engineName.startsWith(u"universal"_s))
        return {tenth, milliseconds(100)};
    if (kind == Feed::Kind::recovery)
        return {tenth, milliseconds(25)};
    return {m_timing.bytes(m_options.catchUpChunk), m_options.catchUpInterval};
}

void DurableSTTSession::pump(const std::shared_ptr<Feed>& f)
{
    const int index = f->index;
    if (terminal() || feed(index) != f || provider(index) != f->session)
        return;
    const qint64 end = f->end.value_or(m_totalBytes);
    const std::weak_ptr<Feed> weak = f;
    auto again = [this, weak](Clock::Duration delay) {
        m_queue.schedule(delay, [this, weak] {
            if (auto current = weak.lock())
                pump(current);
        });
    };

    if (f->offset < end) {
        auto* readiness = dynamic_cast<ReadinessReporting*>(f->session.get());
        if (readiness && m_clock.uptime() - f->started < m_options.catchUpReadyWait && !readiness->isReady()) {
            again(m_options.catchUpReadyPollInterval);
            return;
        }
        if (f->kind == Feed::Kind::failover && !f->connected) {
            f->connected = true;
            if (m_recording)
                progress(QString());
        }
        const auto [bytes, interval] = feedPace(f->kind);
        qint64 n = std::min(end - f->offset, bytes);
        // No step crosses a soft-commit point, so a replacement commits
        // exactly where the provider it replaces did.
        const auto& points = m_sections[index].softCommitOffsets;
        for (qint64 point : points) {
            if (point > f->offset) {
                if (point < f->offset + n)
                    n = point - f->offset;
                break;
            }
        }
        QByteArray data;
        try {
            if (m_archive)
                data = m_archive->read(f->offset, n);
            if (data.isEmpty())
                throw STTError::connection(u"The saved audio ended unexpectedly"_s);
        } catch (...) {
            feedFailed(index, std::current_exception());
            return;
        }
        f->offset += data.size();
        f->session->sendAudio(data);
        if (f->kind != Feed::Kind::failover)
            m_energy.observe(data);
        if (std::find(points.begin(), points.end(), f->offset) != points.end()) {
            if (auto* committing = dynamic_cast<SoftCommittingSTTSession*>(f->session.get()))
                committing->softCommit();
        }
        again(interval);
        return;
    }

    m_sections[index].feed.reset();
    if (f->kind == Feed::Kind::failover) {
        if (!f->connected) {
            f->connected = true;
            if (m_recording)
                progress(QString());
        }
        if (f->from < f->offset) {
            const auto took = std::chrono::duration_cast<std::chrono::milliseconds>(m_clock.uptime() - f->started);
            Log::info(u"failover: section %1 attempt %2 caught up %3 s in %4 ms"_s.arg(index)
                          .arg(f->attempt)
                          .arg(seconds2(m_timing.seconds(f->offset - f->from)))
                          .arg(took.count()));
        }
        if (m_recording && m_speculation.turnOn()) {
            Log::info(u"Speculative finish back on after the reconnect"_s);
        }
    }
    auto work = std::exchange(f->afterAudio, {});
    for (auto& step : work) {
        if (terminal())
            break;
        step();
    }
}

void DurableSTTSession::feedFailed(int index, const std::exception_ptr& error)
{
    auto& failing = m_sections[index];
    failing.feed.reset();
    if (auto session = std::exchange(failing.provider, nullptr))
        session->cancel();
    failing.failure = Failure{error, false};
    if (m_recovering || m_replayingAfterRelease)
        advanceReplay();
    else
        resolveIfFinished();
}

void DurableSTTSession::addAfterAudio(int index, std::function<void()> work)
{
    auto f = feed(index);
    if (!f) {
        work();
        return;
    }
    if (!f->end)
        f->end = m_totalBytes;
    f->afterAudio.push_back(std::move(work));
}

bool DurableSTTSession::replayAfterRelease(const std::vector<int>& indices)
{
    if (!m_allowsReconnect() || !m_archive)
        return false;
    const int count = archivedSectionCount();
    for (int index : indices) {
        const auto* found = section(index);
        if (index >= count || (found && (found->replayedAfterRelease || found->neverReplayAfterRelease)))
            return false;
    }
    for (const auto& [index, entry] : m_sections) {
        if (entry.failure && entry.failure->provider && STTError::refusesReconnect(entry.failure->error))
            return false;
    }
    for (int index : indices) {
        m_sections[index].replayedAfterRelease = true;
        m_sections[index].failure.reset();
    }
    m_replayIndices = indices;
    m_replayingAfterRelease = true;
    const int n = int(indices.size());
    Log::info(u"failover: replaying %1 unfinished section%2 after release"_s.arg(n).arg(n == 1 ? u""_s : u"s"_s));
    progress(u"Reconnecting…"_s);
    advanceReplay();
    return true;
}

void DurableSTTSession::advanceReplay()
{
    if (terminal())
        return;
    if (anyFailure() || m_replayIndices.empty()) {
        resolveIfFinished();
        return;
    }
    const int index = m_replayIndices.front();
    m_replayIndices.erase(m_replayIndices.begin());

    std::shared_ptr<STTSession> session;
    try {
        session = m_factory();
        if (!session)
            throw STTError::connection(u"No transcription session could be made"_s);
    } catch (...) {
        m_sections[index].failure = Failure{std::current_exception(), false};
        resolveIfFinished();
        return;
    }
    if (session->sampleRate() != m_sampleRate) {
        session->cancel();
        m_sections[index].failure
            = Failure{std::make_exception_ptr(STTError::connection(
                          u"Select the original transcription provider to retry this recording"_s)),
                      false};
        resolveIfFinished();
        return;
    }
    m_sections[index].provider = session;
    attach(session, index);
    session->connect();
    // The trailing-silence measure at the end of the replay is this section's own.
    m_energy.beginTurn();

    qint64 from = 0;
    qint64 to = 0;
    const int count = archivedSectionCount();
    if (m_archive && index < count) {
        const auto range = m_archive->segmentRanges()[std::size_t(index)];
        from = range.first;
        to = range.second;
    } else {
        from = qint64(index) * m_sectionBytes;
        to = std::min(qint64(index + 1) * m_sectionBytes, m_totalBytes);
    }
    if (m_recovering)
        progress(u"Recovering section %1 of %2…"_s.arg(index + 1).arg(count));

    auto replay = std::make_shared<Feed>();
    replay->index = index;
    replay->session = session;
    replay->kind = m_recovering ? Feed::Kind::recovery : Feed::Kind::replay;
    replay->attempt = 1;
    replay->from = from;
    replay->offset = from;
    replay->end = to;
    replay->started = m_clock.uptime();
    const std::weak_ptr<STTSession> weakSession = session;
    replay->afterAudio.push_back([this, weakSession, index, bytes = to - from] {
        if (auto current = weakSession.lock())
            finishProvider(current, index, bytes, u"replay"_s, 0);
    });
    m_sections[index].feed = replay;
    pump(replay);
}
