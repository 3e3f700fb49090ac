// How the durable session ends: the release finishes every section, each
// section's transcript is saved, and once nothing is pending the recording
// resolves into one joined text or one error, exactly once.
#include "stt/DurableSTTSession.h"

#include "net/ConnectionFailureMessage.h"
#include "stt/SoftCommittingSTTSession.h"
#include "stt/TranscriptJoining.h"

#include "core/log/Log.h"
#include "product/STTError.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

QString flag(bool value)
{
    return value ? u"true"_s : u"false"_s;
}

}

qint64 DurableSTTSession::transportPaddingBytes(double sampleRate, int index, qint64 bytes,
                                                qint64 trailingSilentSamples, bool rightContext)
{
    if (bytes <= 0)
        return 0;
    const qint64 minimumBytes = qint64(0.15 * sampleRate) * 2;
    const qint64 padBytes = PCMTiming(sampleRate).bytes(tailPadding);
    const qint64 trailing = std::min(trailingSilentSamples, bytes / 2);
    qint64 padding = padBytes;
    if (!rightContext || trailing >= qint64(0.5 * sampleRate) || (index == 0 && bytes < minimumBytes))
        padding = 0;
    // A later section never goes out shorter than 0.15 s.
    if (index > 0 && bytes < minimumBytes)
        padding = std::max(padding, minimumBytes - bytes);
    return padding;
}

std::exception_ptr DurableSTTSession::unfinishedError(const std::exception_ptr& error, bool provider)
{
    if (!error)
        return std::make_exception_ptr(STTError::incomplete(STTError::connectionLostMessage()));
    if (!provider)
        return error;
    if (STTError::refusesReconnect(error))
        return STTError::refusalCardError(error);
    try {
        std::rethrow_exception(error);
    } catch (const STTError& e) {
        if (e.kind() == STTError::Kind::timeout)
            return std::make_exception_ptr(STTError::incomplete(u"Transcription timed out."_s));
    } catch (...) {
    }
    return std::make_exception_ptr(STTError::incomplete(STTError::connectionLostMessage()));
}

void DurableSTTSession::finishProvider(const std::shared_ptr<STTSession>& session, int index, qint64 bytes,
                                       const QString& reason, int softCommits)
{
    auto* committing = dynamic_cast<SoftCommittingSTTSession*>(session.get());
    const std::weak_ptr<STTSession> weak = session;
    const bool atEnd = reason == u"end"_s;
    if (softCommits > 0 && committing) {
        const bool skipTail = m_bytesSinceCommit < 2
            || (m_energy.lastWindowQuiet() && quietRunSamples() >= m_bytesSinceCommit / 2
                && m_energy.speechSamples(0) == 0);
        if (skipTail) {
            if (atEnd) {
                m_releaseTailBytes = 0;
                m_releasePaddingBytes = 0;
                m_releaseTailSkipped = true;
            }
            Log::info(
                u"Provider commit: section=%1 reason=%2 audioMs=%3 softCommits=%4 tailMs=%5 tail=skipped"_s.arg(index)
                    .arg(reason)
                    .arg(ms(bytes))
                    .arg(softCommits)
                    .arg(ms(m_bytesSinceCommit)));
            addAfterAudio(index, [weak] {
                if (auto current = weak.lock())
                    dynamic_cast<SoftCommittingSTTSession&>(*current).finishCommitted(false);
            });
            return;
        }
    }
    const qint64 padding = transportPaddingBytes(m_sampleRate, index, bytes, m_energy.silentSamples(),
                                                 !m_engineName.startsWith(u"universal"_s));
    const qint64 tail = softCommits > 0 ? m_bytesSinceCommit : bytes;
    if (atEnd) {
        m_releaseTailBytes = tail;
        m_releasePaddingBytes = padding;
        m_releaseTailSkipped = false;
    }
    QString line
        = u"Provider commit: section=%1 reason=%2 audioMs=%3 paddingMs=%4"_s.arg(index).arg(reason).arg(ms(bytes)).arg(
            ms(padding));
    if (softCommits > 0)
        line += u" softCommits=%1 tailMs=%2"_s.arg(softCommits).arg(ms(tail));
    Log::info(line);
    addAfterAudio(index, [weak, padding] {
        auto current = weak.lock();
        if (!current)
            return;
        if (padding > 0)
            current->sendAudio(QByteArray(padding, '\0'));
        current->finish();
    });
}

