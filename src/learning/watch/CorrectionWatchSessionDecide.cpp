// How the watch session ends by deciding: the final read, the check after a
// click that left the field, the comparison of delivered and kept text, the
// eligibility of each change and the commits; and its answers to the
// store's checks of its tokens.
#include "learning/watch/CorrectionWatchSession.h"

#include "learning/eligibility/CorrectionEligibility.h"
#include "learning/vocabulary/EffectiveVocabulary.h"

#include <QSet>

using namespace Qt::Literals::StringLiterals;

int CorrectionWatchSession::sharedWords(const QString& a, const QString& b)
{
    const auto words = [](const QString& text) {
        QSet<QString> out;
        for (const auto& token : CorrectionDiff::tokens(text)) {
            if (token.isWordLike())
                out.insert(token.text.toLower());
        }
        return out;
    };
    return int(words(a).intersect(words(b)).size());
}

void CorrectionWatchSession::handle(LearnerCancelReason reason)
{
    const QString raw = rawValue(reason);
    switch (reason) {
    case LearnerCancelReason::newDictation:
    case LearnerCancelReason::retry:
        finalize(raw, true, std::nullopt, false);
        return;
    case LearnerCancelReason::appInsertion: {
        QMutexLocker lock(&m_lock);
        m_quiveInsertionAnnounced = true;
    }
        [[fallthrough]];
    case LearnerCancelReason::sleep:
    case LearnerCancelReason::newArming:
        finalize(raw, false, std::nullopt, false);
        return;
    case LearnerCancelReason::monitor:
        return;
    case LearnerCancelReason::toggleOff:
    case LearnerCancelReason::removed:
    case LearnerCancelReason::edited:
    case LearnerCancelReason::cleared:
        cancel(raw);
        return;
    }
}

void CorrectionWatchSession::finalize(const QString& reason, bool finalRead)
{
    finalize(reason, finalRead, std::nullopt, false);
}

void CorrectionWatchSession::finalize(const QString& reason, bool wantFinalRead, std::optional<int> rewriteHunks,
                                      bool leftField)
{
    const quint64 now = m_deps.clock->nowMs();
    const LearnerCounters hid = m_deps.events->hidCounters();
    bool armed = false;
    std::optional<Decision> stored;
    quint64 readAt = 0;
    bool leftTooSoon = false;
    bool clicked = false;
    bool clickReported = false;
    quint32 downs = 0;
    std::optional<quint64> downAt;
    quint64 sinceKeyMs = 0;
    {
        QMutexLocker lock(&m_lock);
        if (m_cancelled || m_phase == Phase::deciding || m_phase == Phase::ended)
            return;
        if (m_phase == Phase::watching) {
            armed = true;
            m_phase = Phase::deciding;
            accountUnreportedKeys(hid, now, std::nullopt);
            leftTooSoon = leftField && m_lastWordKeyMs && m_lastFocusedCheckMs < *m_lastWordKeyMs + leaveQuietMs;
            const bool clickedAfterKey
                = m_lastMouseDownMs && (!m_lastWordKeyMs || *m_lastMouseDownMs >= *m_lastWordKeyMs);
            const qint32 unreportedDowns = qint32(quint32(hid.mouseDown - m_reportedMouseDowns - m_mouseDownsAtStart));
            clicked = leftTooSoon && reason == u"focus"_s && (unreportedDowns >= 1 || clickedAfterKey);
            clickReported = clickedAfterKey && unreportedDowns < 1;
            if (m_last)
                stored = storedDecisionLocked();
            readAt = m_lastTypingMs ? *m_lastTypingMs + editPollDelayMs : 0;
            downs = m_reportedMouseDowns;
            downAt = m_lastMouseDownMs;
            sinceKeyMs = m_lastWordKeyMs && now > *m_lastWordKeyMs ? now - *m_lastWordKeyMs : 0;
        }
    }
    if (!armed) {
        endNotArmed(reason);
        return;
    }
    const auto hand = [this](Decision decision, QString why) {
        m_deps.clock->runWorker(weakly([decision = std::move(decision),
                                        why = std::move(why)](CorrectionWatchSession& s) { s.decide(decision, why); }));
    };
    if (rewriteHunks) {
        stopObserving(false);
        hand({Decision::Kind::rewrite, std::nullopt, *rewriteHunks}, reason);
        return;
    }
    if (clicked && m_deps.reader->movedFocusIsNearbyButton()) {
        stopObserving(true);
        const ClickLeave leave{now, sinceKeyMs, clickReported, downs, downAt, hid};
        m_deps.clock->runWorker(
            weakly([leave, reason](CorrectionWatchSession& s) { s.checkSentAfterClick(leave, std::nullopt, reason); }));
        return;
    }
    if (!leftTooSoon) {
        if (wantFinalRead) {
            stopObserving(true);
            auto run = weakly([reason, leftField](CorrectionWatchSession& s) { s.finalRead(reason, leftField); });
            if (m_deps.clock->nowMs() < readAt) {
                Cancel timer = m_deps.clock->schedule(readAt, run);
                Cancel old;
                {
                    QMutexLocker lock(&m_lock);
                    if (m_cancelled)
                        old = std::move(timer);
                    else
                        old = std::exchange(m_finalReadCancel, std::move(timer));
                }
                if (old)
                    old();
            } else {
                m_deps.clock->runWorker(run);
            }
            return;
        }
        stopObserving(false);
        hand(stored.value_or(Decision{}), reason);
        return;
    }
    stopObserving(false);
    log(u"Correction learning: watch left early clicked=%1 button=0 sinceKeyMs=%2 sent=0 waitMs=0"_s
            .arg(clicked ? 1 : 0)
            .arg(sinceKeyMs));
    hand(Decision{}, reason);
}

