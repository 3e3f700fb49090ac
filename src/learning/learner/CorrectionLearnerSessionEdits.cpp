// The key-evidence learner's polls, its model of the owned text, the quiet
// read and the decision to commit or revert.
#include "learning/learner/CorrectionLearnerSession.h"

#include "learning/eligibility/CorrectionEligibility.h"

#include <QTextBoundaryFinder>

using namespace Qt::Literals::StringLiterals;

namespace {
const QString deferred = u"deferred"_s;
const QString revert = u"revert"_s;
const QString ambiguous = u"ambiguous-edit"_s;
const QString outside = u"edit-outside"_s;

bool isCaretAt(const TextRange& range, qint64 location)
{
    return range.length == 0 && range.location == location;
}
}

std::optional<CorrectionLearnerSession::Reading> CorrectionLearnerSession::numericReading()
{
    const LearnerFieldCheck check = m_deps.reader->sameField();
    if (!check.isSame) {
        cancel(check.reason);
        return std::nullopt;
    }
    if (!valid())
        return std::nullopt;
    const auto count = m_deps.reader->count();
    const auto selection = count ? m_deps.reader->selection() : std::nullopt;
    if (!count || !selection) {
        cancel(u"read-error"_s);
        return std::nullopt;
    }
    Reading reading{*count, *selection, m_deps.events->hidCounters(), m_deps.clock->uptimeMs()};
    if (!valid())
        return std::nullopt;
    return reading;
}

bool CorrectionLearnerSession::pollStep()
{
    {
        QMutexLocker lock(&m_lock);
        if (m_phase != Phase::armed && m_phase != Phase::committed)
            return false;
    }
    if (!valid())
        return false;
    const auto reading = numericReading();
    return reading && apply(*reading);
}

bool CorrectionLearnerSession::apply(const Reading& reading)
{
    const quint64 now = m_deps.clock->nowMs();
    const quint64 up = m_deps.clock->uptimeMs();
    QString reason;
    {
        QMutexLocker lock(&m_lock);
        reason = applyLocked(reading, now, up);
    }
    if (reason.isEmpty()) {
        QMutexLocker lock(&m_lock);
        return !m_cancelled && m_phase != Phase::ended;
    }
    if (reason == deferred) {
        // Events not yet delivered may still explain the change; the next
        // poll measures against the same last poll.
        bool stillWaiting = false;
        {
            QMutexLocker lock(&m_lock);
            if (!m_applyDeferralStartMs)
                m_applyDeferralStartMs = now;
            const quint64 waited = now > *m_applyDeferralStartMs ? now - *m_applyDeferralStartMs : 0;
            if (waited < deferralLimitMs)
                return !m_cancelled && m_phase != Phase::ended;
            stillWaiting = true;
        }
        if (stillWaiting)
            cancel(u"unclassified-input"_s);
        return false;
    }
    if (reason == revert) {
        revertWithoutRead(now);
        return false;
    }
    cancel(reason);
    return false;
}

