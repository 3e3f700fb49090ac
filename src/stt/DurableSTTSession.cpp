#include "stt/DurableSTTSession.h"

#include "stt/ResponsivenessReporting.h"
#include "stt/SoftCommittingSTTSession.h"
#include "stt/TranscriptJoining.h"

#include "core/error/ErrorText.h"
#include "core/error/FileError.h"
#include "core/log/Log.h"
#include "core/time/LiveClock.h"
#include "product/STTError.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <cmath>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

namespace {

// A link in place of the recordings folder would send every recording (and
// the deletion of finished ones) somewhere else.
void refuseLinkedRoot(const QString& root)
{
    struct stat info { };
    const QByteArray name = QFile::encodeName(QDir::cleanPath(QDir(root).absolutePath()));
    if (::lstat(name.constData(), &info) == 0 && S_ISLNK(info.st_mode))
        throw FileError(FileError::Kind::symlink, u"%1 is a symbolic link"_s.arg(root));
}

}

// MARK: creation

DurableSTTSession::DurableSTTSession(std::shared_ptr<STTSession> first, Factory factory, Options options)
    : m_options(std::move(options))
    , m_sampleRate(first->sampleRate())
    , m_timing(m_sampleRate)
    , m_engineName(first->engineName())
    , m_sectionBytes(m_timing.bytes(m_options.section))
    , m_factory(std::move(factory))
    , m_clock(m_options.clock ? *m_options.clock : static_cast<Clock&>(LiveClock::shared()))
    , m_queue(u"com.vek.vorlentic.durable-stt"_s, m_clock)
    , m_energy(m_sampleRate)
    , m_speculation(m_timing, m_options.speculation)
{
    if (m_options.archiveRoot.isEmpty())
        m_options.archiveRoot = RecordingArchive::root();
    if (m_options.configuration)
        m_configuration = m_options.configuration->archived(m_options.connectionMode);
    m_sections[0].provider = std::move(first);
}

DurableSTTSession::DurableSTTSession(std::shared_ptr<STTSession> first, Factory factory)
    : DurableSTTSession(std::move(first), std::move(factory), Options())
{
}

namespace {

// A saved recording keeps the section length and folder it was made with.
DurableSTTSession::Options recordingsOwn(DurableSTTSession::Options options, const RecordingArchive& archive)
{
    const PCMTiming timing(archive.manifest().sampleRate);
    options.section = timing.ofBytes(archive.manifest().segmentBytes);
    options.archiveRoot = QDir::cleanPath(archive.directory() + u"/.."_s);
    return options;
}

}

DurableSTTSession::DurableSTTSession(std::unique_ptr<RecordingArchive> archive, Factory factory, Options options)
    : m_options(recordingsOwn(std::move(options), *archive))
    , m_sampleRate(archive->manifest().sampleRate)
    , m_timing(m_sampleRate)
    , m_engineName(archive->manifest().engine)
    , m_sectionBytes(archive->manifest().segmentBytes)
    , m_factory(std::move(factory))
    , m_clock(m_options.clock ? *m_options.clock : static_cast<Clock&>(LiveClock::shared()))
    , m_queue(u"com.vek.vorlentic.durable-stt"_s, m_clock)
    , m_archive(std::move(archive))
    , m_recording(false)
    , m_recovering(true)
    , m_totalBytes(m_archive->manifest().byteCount)
    , m_energy(m_sampleRate)
    , m_speculation(m_timing, m_options.speculation)
{
}

std::unique_ptr<DurableSTTSession> DurableSTTSession::recover(const QString& directory, Factory factory,
                                                              Options options)
{
    Clock& chosen = options.clock ? *options.clock : static_cast<Clock&>(LiveClock::shared());
    options.clock = &chosen;
    auto archive = std::make_unique<RecordingArchive>(directory, true, chosen);
    return std::unique_ptr<DurableSTTSession>(
        new DurableSTTSession(std::move(archive), std::move(factory), std::move(options)));
}

std::unique_ptr<DurableSTTSession> DurableSTTSession::recover(const QString& directory, Factory factory)
{
    return recover(directory, std::move(factory), Options());
}

DurableSTTSession::~DurableSTTSession()
{
    m_queue.end([this] {
        for (auto& [index, section] : m_sections) {
            if (section.feed)
                section.feed->afterAudio.clear();
            section.feed.reset();
        }
        m_speculation.take();
        // Providers are dropped here, on the queue they were driven from.
        m_sections.clear();
        m_archive.reset();
    });
}