CorrectionWatchSession::Decision CorrectionWatchSession::storedDecisionLocked() const
{
    if (!m_last || !m_last->settled)
        return {};
    int typing = m_typingCount;
    for (const auto& mark : m_sendMarks) {
        if (mark.atMs >= m_last->readStartMs) {
            typing = mark.typing;
            break;
        }
    }
    if (typing != m_last->typingCount)
        return {};
    return {Decision::Kind::snapshot, m_last};
}

CorrectionWatchSession::Decision CorrectionWatchSession::freshStoredDecision()
{
    const quint64 now = m_deps.clock->nowMs();
    const LearnerCounters hid = m_deps.events->hidCounters();
    QMutexLocker lock(&m_lock);
    accountUnreportedKeys(hid, now, std::nullopt);
    return storedDecisionLocked();
}

void CorrectionWatchSession::finalRead(const QString& reason, bool leftField)
{
    std::optional<Decision> decision;
    const auto finish = [&] {
        stopObserving(false);
        if (decision)
            decide(*decision, reason);
    };
    if (isCancelled() || !authorityCurrent())
        return finish();
    const quint64 now = m_deps.clock->nowMs();
    const WatchIdentity identity = m_deps.reader->identity();
    bool moved = false;
    bool read = true;
    switch (identity.kind) {
    case WatchIdentity::Kind::same:
    case WatchIdentity::Kind::unreadable:
        break;
    case WatchIdentity::Kind::destroyed:
        decision = freshStoredDecision();
        read = false;
        break;
    case WatchIdentity::Kind::secure:
        cancel(u"secure"_s);
        return finish();
    case WatchIdentity::Kind::moved:
        moved = true;
        if (!leftField) {
            const LearnerCounters hid = m_deps.events->hidCounters();
            QMutexLocker lock(&m_lock);
            accountUnreportedKeys(hid, now, std::nullopt);
            if (m_lastWordKeyMs && m_lastFocusedCheckMs < *m_lastWordKeyMs + leaveQuietMs) {
                decision = Decision{};
                read = false;
            }
        }
        break;
    }
    if (read) {
        std::optional<Snapshot> last;
        bool announced = false;
        {
            QMutexLocker lock(&m_lock);
            last = m_last;
            announced = m_quiveInsertionAnnounced;
        }
        if (!last)
            return finish();
        const auto field = readField(*last);
        if (!field || announced) {
            decision = freshStoredDecision();
        } else {
            const Applied applied = apply(field->read, field->plan, false, now, std::nullopt, std::nullopt);
            switch (applied.kind) {
            case Applied::Kind::rewrite:
                decision = Decision{Decision::Kind::rewrite, std::nullopt, applied.wordHunks};
                break;
            case Applied::Kind::lost:
            case Applied::Kind::sent:
                decision = freshStoredDecision();
                break;
            case Applied::Kind::unattributed:
                cancel(u"unattributed-change"_s);
                return finish();
            case Applied::Kind::unchanged:
            case Applied::Kind::changed:
                if (applied.snapshot->settled || moved)
                    decision = Decision{Decision::Kind::snapshot, applied.snapshot};
                else
                    decision = freshStoredDecision();
                break;
            }
        }
    }
    finish();
}