QString CorrectionLearnerSession::applyLocked(const Reading& reading, quint64 now, quint64 up)
{
    if (m_cancelled || (m_phase != Phase::armed && m_phase != Phase::committed))
        return {};
    // 1. Guards.
    if ((qint64(now) - qint64(up)) - m_sleepOffsetAtArm > sleepToleranceMs)
        return u"sleep"_s;
    if (reading.hid.mouseDragged != m_countersAtArm.mouseDragged)
        return u"drag"_s;
    if (overCountedLocked(reading.hid) || foreignBalanceLocked(reading.hid, reading.uptime))
        return u"unclassified-input"_s;

    // 2. What changed.
    const TextRange L = m_lastSelection;
    const TextRange S = reading.selection;
    const qint64 N = reading.count;
    const InputKinds K = m_kindsSincePoll;
    const bool keyDownMoved = reading.hid.keyDown != m_countersAtLastPoll.keyDown;
    const bool mouseDownMoved = reading.hid.mouseDown != m_countersAtLastPoll.mouseDown;

    bool selectionChange = false;
    if (N == m_lastCount && L.length > 0 && isCaretAt(S, L.end())) {
        // Typed over with text of the same length, unless only navigation
        // keys collapsed the selection to its end.
        const bool onlyNavigation = K.navigation > 0 && K.click == 0 && K.edits() == 0 && K.other == 0;
        if (onlyNavigation && keyDownMoved && !mouseDownMoved) {
            if (!decisionClassifiedLocked(reading.hid))
                return deferred;
            selectionChange = true;
        }
    } else if (N == m_lastCount && S == L) {
        return acceptLocked(reading, now, false);
    } else if (N == m_lastCount) {
        selectionChange = true;
    }

    // 3. A selection change without a count change.
    if (selectionChange) {
        if (!decisionClassifiedLocked(reading.hid))
            return deferred;
        int edits = 0;
        int clicks = 0;
        for (const auto& [kind, atMs] : m_kindsSinceChange) {
            if (atMs + attributionWindowMs < m_lastPollMs)
                continue;
            if (kind == InputKind::deletion || kind == InputKind::chord || kind == InputKind::character)
                ++edits;
            else if (kind == InputKind::click)
                ++clicks;
        }
        if (edits > 1 || (edits == 1 && (clicks > 0 || mouseDownMoved)))
            return ambiguous;
        if (L.length > 0 && K.edits() > 0)
            return ambiguous;
        return acceptLocked(reading, now, true);
    }

    // 4. An edit: first who made it.
    const bool inputRecent = m_lastInputMs && *m_lastInputMs <= now && now - *m_lastInputMs <= attributionWindowMs;
    if (reading.hid == m_countersAtLastPoll && !inputRecent)
        return u"unattributed-edit"_s;
    if (m_paused)
        return outside;
    if (const auto why = replacementUndoDecisionLocked(N, S, K, reading.hid, now))
        return *why;

    // Then its shape.
    const qint64 delta = N - m_lastCount;
    qint64 inserted = 0;
    qint64 deleteStart = 0;
    qint64 deleteLength = 0;
    if (L.length > 0) {
        inserted = delta + L.length;
        if (inserted < 0)
            return ambiguous;
        if (!isCaretAt(S, L.location + inserted) && S != TextRange{L.location, inserted})
            return ambiguous;
        if (L.location < m_s || L.end() > m_e)
            return outside;
        deleteStart = L.location;
        deleteLength = L.length;
    } else if (delta > 0) {
        inserted = delta;
        if (!isCaretAt(S, L.location + delta) && S != TextRange{L.location, delta})
            return ambiguous;
        if (L.location < m_s || L.location > m_e)
            return outside;
        deleteStart = L.location;
    } else {
        deleteLength = -delta;
        if (!isCaretAt(S, L.location - deleteLength) && !isCaretAt(S, L.location))
            return ambiguous;
        if (S.location < m_s || S.location + deleteLength > m_e)
            return outside;
        deleteStart = S.location;
        // The deleted characters must match the delete keys pressed.
        const qint64 off = deleteStart - m_s;
        bool acceptable = false;
        if (off >= 0 && qint64(m_model.size()) >= off + deleteLength) {
            const std::vector<std::optional<char16_t>> removed(m_model.begin() + off,
                                                               m_model.begin() + off + deleteLength);
            const int c = composedCharacters(removed);
            acceptable = (c > 0 && m_keysSinceChange.other == 0 && m_keysSinceChange.deletion >= c)
                || (c == 0 && (m_keysSinceChange.deletion > 0 || m_keysSinceChange.flags == 0));
        }
        if (!acceptable) {
            if (!decisionClassifiedLocked(reading.hid))
                return deferred;
            return restoresDeliveryLocked(deleteStart, deleteLength) ? revert : ambiguous;
        }
    }

    // 5. Checks common to every edit.
    if (mouseDownMoved)
        return ambiguous;
    if (!decisionClassifiedLocked(reading.hid))
        return deferred;
    if (K.navigation > 0 || K.other > 0)
        return ambiguous;

    // 6. Key evidence.
    EvidenceDecision evidence;
    if (inserted == 0) {
        evidence = keyEvidenceDecisionLocked(L.length, deleteStart, deleteLength, 0, false, now);
        if (evidence.refusal)
            return restoresDeliveryLocked(deleteStart, deleteLength) ? revert : *evidence.refusal;
    } else {
        const bool atBoundary = deleteStart == m_e - deleteLength || deleteStart == m_s;
        evidence = keyEvidenceDecisionLocked(L.length, deleteStart, deleteLength, inserted, atBoundary, now);
        if (evidence.refusal)
            return *evidence.refusal;
    }

    // 7. Apply the edit to the model.
    for (qint64 i = std::min<qint64>(evidence.consume, qint64(m_keyEvidence.characters.size())); i > 0; --i)
        m_keyEvidence.characters.pop_front();
    const qint64 off = deleteStart - m_s;
    if (off < 0 || qint64(m_model.size()) < off + deleteLength)
        return ambiguous;
    m_model.erase(m_model.begin() + off, m_model.begin() + off + deleteLength);
    m_model.insert(m_model.begin() + off, size_t(inserted), std::nullopt);
    if (deleteLength > 0) {
        if (deleteStart + deleteLength == m_e)
            m_tailDeleted += deleteLength;
        if (deleteStart == m_s)
            m_headDeleted += deleteLength;
    }
    const qint64 e0 = m_e - deleteLength;
    if (inserted > 0) {
        // Typing at either end is only retyping what was deleted there.
        if (deleteStart == e0) {
            if (m_tailDeleted <= 0 || m_tailInserted + inserted > m_tailDeleted + retypeSlack)
                return u"continuation"_s;
            m_tailInserted += inserted;
        }
        if (deleteStart == m_s) {
            if (m_headDeleted <= 0 || m_headInserted + inserted > m_headDeleted + retypeSlack)
                return u"continuation"_s;
            m_headInserted += inserted;
        }
    }
    m_insertedTotal += inserted;
    m_deletedTotal += deleteLength;
    m_e = e0 + inserted;
    if (m_insertedTotal > budget || m_deletedTotal > budget || std::abs((m_e - m_s) - qint64(m_original.size())) > budget
        || m_e == m_s)
        return u"edit-budget"_s;
    return acceptLocked(reading, now, false);
}