// MARK: plumbing

void DurableSTTSession::progress(const QString& text)
{
    m_queue.toMain([this, text] {
        if (onProgress)
            onProgress(text);
    });
}

int DurableSTTSession::archivedSectionCount() const
{
    return m_archive ? int(m_archive->segmentRanges().size()) : 0;
}

std::optional<QString> DurableSTTSession::archivedTranscript(int index) const
{
    if (!m_archive)
        return std::nullopt;
    const auto& transcripts = m_archive->manifest().transcripts;
    auto it = transcripts.constFind(QString::number(index));
    if (it == transcripts.constEnd())
        return std::nullopt;
    return *it;
}

const DurableSection* DurableSTTSession::section(int index) const
{
    auto it = m_sections.find(index);
    return it == m_sections.end() ? nullptr : &it->second;
}

std::shared_ptr<STTSession> DurableSTTSession::provider(int index) const
{
    const auto* found = section(index);
    return found ? found->provider : nullptr;
}

std::shared_ptr<DurableSTTSession::Feed> DurableSTTSession::feed(int index) const
{
    const auto* found = section(index);
    return found ? found->feed : nullptr;
}

bool DurableSTTSession::failed(int index) const
{
    const auto* found = section(index);
    return found && found->failure;
}

bool DurableSTTSession::anyFailure() const
{
    return std::any_of(m_sections.begin(), m_sections.end(),
                       [](const auto& entry) { return bool(entry.second.failure); });
}

bool DurableSTTSession::anyProvider() const
{
    return std::any_of(m_sections.begin(), m_sections.end(),
                       [](const auto& entry) { return bool(entry.second.provider); });
}

bool DurableSTTSession::anyCatchUp() const
{
    return std::any_of(m_sections.begin(), m_sections.end(), [](const auto& entry) {
        return entry.second.feed && entry.second.feed->kind == Feed::Kind::failover;
    });
}

int DurableSTTSession::totalFailovers() const
{
    int total = 0;
    for (const auto& [index, section] : m_sections)
        total += section.failovers;
    return total;
}

bool DurableSTTSession::supportsShadowWork(const std::shared_ptr<STTSession>& session) const
{
    auto* committing = dynamic_cast<SoftCommittingSTTSession*>(session.get());
    return committing && (committing->supportsSoftCommit() || committing->supportsSpeculativeFinish());
}

qint64 DurableSTTSession::quietRunSamples() const
{
    if (!m_energy.lastWindowQuiet())
        return 0;
    return qint64(m_energy.lowEnergySamples()) + m_energy.samplesInOpenWindow();
}

bool DurableSTTSession::quietCovers(qint64 extraBytes, int windowMark) const
{
    return m_energy.lastWindowQuiet() && quietRunSamples() >= extraBytes / 2 && m_energy.speechSamples(windowMark) == 0;
}

QString DurableSTTSession::describe(const std::exception_ptr& error)
{
    return ErrorText::userTextOf(error);
}

// MARK: STTSession

bool DurableSTTSession::isUsable() const
{
    auto session = m_queue.sync<std::shared_ptr<STTSession>>([this] { return activeIdleSession(); });
    return session && session->isUsable();
}

std::shared_ptr<STTSession> DurableSTTSession::activeIdleSession() const
{
    if (m_cancelled || m_resolved || !m_recording || anyFailure())
        return nullptr;
    return provider(m_activeSegment);
}

bool DurableSTTSession::isReady() const
{
    auto session = m_queue.sync<std::shared_ptr<STTSession>>([this] { return activeIdleSession(); });
    if (!session)
        return false;
    if (auto* readiness = dynamic_cast<ReadinessReporting*>(session.get()))
        return readiness->isReady();
    return session->isUsable();
}

bool DurableSTTSession::renewalDue() const
{
    auto session = m_queue.sync<std::shared_ptr<STTSession>>([this] { return activeIdleSession(); });
    auto* health = dynamic_cast<IdleSessionHealthReporting*>(session.get());
    return health && health->renewalDue();
}

std::optional<QString> DurableSTTSession::reuseFailureReason() const
{
    auto session = m_queue.sync<std::shared_ptr<STTSession>>([this] { return activeIdleSession(); });
    if (!session)
        return u"closed"_s;
    if (auto* health = dynamic_cast<IdleSessionHealthReporting*>(session.get())) {
        if (auto reason = health->reuseFailureReason())
            return reason;
    }
    if (session->isUsable())
        return std::nullopt;
    return u"closed"_s;
}