void CorrectionWatchSession::checkSentAfterClick(const ClickLeave& leave, std::optional<quint64> deadline,
                                                 const QString& reason)
{
    if (isCancelled())
        return;
    if (!authorityCurrent()) {
        stopObserving(false);
        return;
    }
    bool gone = false;
    const WatchIdentity identity = m_deps.reader->identity();
    if (identity.kind == WatchIdentity::Kind::secure) {
        cancel(u"secure"_s);
        return;
    }
    if (identity.kind == WatchIdentity::Kind::destroyed) {
        gone = true;
    } else {
        std::optional<Snapshot> last;
        {
            QMutexLocker lock(&m_lock);
            last = m_last;
        }
        const auto field = last ? readField(*last) : std::nullopt;
        if (field) {
            const auto norm = CorrectionDiff::normalize(field->read.text);
            const bool readEndsField = endsField(field->plan, field->read);
            if (isCleared(norm, field->read.location == 0 && readEndsField)) {
                gone = true;
            } else {
                bool sameWindow = false;
                const auto mapped = follow(*last, field->plan, field->read, norm, false, readEndsField, sameWindow);
                if (mapped) {
                    const QString oldText = last->norm.string(last->span.start, last->span.end);
                    const QString newText = norm.string(mapped->start, mapped->end);
                    if (oldText != newText && CorrectionDiff::isLargeChange(oldText, newText))
                        gone = sharedWords(oldText, newText) <= clearedSharedWordLimit;
                }
            }
        }
    }
    const quint64 now = m_deps.clock->nowMs();
    const LearnerCounters hid = m_deps.events->hidCounters();
    const bool quiet = hid.keyDown == leave.hid.keyDown && hid.mouseDown == leave.hid.mouseDown;
    std::optional<quint64> lastDown;
    std::optional<quint64> lastUp;
    quint32 reportedDowns = 0;
    {
        QMutexLocker lock(&m_lock);
        lastDown = m_lastMouseDownMs;
        lastUp = m_lastMouseUpMs;
        reportedDowns = m_reportedMouseDowns;
    }
    const quint64 cap = leave.leftAt + clickSendCapMs;
    if (!deadline) {
        std::optional<quint64> clickDown;
        if (leave.reported)
            clickDown = leave.downAt;
        else if (reportedDowns == leave.downs + 1)
            clickDown = lastDown;
        if (clickDown && lastUp && *lastUp >= *clickDown)
            deadline = std::min(*lastUp + clickSendWaitMs, cap);
    }
    const quint64 limit = deadline.value_or(cap);
    bool sent = false;
    if (!gone) {
        if (quiet && now < limit) {
            const quint64 next = std::min(now + clickSendCheckMs, limit);
            Cancel timer = m_deps.clock->schedule(
                next, weakly([leave, deadline, reason](CorrectionWatchSession& s) {
                    s.m_deps.clock->runWorker(s.weakly([leave, deadline, reason](CorrectionWatchSession& t) {
                        t.checkSentAfterClick(leave, deadline, reason);
                    }));
                }));
            Cancel old;
            {
                QMutexLocker lock(&m_lock);
                if (m_cancelled)
                    old = std::move(timer);
                else
                    old = std::exchange(m_finalReadCancel, std::move(timer));
            }
            if (old)
                old();
            return;
        }
    } else {
        sent = quiet;
    }
    log(u"Correction learning: watch left early clicked=1 button=1 sinceKeyMs=%1 sent=%2 waitMs=%3"_s
            .arg(leave.sinceKeyMs)
            .arg(sent ? 1 : 0)
            .arg(now > leave.leftAt ? now - leave.leftAt : 0));
    const Decision decision = sent ? freshStoredDecision() : Decision{};
    stopObserving(false);
    decide(decision, reason);
}