QString CorrectionLearnerSession::acceptLocked(const Reading& reading, quint64 now, bool selectionChange)
{
    const TextRange S = reading.selection;
    m_paused = S.location < m_s || S.end() > m_e;
    if (reading.count != m_lastCount || S != m_lastSelection) {
        m_keysSinceChange = {};
        m_kindsSinceChange.clear();
    }
    m_keysSinceChange.other = 0;
    m_kindsSincePoll = {};
    m_lastPollMs = now;
    if (selectionChange)
        m_keyEvidence = {};
    m_applyDeferralStartMs.reset();
    m_lastCount = reading.count;
    m_lastSelection = S;
    m_countersAtLastPoll = reading.hid;
    return {};
}

CorrectionLearnerSession::EvidenceDecision
CorrectionLearnerSession::keyEvidenceDecisionLocked(qint64 selectionLength, qint64 deleteStart, qint64 deleteLength,
                                                    qint64 inserted, bool atBoundary, quint64 now)
{
    auto& times = m_keyEvidence.characters;
    std::erase_if(times, [now](quint64 t) { return t + attributionWindowMs < now; });
    if (m_keyEvidence.chords > 0)
        return {ambiguous, 0};
    const qint64 n = qint64(times.size());
    if (inserted > 0) {
        // A modifier change or an edit at an end may mean one unit a key.
        const qint64 perKey = m_keysSinceChange.flags != 0 || atBoundary ? 1 : unitsPerCharacterKey;
        if (perKey * n >= inserted)
            return {std::nullopt, std::min(n, inserted)};
        if (n == 0 || deleteLength < inserted)
            return {ambiguous, 0};
    } else {
        if (deleteLength <= 0 || m_keysSinceChange.deletion > 0)
            return {std::nullopt, 0};
        if (selectionLength != 0 || n == 0)
            return {ambiguous, 0};
    }
    // Characters typed over units the user had typed themselves.
    if (onlyUnseenLocked(deleteStart, deleteLength))
        return {std::nullopt, n};
    return {ambiguous, 0};
}