void DurableSTTSession::doFinish()
{
    if (!m_recording || terminal())
        return;
    m_recording = false;
    m_releasedAt = m_clock.uptime();
    const int index = m_activeSegment;

    try {
        if (m_currentBytes > 0 && m_archive)
            m_archive->finishSegment(m_totalBytes);
        closeArchive();
    } catch (...) {
        m_sections[index].failure = Failure{std::current_exception(), false};
    }

    if (m_currentBytes > 0) {
        const bool pauseOnly = m_sectionStartedInPause && m_turnSoftCommits == 0 && m_energy.speechSamples(0) == 0
            && m_energy.lastWindowQuiet() && quietRunSamples() >= m_currentBytes / 2;
        auto active = provider(index);
        if (pauseOnly) {
            discardSpeculation(u"pause-only section"_s);
            auto& last = m_sections[index];
            last.feed.reset();
            if (active) {
                last.provider.reset();
                active->cancel();
            }
            if (last.failure && last.failure->provider)
                last.failure.reset();
            last.neverReplayAfterRelease = true;
            try {
                if (m_archive)
                    m_archive->recordTranscript(QString(), index);
            } catch (...) {
                last.failure = Failure{std::current_exception(), false};
            }
            m_releaseTailBytes = 0;
            m_releasePaddingBytes = 0;
            m_releaseTailSkipped = true;
            Log::info(u"Provider commit: section=%1 reason=end audioMs=%2 tail=pause-only skipped"_s.arg(index).arg(
                ms(m_currentBytes)));
        } else if (active) {
            auto speculation = m_speculation.current();
            bool settled = false;
            if (speculation && speculation->committed && speculation->section == index) {
                const qint64 extra = m_bytesSinceCommit - speculation->coveredBytes;
                if (extra < 2 || quietCovers(extra, speculation->windowMark)) {
                    releaseOnSpeculation(speculation, active);
                    settled = true;
                }
            }
            if (!settled) {
                discardSpeculation(u"released after speech"_s);
                finishProvider(active, index, m_currentBytes, u"end"_s, m_turnSoftCommits);
            }
        } else {
            discardSpeculation(u"no session"_s);
        }
    } else {
        // An empty last section, opened at a boundary just before the release, never counts.
        discardSpeculation(u"empty"_s);
        auto& last = m_sections[index];
        last.feed.reset();
        if (auto active = std::exchange(last.provider, nullptr))
            active->cancel();
        last.failure.reset();
    }

    const int sections = std::max(archivedSectionCount(), 1);
    progress(sections == 1 ? u"Finishing 1 recorded section…"_s : u"Finishing %1 recorded sections…"_s.arg(sections));
    resolveIfFinished();
}

void DurableSTTSession::sectionTranscript(int index, const QString& received)
{
    if (auto speculation = m_speculation.current();
        speculation && speculation->section == index && speculation->released)
        discardSpeculation(u"main transcript first"_s);
    auto& answered = m_sections[index];
    answered.dropProvider();
    QString text = received;
    if (auto suffix = std::exchange(answered.suffix, std::nullopt))
        text = TranscriptJoining::joinPieces({text, *suffix});
    if (m_archive) {
        try {
            m_archive->recordTranscript(text, index);
            publishStable();
        } catch (...) {
            answered.failure = Failure{std::current_exception(), false};
        }
    } else {
        publishStable();
    }
    if (m_recovering || m_replayingAfterRelease)
        advanceReplay();
    else
        resolveIfFinished();
}

void DurableSTTSession::resolveIfFinished()
{
    const auto& speculation = m_speculation.current();
    if (m_recording || anyProvider() || (speculation && speculation->released) || terminal())
        return;
    const int count = archivedSectionCount();
    std::vector<int> missing;
    for (int i = 0; i < count; ++i) {
        if (!archivedTranscript(i))
            missing.push_back(i);
    }
    for (const auto& [index, entry] : m_sections) {
        if (entry.failure && std::find(missing.begin(), missing.end(), index) == missing.end())
            missing.push_back(index);
    }
    std::sort(missing.begin(), missing.end());

    if (!missing.empty()) {
        if (!m_recovering && replayAfterRelease(missing))
            return;
        const int first = missing.front();
        std::optional<Failure> failure;
        if (const auto* found = section(first))
            failure = found->failure;
        const QString cause = !failure ? u"no transcript"_s
            : failure->provider        ? failureKind(failure->error)
                                       : u"local"_s;
        Log::warn(u"Recording unfinished: section=%1 of %2 cause=%3"_s.arg(first).arg(std::max(count, 1)).arg(cause));
        if (m_archive)
            m_archive->recordFailure(failure ? describe(failure->error) : u"A section did not finish"_s);
        std::exception_ptr error;
        std::optional<QString> networkMessage;
        if (failure && failure->provider && m_failedBeforeAudio)
            networkMessage = ConnectionFailureMessage::forError(failure->error);
        if (networkMessage)
            error = std::make_exception_ptr(STTError::incomplete(*networkMessage));
        else
            error = unfinishedError(failure ? failure->error : nullptr, failure ? failure->provider : false);
        resolve(STTResult::failure(error));
        return;
    }

    QStringList pieces;
    for (int i = 0; i < count; ++i) {
        if (auto transcript = archivedTranscript(i))
            pieces.append(*transcript);
    }
    resolve(STTResult::success(TranscriptJoining::join(pieces)));
}