void DurableSTTSession::probeIdleConnection(std::function<void()> pong)
{
    auto session = m_queue.sync<std::shared_ptr<STTSession>>([this] { return activeIdleSession(); });
    if (auto* health = dynamic_cast<IdleSessionHealthReporting*>(session.get()))
        health->probeIdleConnection(std::move(pong));
}

void DurableSTTSession::connect()
{
    m_queue.post([this] { doConnect(); });
}

void DurableSTTSession::sendAudio(const QByteArray& pcm)
{
    if (pcm.isEmpty())
        return;
    m_queue.post([this, pcm] { doSendAudio(pcm); });
}

void DurableSTTSession::finish()
{
    m_queue.post([this] { doFinish(); });
}

void DurableSTTSession::cancel()
{
    m_cancelCalled = true;
    m_queue.post([this] { doCancel(); });
}

// MARK: operations for the owner

void DurableSTTSession::setAllowsReconnect(std::function<bool()> allows)
{
    m_queue.post([this, allows = std::move(allows)] { m_allowsReconnect = allows ? allows : [] { return true; }; });
}

void DurableSTTSession::configureRecovery(const QString& mode, const std::optional<QString>& translationTarget)
{
    m_queue.post([this, mode, translationTarget] {
        if (terminal())
            return;
        // Attempts made while a pre-opened session waited do not count
        // against the dictation.
        if (m_totalBytes == 0) {
            for (auto& [index, section] : m_sections)
                section.failovers = 0;
        }
        m_dictationStarted = true;
        m_recoveryMode = mode;
        m_recoveryTranslationTarget = translationTarget;
        if (m_archive)
            m_archive->recordMode(mode, translationTarget);
    });
}

void DurableSTTSession::checkpointRecording()
{
    m_queue.sync([this] {
        if (m_cancelled || !m_archive)
            return;
        try {
            m_archive->close();
        } catch (const std::exception&) {
            // The recording stays owned; the next close or checkpoint tries again.
        }
    });
}

void DurableSTTSession::releaseRecoveryOwnership()
{
    m_queue.sync([this] {
        if (m_archive)
            m_archive->releaseOwnership();
    });
}

void DurableSTTSession::discardRecording()
{
    m_queue.sync([this] {
        if (!m_archive)
            return;
        try {
            m_archive->remove();
        } catch (const std::exception&) {
            Log::warn(u"Could not delete a recording folder"_s);
        }
        m_archive.reset();
    });
}

bool DurableSTTSession::keepRecordingAfterEmptyResult(std::optional<QDateTime> at)
{
    return m_queue.sync<bool>([this, at] {
        if (!m_archive || m_archive->manifest().byteCount == 0)
            return false;
        try {
            m_archive->keepAfterEmptyResult(at.value_or(m_clock.wallTime().toUTC()));
            return true;
        } catch (const std::exception&) {
            Log::warn(u"Empty-result recording retention failed (metadata only)"_s);
            return false;
        }
    });
}

void DurableSTTSession::observeMeetingAudioSealed(MeetingAudioSealed sealed)
{
    m_queue.post([this, sealed = std::move(sealed)] {
        if (m_recording && !terminal()) {
            m_meetingAudioSealed = sealed;
            return;
        }
        if (sealed)
            sealed(std::nullopt, m_sampleRate);
    });
}

// MARK: reporting

std::optional<QString> DurableSTTSession::recoveryURL() const
{
    return m_queue.sync<std::optional<QString>>([this]() -> std::optional<QString> {
        if (!m_archive)
            return std::nullopt;
        return m_archive->directory();
    });
}

Clock::Duration DurableSTTSession::captured() const
{
    return m_queue.sync<Clock::Duration>([this] { return m_timing.ofBytes(m_totalBytes); });
}

DurableSTTSession::FailoverCounts DurableSTTSession::failoverCounts() const
{
    return m_queue.sync<FailoverCounts>([this] {
        FailoverCounts counts;
        counts.failovers = totalFailovers();
        counts.replayedAfterRelease = int(std::count_if(
            m_sections.begin(), m_sections.end(), [](const auto& entry) { return entry.second.replayedAfterRelease; }));
        return counts;
    });
}

bool DurableSTTSession::isCatchingUp() const
{
    return m_queue.sync<bool>([this] { return anyCatchUp(); });
}