bool CorrectionLearnerSession::onlyUnseenLocked(qint64 start, qint64 length) const
{
    const qint64 off = start - m_s;
    if (off < 0 || qint64(m_model.size()) < off + length)
        return false;
    for (qint64 i = off; i < off + length; ++i) {
        if (m_model[size_t(i)])
            return false;
    }
    return true;
}

int CorrectionLearnerSession::composedCharacters(const std::vector<std::optional<char16_t>>& entries)
{
    int total = 0;
    QString run;
    const auto countRun = [&total, &run] {
        if (run.isEmpty())
            return;
        QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, run);
        while (finder.toNextBoundary() > 0)
            ++total;
        run.clear();
    };
    for (const auto& entry : entries) {
        if (entry)
            run.append(QChar(*entry));
        else
            countRun();
    }
    countRun();
    return total;
}

bool CorrectionLearnerSession::restoresDeliveryLocked(qint64 deleteStart, qint64 deleteLength) const
{
    if (m_phase != Phase::committed || !m_createdTermID || m_commitInFlight || deleteLength <= 0 || m_closing)
        return false;
    const qint64 off = deleteStart - m_s;
    if (off < 0 || qint64(m_model.size()) < off + deleteLength)
        return false;
    if (qint64(m_model.size()) - deleteLength != qint64(m_original.size()))
        return false;
    for (qint64 i = 0, j = 0; i < qint64(m_model.size()); ++i) {
        if (i >= off && i < off + deleteLength)
            continue;
        const auto& entry = m_model[size_t(i)];
        if (!entry || *entry != m_original.at(j++).unicode())
            return false;
    }
    return true;
}

std::optional<QString> CorrectionLearnerSession::replacementUndoDecisionLocked(qint64 count,
                                                                               const TextRange& selection,
                                                                               const InputKinds& poll,
                                                                               const LearnerCounters& hid, quint64 now)
{
    // An undo after a commit puts the delivered text back as a selection.
    if (m_phase != Phase::committed || !m_createdTermID || m_commitInFlight || selection.length == 0 || m_closing
        || count == m_lastCount)
        return std::nullopt;
    const qint64 off = selection.location - m_s;
    const qint64 n = selection.length - (count - m_lastCount);
    const qint64 modelSize = qint64(m_model.size());
    const qint64 originalSize = qint64(m_original.size());
    if (off < 0 || n < 0 || originalSize < off + selection.length || modelSize < off + n
        || modelSize - n != originalSize - selection.length)
        return std::nullopt;
    const auto knownAs = [this](qint64 modelIndex, qint64 originalIndex) {
        const auto& entry = m_model[size_t(modelIndex)];
        return entry && *entry == m_original.at(originalIndex).unicode();
    };
    for (qint64 i = off; i < off + n; ++i) {
        if (m_model[size_t(i)])
            return std::nullopt;
    }
    for (qint64 i = 0; i < off; ++i) {
        if (!knownAs(i, i))
            return std::nullopt;
    }
    for (qint64 i = off + n, j = off + selection.length; i < modelSize; ++i, ++j) {
        if (!knownAs(i, j))
            return std::nullopt;
    }
    if (!decisionClassifiedLocked(hid))
        return deferred;
    bool recentChord = false;
    bool onlyChords = !m_kindsSinceChange.empty();
    for (const auto& [kind, atMs] : m_kindsSinceChange) {
        if (kind != InputKind::chord)
            onlyChords = false;
        else if (atMs + attributionWindowMs >= now)
            recentChord = true;
    }
    if (!(onlyChords && recentChord) && poll.chord == 0)
        return std::nullopt;
    if (poll.navigation || poll.deletion || poll.character || poll.other || poll.click)
        return std::nullopt;
    if (hid.mouseDown == m_countersAtLastPoll.mouseDown)
        return revert;
    return std::nullopt;
}

bool CorrectionLearnerSession::differsFromLastPoll(const Reading& reading)
{
    QMutexLocker lock(&m_lock);
    return reading.hid != m_countersAtLastPoll || reading.count != m_lastCount || reading.selection != m_lastSelection;
}