void DurableSTTSession::dropAllWork()
{
    invalidateTentativeTranscript();
    if (auto speculation = m_speculation.take())
        speculation->session->cancel();
    std::vector<std::shared_ptr<STTSession>> providers;
    for (auto& [index, entry] : m_sections) {
        if (auto f = std::exchange(entry.feed, nullptr))
            f->afterAudio.clear();
        if (auto session = std::exchange(entry.provider, nullptr))
            providers.push_back(std::move(session));
    }
    for (auto& session : providers)
        session->cancel();
    m_speculation.clearHeld();
}

void DurableSTTSession::resolve(const STTResult& result)
{
    if (terminal())
        return;
    m_resolved = true;
    m_recording = false;
    dropAllWork();
    if (result.isSuccess() && m_archive)
        m_archive->clearFailure();
    try {
        // Once the archive was sealed at the release, every later change to
        // the manifest was written by the call that made it, so a success
        // goes out without writing the same manifest again.
        closeArchive(!(result.isSuccess() && m_archive && !m_archive->hasWriter()));
    } catch (const std::exception&) {
        // The audio is on disk; a failed last checkpoint leaves an older manifest.
    }
    if (!result.isSuccess() && m_archive)
        m_archive->releaseOwnership();
    if (m_releasedAt)
        m_releaseToTranscript = m_clock.uptime() - *m_releasedAt;

    if (m_totalBytes > 0 || m_archive) {
        const auto& shadows = m_speculation.stats();
        const int replayed = int(std::count_if(m_sections.begin(), m_sections.end(),
                                               [](const auto& entry) { return entry.second.replayedAfterRelease; }));
        QString line = u"Recording finalized: seconds=%1 segments=%2 complete=%3 archived=%4 failovers=%5 "
                       u"replayedAfterRelease=%6"_s.arg(QString::number(m_timing.seconds(m_totalBytes), 'f', 2))
                           .arg(archivedSectionCount())
                           .arg(flag(result.isSuccess()), flag(m_archive != nullptr))
                           .arg(totalFailovers())
                           .arg(replayed);
        if (m_releasedAt && !m_recovering) {
            line += u" softCommits=%1 speculations=%2 discarded=%3 speculativeFinish=%4 guessedMs=%5 shadowSentMs=%6 "
                    u"shadowFailed=%7 tailMs=%8 tailPaddingMs=%9"_s.arg(m_totalSoftCommits)
                        .arg(shadows.launched)
                        .arg(shadows.discarded)
                        .arg(flag(shadows.used))
                        .arg(ms(shadows.guessedBytes))
                        .arg(ms(shadows.shadowSentBytes))
                        .arg(flag(shadows.shadowFailed))
                        .arg(ms(m_releaseTailBytes))
                        .arg(ms(m_releasePaddingBytes));
            line += u" tailSkipped=%1 releaseToTranscriptMs=%2"_s.arg(flag(m_releaseTailSkipped))
                        .arg(m_releaseToTranscript ? qint64(
                                 std::chrono::duration_cast<std::chrono::milliseconds>(*m_releaseToTranscript).count())
                                                   : qint64(-1));
        }
        Log::info(line);
    }

    m_queue.toMain([this, result] {
        if (m_cancelCalled)
            return;
        auto final = std::exchange(onFinal, nullptr);
        onPartial = nullptr;
        onProgress = nullptr;
        onStableText = nullptr;
        onTentativeTranscript = nullptr;
        // The owner may drop this object from inside its callback.
        if (final)
            final(result);
    });
}

void DurableSTTSession::closeArchive(bool writeManifest)
{
    if (m_archive && writeManifest) {
        try {
            m_archive->close();
        } catch (...) {
            if (auto sealed = std::exchange(m_meetingAudioSealed, nullptr))
                sealed(std::nullopt, m_sampleRate);
            throw;
        }
    }
    std::optional<QString> url;
    if (m_archive)
        url = m_archive->audioURL();
    if (auto sealed = std::exchange(m_meetingAudioSealed, nullptr))
        sealed(url, m_sampleRate);
}

void DurableSTTSession::doCancel()
{
    // A resolved recording keeps what its resolution left: the result is out.
    if (m_resolved)
        return;
    m_cancelled = true;
    m_recording = false;
    dropAllWork();
    try {
        closeArchive();
    } catch (const std::exception&) {
    }
    if (m_archive)
        m_archive->releaseOwnership();
}