void CorrectionWatchSession::decide(const Decision& decision, const QString& reason)
{
    QString original;
    int polls = 0;
    int changes = 0;
    {
        QMutexLocker lock(&m_lock);
        if (m_cancelled || !m_delivered)
            return;
        original = m_delivered->string();
        polls = m_polls;
        changes = m_changesSeen;
    }
    log(u"Correction learning: watch ended reason=%1 polls=%2 changes=%3 elapsedMs=%4"_s.arg(reason)
            .arg(polls)
            .arg(changes)
            .arg(elapsedSinceSubmit()));
    const quint64 decidedAt = m_deps.clock->nowMs();
    if (decision.kind == Decision::Kind::unsettled) {
        releaseBuffers();
        m_deps.reader->release();
        log(u"Correction learning: watch decided outcome=none hunks=0 eligible=0 rejected=unsettled"_s);
        markEnded();
        return;
    }
    CorrectionDiff::Assessment assessment;
    bool crossedStart = false;
    bool crossedEnd = false;
    if (decision.kind == Decision::Kind::rewrite) {
        assessment.kind = CorrectionDiff::Assessment::Kind::rewrite;
        assessment.wordHunks = decision.wordHunks;
    } else {
        const Snapshot& s = *decision.snapshot;
        assessment = CorrectionDiff::assess(original, s.norm.string(s.span.start, s.span.end));
        crossedStart = s.span.crossedStart;
        crossedEnd = s.span.crossedEnd;
    }
    releaseBuffers();
    m_deps.reader->release();
    switch (assessment.kind) {
    case CorrectionDiff::Assessment::Kind::rewrite:
        log(u"Correction learning: watch decided outcome=rewrite hunks=%1 eligible=0 rejected="_s.arg(
            assessment.wordHunks));
        markEnded();
        return;
    case CorrectionDiff::Assessment::Kind::unchanged:
        log(u"Correction learning: watch decided outcome=none hunks=0 eligible=0 rejected="_s);
        markEnded();
        return;
    case CorrectionDiff::Assessment::Kind::hunks:
        break;
    }
    const int originalLength = int(original.size());
    m_deps.runOnMain(weakly([hunks = assessment.hunks, crossedStart, crossedEnd, originalLength, original,
                             decidedAt](CorrectionWatchSession& s) {
        s.classify(hunks, crossedStart, crossedEnd, originalLength, original, decidedAt);
    }));
}