void CorrectionLearnerSession::scheduleDebounce(std::optional<quint64> atMs)
{
    quint64 at = 0;
    if (atMs) {
        at = *atMs;
    } else {
        QMutexLocker lock(&m_lock);
        if (!m_lastActivityMs)
            return;
        at = *m_lastActivityMs + debounceMs;
    }
    std::weak_ptr<CorrectionLearnerSession> weak = weak_from_this();
    LearnerClock::Cancel timer = m_deps.clock->schedule(at, [weak] {
        if (const auto self = weak.lock())
            self->quietRead();
    });
    LearnerClock::Cancel replaced;
    {
        QMutexLocker lock(&m_lock);
        if (m_phase != Phase::ended) {
            // At most one quiet read is pending.
            replaced = std::exchange(m_debounceCancel, timer);
            timer = {};
        }
    }
    if (timer) {
        timer();
        return;
    }
    if (replaced)
        replaced();
}

void CorrectionLearnerSession::quietRead()
{
    {
        QMutexLocker lock(&m_lock);
        if (m_phase != Phase::armed && m_phase != Phase::committed)
            return;
    }
    if (!valid())
        return;
    const quint64 now = m_deps.clock->nowMs();
    const LearnerCounters hid = m_deps.events->hidCounters();
    const quint64 up = m_deps.clock->uptimeMs();
    bool refuse = false;
    bool classified = false;
    bool gaveUp = false;
    {
        QMutexLocker lock(&m_lock);
        refuse = overCountedLocked(hid) || foreignBalanceLocked(hid, up);
        if (!refuse) {
            classified = decisionClassifiedLocked(hid);
            if (classified) {
                m_deferralStartMs.reset();
            } else {
                if (!m_deferralStartMs)
                    m_deferralStartMs = now;
                gaveUp = now - *m_deferralStartMs >= deferralLimitMs;
            }
        }
    }
    if (refuse || gaveUp)
        return cancel(u"unclassified-input"_s);
    if (!classified)
        return scheduleDebounce(now + deferralStepMs);

    const auto reading = numericReading();
    if (!reading)
        return;
    if (differsFromLastPoll(*reading)) {
        if (apply(*reading))
            scheduleDebounce(m_deps.clock->nowMs() + debounceMs);
        return;
    }

    // Quiet: the one read of the owned text.
    const LearnerFieldCheck check = m_deps.reader->sameField();
    if (!check.isSame)
        return cancel(check.reason);
    if (!valid())
        return;
    TextRange range;
    {
        QMutexLocker lock(&m_lock);
        range = {m_s, m_e - m_s};
    }
    if (range.length < 1)
        return cancel(u"edit-budget"_s);
    m_deps.reader->setAllowedRange([range] { return std::optional<TextRange>(range); });
    const auto text = m_deps.reader->string(range);
    if (!text)
        return cancel(u"read-error"_s);
    const auto after = numericReading();
    if (!after)
        return;
    if (differsFromLastPoll(*after)) {
        if (apply(*after))
            scheduleDebounce(m_deps.clock->nowMs() + debounceMs);
        return;
    }
    if (!valid())
        return;
    const quint64 decidedAt = m_deps.clock->nowMs();
    if (decidedAt <= m_expiryMs)
        decide(*text, decidedAt, range);
}