bool DurableSTTSession::isRecoveringAfterRelease() const
{
    struct Answer {
        bool lost = false;
        std::vector<std::shared_ptr<STTSession>> pending;
    };
    auto answer = m_queue.sync<Answer>([this] {
        Answer result;
        if (m_recording || m_recovering || terminal())
            return result;
        const auto& speculation = m_speculation.current();
        if (m_replayingAfterRelease || anyCatchUp() || (speculation && speculation->mainFailure)) {
            result.lost = true;
            return result;
        }
        for (const auto& [index, section] : m_sections) {
            if (section.provider)
                result.pending.push_back(section.provider);
        }
        if (speculation && speculation->released && !speculation->result)
            result.pending.push_back(speculation->session);
        return result;
    });
    if (answer.lost)
        return true;
    if (answer.pending.empty())
        return false;
    return std::all_of(answer.pending.begin(), answer.pending.end(), [](const auto& session) {
        auto* responsiveness = dynamic_cast<ResponsivenessReporting*>(session.get());
        return responsiveness && responsiveness->seemsUnresponsiveAfterCommit();
    });
}

DurableSTTSession::CommitStats DurableSTTSession::commitStats() const
{
    return m_queue.sync<CommitStats>([this] {
        const auto& shadows = m_speculation.stats();
        CommitStats stats;
        stats.softCommits = m_totalSoftCommits;
        stats.tail = m_timing.ofBytes(m_releaseTailBytes);
        stats.tailSkipped = m_releaseTailSkipped;
        stats.releaseToTranscript = m_releaseToTranscript;
        stats.speculations = shadows.launched;
        stats.speculativeFinish = shadows.used;
        stats.guessed = m_timing.ofBytes(shadows.guessedBytes);
        stats.shadowSent = m_timing.ofBytes(shadows.shadowSentBytes);
        stats.shadowFailed = shadows.shadowFailed;
        return stats;
    });
}

qsizetype DurableSTTSession::heldShadowAudioBytes() const
{
    return m_queue.sync<qsizetype>([this] { return m_speculation.held().size(); });
}

// MARK: connecting and the audio intake

void DurableSTTSession::doConnect()
{
    if (terminal())
        return;
    if (!m_recovering) {
        if (auto first = provider(0)) {
            attach(first, 0);
            first->connect();
        }
        return;
    }
    m_replayIndices.clear();
    const int count = archivedSectionCount();
    for (int i = 0; i < count; ++i) {
        if (!archivedTranscript(i))
            m_replayIndices.push_back(i);
    }
    advanceReplay();
}

void DurableSTTSession::doSendAudio(const QByteArray& data)
{
    if (!m_recording || terminal() || data.isEmpty())
        return;
    // Every byte is on disk before anything else is done with it.
    try {
        if (!m_archive) {
            refuseLinkedRoot(m_options.archiveRoot);
            m_archive = std::make_unique<RecordingArchive>(m_sampleRate, m_engineName, m_options.section,
                                                           m_options.archiveRoot, m_configuration, m_recoveryMode,
                                                           m_recoveryTranslationTarget, m_clock);
        }
        m_archive->append(data);
    } catch (...) {
        const QString description = describe(std::current_exception());
        if (m_archive)
            m_archive->recordFailure(description);
        resolve(STTResult::failure(
            std::make_exception_ptr(STTError::connection(u"Could not save microphone audio: "_s + description))));
        return;
    }

    const qint64 cap = m_sectionBytes;
    const qint64 boundaryPause = m_timing.samples(m_options.boundaryPause);
    qsizetype offset = 0;
    while (offset < data.size() && !terminal()) {
        const qint64 n = std::min<qint64>(cap - m_currentBytes, data.size() - offset);
        const QByteArray piece = (offset == 0 && n == data.size()) ? data : data.mid(offset, n);
        offset += n;

        auto active = provider(m_activeSegment);
        if (active && !feed(m_activeSegment))
            active->sendAudio(piece);
        m_energy.observe(piece);
        m_currentBytes += n;
        m_totalBytes += n;
        m_bytesSinceCommit += n;
        if (active && supportsShadowWork(active))
            m_speculation.hold(piece);

        const qint64 pause = std::min<qint64>(m_currentBytes / 2, m_energy.pauseSamples());
        const bool boundary = m_currentBytes == cap || (m_currentBytes >= cap * 3 / 4 && pause >= boundaryPause);
        if (!boundary) {
            if (m_recording && !m_recovering)
                considerSoftCommit();
            continue;
        }
        sectionBoundary();
    }
}

