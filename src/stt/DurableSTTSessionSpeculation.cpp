// Keeping the wait at release short: soft commits close stretches of a long
// section at pauses, and a shadow session transcribes the uncommitted audio
// early. The shadow's guess is offered as a tentative transcript while
// recording and, when no speech followed it, answers at release.
#include "stt/DurableSTTSession.h"

#include "stt/SoftCommittingSTTSession.h"
#include "stt/TranscriptJoining.h"

#include "core/log/Log.h"

#include <algorithm>

using namespace Qt::StringLiterals;

void DurableSTTSession::considerSoftCommit()
{
    auto active = provider(m_activeSegment);
    if (!active || !supportsShadowWork(active))
        return;
    auto& committing = dynamic_cast<SoftCommittingSTTSession&>(*active);

    if (auto speculation = m_speculation.current()) {
        const qint64 extra = m_bytesSinceCommit - speculation->coveredBytes;
        if (speculation->committed && extra > 1 && !quietCovers(extra, speculation->windowMark))
            discardSpeculation(u"speech"_s);
        if (m_speculation.current() && m_speculation.heldTooLong())
            discardSpeculation(u"long"_s);
    }

    const qint64 samples = m_bytesSinceCommit / 2;
    const qint64 pause = std::min<qint64>(samples, m_energy.pauseSamples());
    if (!m_speculation.pauseLongEnough(pause)) {
        startShadow();
        return;
    }

    if (committing.supportsSoftCommit() && m_timing.ofSamples(samples) >= m_options.softCommitMinimum
        && m_timing.ofSamples(pause) >= m_options.softCommitPause) {
        const qint64 speech = m_energy.speechSamplesSinceMark();
        if (m_timing.ofSamples(speech) < m_options.softCommitSpeech) {
            startShadow();
            return;
        }
        discardSpeculation(u"commit"_s);
        m_sections[m_activeSegment].softCommitOffsets.push_back(m_totalBytes);
        if (!feed(m_activeSegment))
            committing.softCommit();
        m_turnSoftCommits += 1;
        m_totalSoftCommits += 1;
        Log::info(u"Soft commit: section=%1 n=%2 audioMs=%3 pauseMs=%4 speechMs=%5"_s.arg(m_activeSegment)
                      .arg(m_turnSoftCommits)
                      .arg(samplesMs(samples))
                      .arg(samplesMs(pause))
                      .arg(samplesMs(speech)));
        m_bytesSinceCommit = 0;
        m_speculation.clearHeld();
        m_energy.mark();
        startShadow();
        return;
    }

    const qint64 speech = m_energy.speechSamplesSinceMark();
    if (m_speculation.readyToCommit(m_bytesSinceCommit, m_totalBytes, speech))
        commitShadow(pause, speech);
    startShadow();
}

void DurableSTTSession::startShadow()
{
    if (!m_recording || !m_speculation.wantsShadow(m_bytesSinceCommit, m_totalBytes))
        return;
    auto active = provider(m_activeSegment);
    auto* committing = dynamic_cast<SoftCommittingSTTSession*>(active.get());
    if (!committing || !committing->supportsSpeculativeFinish())
        return;

    std::shared_ptr<STTSession> shadow;
    try {
        shadow = m_factory();
    } catch (...) {
    }
    if (!shadow) {
        turnShadowsOff(u"shadow could not start"_s);
        return;
    }
    const auto alive = m_queue.watch();
    m_speculation.start(shadow, m_activeSegment, [this, alive](const std::shared_ptr<Speculation>& speculation) {
        const std::weak_ptr<Speculation> weak = speculation;
        speculation->session->onFinal = [this, alive, weak](const STTResult& result) {
            if (!alive.alive())
                return;
            m_queue.post([this, weak, result] {
                auto current = weak.lock();
                if (current && current == m_speculation.current())
                    shadowFinished(current, result);
            });
        };
    });
}

void DurableSTTSession::commitShadow(qint64 pause, qint64 speech)
{
    const qint64 held = m_speculation.held().size();
    const qint64 padding = transportPaddingBytes(m_sampleRate, m_activeSegment, held, m_energy.silentSamples(), true);
    m_speculation.commit(m_bytesSinceCommit, m_energy.windowsSinceMark(), m_clock.uptime(), padding);
    Log::info(u"Speculative finish: section=%1 n=%2 audioMs=%3 pauseMs=%4 speechMs=%5"_s.arg(m_activeSegment)
                  .arg(m_speculation.stats().launched)
                  .arg(ms(held))
                  .arg(samplesMs(pause))
                  .arg(samplesMs(speech)));
}

void DurableSTTSession::turnShadowsOff(const QString& why)
{
    invalidateTentativeTranscript();
    if (m_speculation.turnOff())
        Log::warn(u"Speculative finish off for this recording: "_s + why);
}

void DurableSTTSession::shadowFinished(const std::shared_ptr<Speculation>& speculation, const STTResult& result)
{
    if (!speculation->committed) {
        // The shadow ended on its own before it was asked to.
        m_speculation.take();
        turnShadowsOff(u"shadow closed early"_s);
        return;
    }
    if (!result.isSuccess())
        turnShadowsOff(u"shadow failed"_s);
    speculation->result = result;
    if (speculation->released)
        completeSpeculativeFinish(false);
    else if (result.isSuccess())
        publishTentative(speculation, result.text());
}