void CorrectionLearnerSession::decide(const QString& text, quint64 decidedAtMs, const TextRange& range)
{
    Phase phase;
    bool inFlight = false;
    bool cancelled = false;
    std::optional<QUuid> created;
    std::optional<QString> lastClassified;
    QString original;
    std::vector<std::optional<char16_t>> model;
    {
        QMutexLocker lock(&m_lock);
        phase = m_phase;
        inFlight = m_commitInFlight;
        created = m_createdTermID;
        lastClassified = m_lastClassified;
        original = m_original;
        model = m_model;
        cancelled = m_cancelled;
    }
    if (inFlight || cancelled)
        return;
    const CommitAuthority token{m_id, m_epoch, decidedAtMs};
    std::weak_ptr<CorrectionLearnerSession> weak = weak_from_this();

    if (phase == Phase::committed) {
        // The user put the delivered text back: take the term back.
        if (!created || text != original)
            return;
        {
            QMutexLocker lock(&m_lock);
            m_commitInFlight = true;
        }
        m_deps.revert(*created, token, [weak](LearnedTermStore::ChangeOutcome outcome) {
            const auto self = weak.lock();
            if (!self)
                return;
            {
                QMutexLocker lock(&self->m_lock);
                self->m_commitInFlight = false;
            }
            self->log(u"Correction learning: reverted outcome="_s + LearnedTermStore::slug(outcome));
            if (outcome == LearnedTermStore::ChangeOutcome::done)
                self->end(u"reverted"_s, false, false, false);
        });
        return;
    }
    if (phase != Phase::armed || lastClassified == text)
        return;
    {
        QMutexLocker lock(&m_lock);
        if (m_cancelled || m_phase != Phase::armed)
            return;
        m_lastClassified = text;
    }
    const CorrectionEligibility::Verdict verdict = CorrectionEligibility::classify(original, text);
    if (!verdict.isEligible() && text != original)
        log(u"Correction learning: rejected reason="_s + CorrectionEligibility::rawValue(verdict.reason));
    bool tracked = qsizetype(model.size()) == text.size();
    for (qsizetype i = 0; tracked && i < text.size(); ++i) {
        if (model[size_t(i)] && *model[size_t(i)] != text.at(i).unicode())
            tracked = false;
    }
    if (!tracked)
        return cancel(u"untracked-change"_s);
    if (!verdict.isEligible())
        return;

    const auto bounds = m_deps.reader->bounds({range.location + range.length - 1, 1});
    const std::optional<QRectF> rect = bounds ? std::optional<QRectF>(QRectF(*bounds)) : std::nullopt;
    if (!valid())
        return;
    {
        QMutexLocker lock(&m_lock);
        m_commitInFlight = true;
    }
    const QString term = *verdict.term;
    m_deps.commit(term, token, [weak, term, rect](LearnedTermStore::CommitOutcome outcome) {
        const auto self = weak.lock();
        if (!self)
            return;
        const bool created = outcome.kind == LearnedTermStore::CommitOutcome::Kind::created;
        {
            QMutexLocker lock(&self->m_lock);
            self->m_commitInFlight = false;
            if (created) {
                if (self->m_phase == Phase::armed)
                    self->m_phase = Phase::committed;
                self->m_createdTermID = outcome.id;
            }
        }
        self->log(u"Correction learning: committed outcome="_s + outcome.slug() + u" elapsedMs="_s
                  + QString::number(self->elapsedMs()));
        if (created && self->noticeAuthorityValid() && self->m_deps.onCommitted)
            self->m_deps.onCommitted(term, outcome.id, rect);
    });
}

void CorrectionLearnerSession::revertWithoutRead(quint64 decidedAtMs)
{
    std::optional<QUuid> id;
    {
        QMutexLocker lock(&m_lock);
        if (!m_cancelled && m_phase == Phase::committed && !m_commitInFlight && !m_closing
            && decidedAtMs <= m_expiryMs && m_createdTermID) {
            m_closing = true;
            m_commitInFlight = true;
            id = m_createdTermID;
        }
    }
    if (!id)
        return cancel(ambiguous);
    std::weak_ptr<CorrectionLearnerSession> weak = weak_from_this();
    m_deps.revert(*id, CommitAuthority{m_id, m_epoch, decidedAtMs}, [weak](LearnedTermStore::ChangeOutcome outcome) {
        const auto self = weak.lock();
        if (!self)
            return;
        {
            QMutexLocker lock(&self->m_lock);
            self->m_commitInFlight = false;
        }
        self->log(u"Correction learning: reverted outcome="_s + LearnedTermStore::slug(outcome));
        // Already closing: a revert that fails ends the session all the same.
        if (outcome == LearnedTermStore::ChangeOutcome::done)
            self->end(u"reverted"_s, false, false, false);
        else
            self->cancel(ambiguous);
    });
}