void DurableSTTSession::sectionBoundary()
{
    const int index = m_activeSegment;
    const qint64 cap = m_sectionBytes;
    try {
        m_archive->finishSegment(m_totalBytes);
    } catch (...) {
        m_sections[index].failure = Failure{std::current_exception(), false};
    }
    if (auto active = provider(index)) {
        finishProvider(active, index, m_currentBytes, m_currentBytes == cap ? u"cap"_s : u"pause"_s, m_turnSoftCommits);
    }
    discardSpeculation(u"section"_s);
    m_sectionStartedInPause = m_currentBytes != cap;

    m_activeSegment += 1;
    m_currentBytes = 0;
    m_bytesSinceCommit = 0;
    m_turnSoftCommits = 0;
    m_speculation.clearHeld();
    m_energy.beginTurn();

    std::shared_ptr<STTSession> next;
    try {
        next = m_factory();
        if (!next)
            throw STTError::connection(u"No transcription session could be made"_s);
    } catch (...) {
        m_sections[m_activeSegment].failure = Failure{std::current_exception(), false};
    }
    if (next) {
        m_sections[m_activeSegment].provider = next;
        attach(next, m_activeSegment);
        next->connect();
    }

    if (anyFailure()) {
        progress(u"Connection interrupted — recording continues locally"_s);
    } else {
        const int saved = m_activeSegment;
        progress(u"Recording — %1 %2"_s.arg(saved).arg(saved == 1 ? u"section saved"_s : u"sections saved"_s));
    }
}

void DurableSTTSession::attach(const std::shared_ptr<STTSession>& session, int index)
{
    const std::weak_ptr<STTSession> weak = session;
    const auto alive = m_queue.watch();
    // Each handler hops to the queue and acts only while the section is
    // still served by this very provider.
    auto onQueue = [this, alive, weak, index](auto work) {
        if (!alive.alive())
            return;
        m_queue.post([this, weak, index, work = std::move(work)] {
            auto current = weak.lock();
            if (!current || provider(index) != current || terminal())
                return;
            work(current);
        });
    };
    session->onPartial = [onQueue, index, this](const QString& text) {
        onQueue([this, index, text](const std::shared_ptr<STTSession>&) { handlePartial(index, text); });
    };
    if (auto* stable = dynamic_cast<StableTextProviding*>(session.get())) {
        stable->onStableText = [onQueue, index, this](const QString& text) {
            onQueue([this, index, text](const std::shared_ptr<STTSession>&) { handleStable(index, text); });
        };
    }
    session->onFinal = [onQueue, index, this](const STTResult& result) {
        onQueue([this, index, result](const std::shared_ptr<STTSession>&) {
            if (result.isSuccess())
                sectionTranscript(index, result.text());
            else
                providerFailed(index, result.error());
        });
    };
}

void DurableSTTSession::handlePartial(int index, const QString& text)
{
    m_sections[index].partial = text;
    const int count = std::max(archivedSectionCount(), 1);
    QStringList pieces;
    for (int i = 0; i < count; ++i) {
        if (auto transcript = archivedTranscript(i)) {
            pieces.append(*transcript);
        } else if (const auto* found = section(i); found && found->partial) {
            pieces.append(*found->partial);
        }
    }
    const QString joined = TranscriptJoining::join(pieces);
    m_queue.toMain([this, joined] {
        if (onPartial)
            onPartial(joined);
    });
}

void DurableSTTSession::handleStable(int index, const QString& text)
{
    m_sections[index].stableText = text;
    publishStable();
}

void DurableSTTSession::publishStable()
{
    if (terminal())
        return;
    const int count = std::max(archivedSectionCount(), m_activeSegment + 1);
    QStringList pieces;
    if (!m_archive) {
        if (const auto* first = section(0); first && first->stableText)
            pieces.append(*first->stableText);
    } else {
        for (int i = 0; i < count; ++i) {
            if (auto transcript = archivedTranscript(i)) {
                pieces.append(*transcript);
                continue;
            }
            if (const auto* found = section(i); found && found->stableText)
                pieces.append(*found->stableText);
            break;
        }
    }
    const QString text = TranscriptJoining::join(pieces);
    if (text.isEmpty() || text == m_lastStable)
        return;
    m_lastStable = text;
    m_queue.toMain([this, text] {
        if (onStableText)
            onStableText(text);
    });
}