void DurableSTTSession::publishTentative(const std::shared_ptr<Speculation>& speculation, const QString& text)
{
    if (!m_recording || m_recovering || terminal() || speculation != m_speculation.current()
        || speculation->section != m_activeSegment || m_turnSoftCommits != 0 || text.trimmed().isEmpty())
        return;
    const qint64 extra = m_bytesSinceCommit - speculation->coveredBytes;
    if (extra > 1 && !quietCovers(extra, speculation->windowMark))
        return;
    QStringList pieces;
    if (m_activeSegment > 0 && !m_archive)
        return;
    for (int i = 0; i < m_activeSegment; ++i) {
        auto transcript = archivedTranscript(i);
        if (!transcript)
            return;
        pieces.append(*transcript);
    }
    pieces.append(text);
    const QString candidate = TranscriptJoining::join(pieces);
    const QUuid id = speculation->id;
    m_tentativeTranscriptID = id;
    const std::weak_ptr<Speculation> weak = speculation;
    m_queue.toMain([this, weak, id, candidate] {
        // Checked again right before delivery, so a candidate withdrawn in
        // the meantime never reaches the owner.
        const bool current = m_queue.sync<bool>([this, weak, id] {
            auto speculation = weak.lock();
            return m_recording && !terminal() && speculation && speculation == m_speculation.current()
                && m_tentativeTranscriptID == id;
        });
        if (current && onTentativeTranscript)
            onTentativeTranscript(TentativeTranscriptEvent::candidate(id, candidate));
    });
}

void DurableSTTSession::invalidateTentativeTranscript()
{
    if (!m_tentativeTranscriptID)
        return;
    const QUuid id = *std::exchange(m_tentativeTranscriptID, std::nullopt);
    m_queue.toMain([this, id] {
        if (onTentativeTranscript)
            onTentativeTranscript(TentativeTranscriptEvent::invalidated(id));
    });
}

void DurableSTTSession::discardSpeculation(const QString& reason)
{
    invalidateTentativeTranscript();
    if (m_speculation.discard())
        Log::info(u"Speculative finish discarded: reason="_s + reason);
}

void DurableSTTSession::releaseOnSpeculation(const std::shared_ptr<Speculation>& speculation,
                                             const std::shared_ptr<STTSession>& main)
{
    speculation->released = true;
    Log::info(u"Provider commit: section=%1 reason=end audioMs=%2 softCommits=%3 tail=speculative ready=%4"_s
                  .arg(speculation->section)
                  .arg(ms(m_currentBytes))
                  .arg(m_turnSoftCommits)
                  .arg(speculation->result ? u"true"_s : u"false"_s));
    if (speculation->result) {
        completeSpeculativeFinish(false);
        return;
    }
    if (m_turnSoftCommits > 0) {
        const auto since = m_clock.uptime() - speculation->committedAt;
        const Clock::Duration wait
            = std::max<Clock::Duration>(m_options.speculation.wait - since, std::chrono::milliseconds(100));
        const std::weak_ptr<Speculation> weak = speculation;
        m_queue.schedule(wait, [this, weak] {
            auto current = weak.lock();
            if (current && current == m_speculation.current() && !current->result)
                completeSpeculativeFinish(true);
        });
        return;
    }
    speculation->racing = true;
    finishProvider(main, speculation->section, m_currentBytes, u"end"_s, 0);
}

void DurableSTTSession::completeSpeculativeFinish(bool timedOut)
{
    auto speculation = m_speculation.current();
    if (!speculation || !speculation->released || (!timedOut && !speculation->result))
        return;
    const int index = speculation->section;

    if (speculation->result && speculation->result->isSuccess()) {
        const QString text = speculation->result->text();
        m_speculation.take();
        if (terminal())
            return;
        auto main = provider(index);
        if (!main) {
            if (!speculation->mainFailure && !failed(index)) {
                // The main transcript was taken already; the guess is not needed.
                resolveIfFinished();
                return;
            }
            m_sections[index].failure.reset();
        }
        m_speculation.noteUsed();
        m_tentativeTranscriptID.reset();
        m_releaseTailBytes = 0;
        m_releasePaddingBytes = 0;
        m_releaseTailSkipped = true;
        auto* committing = dynamic_cast<SoftCommittingSTTSession*>(main.get());
        if (main && m_turnSoftCommits > 0 && !speculation->racing && committing) {
            // The section's text is the provider's committed pieces followed by the guess.
            m_sections[index].suffix = text;
            const std::weak_ptr<STTSession> weak = main;
            addAfterAudio(index, [weak] {
                if (auto current = weak.lock())
                    dynamic_cast<SoftCommittingSTTSession&>(*current).finishCommitted(true);
            });
            return;
        }
        if (speculation->mainFailure)
            Log::info(u"Speculative transcript used after the main commit failed: section=%1"_s.arg(index));
        m_sections[index].dropProvider();
        if (main)
            main->cancel();
        if (m_archive) {
            try {
                m_archive->recordTranscript(text, index);
            } catch (...) {
                m_sections[index].failure = Failure{std::current_exception(), false};
                resolveIfFinished();
                return;
            }
        }
        publishStable();
        resolveIfFinished();
        return;
    }

    const QString reason = timedOut ? u"timed out"_s : u"failed"_s;
    if (speculation->racing) {
        discardSpeculation(reason);
        if (speculation->mainFailure && !terminal()) {
            m_sections[index].failure = *speculation->mainFailure;
        } else if (provider(index) || !failed(index)) {
            // The main provider's own answer settles the section.
            if (!provider(index))
                resolveIfFinished();
            return;
        }
        if (terminal())
            return;
        if (m_recovering || m_replayingAfterRelease)
            advanceReplay();
        else
            resolveIfFinished();
        return;
    }
    m_speculation.take();
    speculation->session->cancel();
    Log::warn(u"Speculative finish %1; committing the recording's tail instead"_s.arg(reason));
    if (terminal())
        return;
    if (auto main = provider(index))
        finishProvider(main, index, m_currentBytes, u"end"_s, m_turnSoftCommits);
}