void CorrectionWatchSession::classify(const std::vector<CorrectionDiff::Hunk>& hunks, bool crossedStart,
                                      bool crossedEnd, int originalLength, const QString& original, quint64 decidedAt)
{
    QStringList accepted;
    QSet<QString> acceptedKeys;
    QStringList rejected;
    const auto knownWord = [this](const QString& word) { return m_deps.knownWords->isKnown(word); };
    for (const auto& hunk : hunks) {
        if ((crossedStart && hunk.oldStart == 0) || (crossedEnd && hunk.oldEnd == originalLength)) {
            rejected.append(u"boundary"_s);
            continue;
        }
        if (hunk.oldWords == 0) {
            rejected.append(u"word-added"_s);
            continue;
        }
        if (hunk.newWords == 0) {
            rejected.append(u"word-removed"_s);
            continue;
        }
        const QString revised = CorrectionDiff::applying(hunk, original);
        const auto verdict = CorrectionEligibility::classifyAutoAdd(original, revised, knownWord);
        if (!verdict.isEligible()) {
            rejected.append(CorrectionEligibility::rawValue(verdict.reason));
            continue;
        }
        const QString key = EffectiveVocabulary::key(*verdict.term);
        if (acceptedKeys.contains(key))
            continue;
        if (accepted.size() >= maxTermsPerDelivery) {
            rejected.append(u"too-many"_s);
            continue;
        }
        accepted.append(*verdict.term);
        acceptedKeys.insert(key);
    }
    log(u"Correction learning: watch decided outcome=%1 hunks=%2 eligible=%3 rejected=%4"_s
            .arg(accepted.isEmpty() ? u"none"_s : u"learned"_s)
            .arg(hunks.size())
            .arg(accepted.size())
            .arg(rejected.join(u',')));
    markEnded();
    if (accepted.isEmpty())
        return;
    {
        QMutexLocker lock(&m_lock);
        if (m_cancelled)
            return;
    }
    if (!authorityCurrent())
        return;
    commitChain(accepted, CommitAuthority{m_id, m_epoch, decidedAt}, {}, {}, {});
}

void CorrectionWatchSession::commitChain(QStringList terms, const CommitAuthority& token, QStringList created,
                                         QList<QUuid> ids, QStringList known)
{
    if (terms.isEmpty()) {
        if (isCancelled() || !authorityCurrent())
            return;
        if (!created.isEmpty()) {
            if (m_deps.onAutoAdded)
                m_deps.onAutoAdded(created, ids);
        } else if (!known.isEmpty()) {
            m_deps.onAlreadyInDictionary(known);
        }
        return;
    }
    const QString term = terms.takeFirst();
    m_deps.commit(term, token,
                  weakly([term, terms, token, created, ids, known](CorrectionWatchSession& s,
                                                                   LearnedTermStore::CommitOutcome outcome) mutable {
                      s.log(u"Correction learning: committed outcome=%1 elapsedMs=%2"_s.arg(outcome.slug())
                                .arg(s.elapsedSinceSubmit()));
                      using OK = LearnedTermStore::CommitOutcome::Kind;
                      if (outcome.kind == OK::created) {
                          created.append(term);
                          ids.append(outcome.id);
                          QMutexLocker lock(&s.m_lock);
                          s.m_createdTermIDs.append(outcome.id);
                      } else if (outcome.kind == OK::duplicate || outcome.kind == OK::manual) {
                          known.append(term);
                      }
                      s.commitChain(terms, token, created, ids, known);
                  }));
}

void CorrectionWatchSession::markEnded()
{
    QMutexLocker lock(&m_lock);
    if (m_phase == Phase::deciding)
        m_phase = Phase::ended;
}

void CorrectionWatchSession::releaseBuffers()
{
    QMutexLocker lock(&m_lock);
    releaseTextLocked();
}

bool CorrectionWatchSession::authorityValid(const CommitAuthority& token)
{
    if (isCancelled())
        return false;
    return token.sessionID == m_id && token.epoch == m_epoch && m_deps.authority->epoch() == m_epoch
        && token.decidedAtMs <= m_submittedAtMs + hardCapMs + commitGraceMs;
}

bool CorrectionWatchSession::claimCommit(const CommitAuthority& token)
{
    // The whole check under the session's lock, so that a concurrent cancel
    // comes either before it (refused) or after the commit was claimed.
    QMutexLocker lock(&m_lock);
    return !m_cancelled && token.sessionID == m_id && token.epoch == m_epoch && m_deps.authority->epoch() == m_epoch
        && token.decidedAtMs <= m_submittedAtMs + hardCapMs + commitGraceMs && m_deps.authority->enabled();
}

bool CorrectionWatchSession::noticeAuthorityValid()
{
    return !isCancelled() && authorityCurrent();
}
