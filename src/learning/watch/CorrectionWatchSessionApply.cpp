// Applying one read of the field to the watch session's snapshot, the
// capture at a send key and the check that a read taken right at a send
// still shows a settled field.
#include "learning/watch/CorrectionWatchSession.h"

using namespace Qt::Literals::StringLiterals;

QString CorrectionWatchSession::Applied::word() const
{
    switch (kind) {
    case Kind::unchanged:
        return u"unchanged"_s;
    case Kind::changed:
        return u"changed"_s;
    case Kind::rewrite:
        return u"rewrite"_s;
    case Kind::lost:
        return cleared ? u"cleared"_s : u"lost"_s;
    case Kind::sent:
        return u"sent"_s;
    case Kind::unattributed:
        return u"unattributed"_s;
    }
    return {};
}

bool CorrectionWatchSession::endsField(const WatchReadPlan& plan, const WatchRead& read) const
{
    if (plan.isWhole())
        return true;
    return read.total && read.location + int(read.text.size()) >= *read.total;
}

void CorrectionWatchSession::captureReturnRead(quint64 sendAt)
{
    {
        QMutexLocker lock(&m_lock);
        if (!activeLocked())
            return;
    }
    const quint64 startedAt = m_deps.clock->nowMs();
    std::optional<Snapshot> last;
    {
        QMutexLocker lock(&m_lock);
        last = m_last;
    }
    ReturnCapture capture{sendAt, startedAt, std::nullopt, std::nullopt, WatchIdentity::unreadable()};
    if (last) {
        capture.field = readField(*last);
        if (capture.field) {
            capture.caret = m_deps.reader->caret();
            capture.identity = m_deps.reader->identity();
        }
    }
    {
        QMutexLocker lock(&m_lock);
        if (activeLocked())
            m_returnCapture = std::move(capture);
    }
    scheduleEditPoll(m_deps.clock->nowMs(), sendAt);
}

bool CorrectionWatchSession::isCleared(const CorrectionDiff::Normalized& norm, bool wholeField)
{
    if (!wholeField)
        return false;
    if (norm.isBlank())
        return true;
    if (norm.count() > placeholderCheckLimit)
        return false;
    const auto placeholder = m_deps.reader->placeholder();
    if (!placeholder)
        return false;
    const auto shown = CorrectionDiff::normalize(*placeholder).trimmed();
    if (shown.count() == 0)
        return false;
    return CorrectionDiff::matchKeys(norm.trimmed().units) == CorrectionDiff::matchKeys(shown.units);
}

void CorrectionWatchSession::recordReadLocked(bool input, const LearnerCounters& hid, quint64 startedAt)
{
    // The input happened after the previous read began.
    if (input && (!m_lastHardwareInputMs || *m_lastHardwareInputMs < m_previousReadStartMs))
        m_lastHardwareInputMs = m_previousReadStartMs;
    m_hidAtLastRead = hid;
    m_previousReadStartMs = startedAt;
    m_failures = 0;
}

QString CorrectionWatchSession::sendCheckLocked(bool quiet, const WatchReadPlan& plan, bool relocate,
                                                std::optional<TextRange> caret, const CorrectionDiff::Normalized& norm,
                                                quint64 startedAt)
{
    m_lastSendKeys = u"keys=0,0,0,0 gap=0,0"_s;
    if (quiet)
        return u"time"_s;
    if (!plan.isWhole() || relocate)
        return u"not-whole"_s;
    if (!m_lastSettled || !m_lastSettled->whole)
        return u"no-base"_s;
    const Snapshot& base = *m_lastSettled;
    if (!caret)
        return u"no-caret"_s;
    if (caret->length != 0)
        return u"selection"_s;
    if (!base.caretLocation || !base.selectionLength)
        return u"no-base-caret"_s;
    const int letters = m_tally.letters - base.tally.letters;
    const int deletes = m_tally.deletes - base.tally.deletes;
    const int others = m_tally.others - base.tally.others;
    const int sends = m_tally.sends - base.tally.sends;
    m_lastSendKeys = u"keys=%1,%2,%3,%4 gap=%5,%6"_s.arg(letters)
                         .arg(deletes)
                         .arg(others)
                         .arg(sends)
                         .arg(base.tally.unreportedGap)
                         .arg(m_unreportedKeyDowns);
    if (others != 0)
        return u"other-keys"_s;
    if (m_unreportedKeyDowns != base.tally.unreportedGap)
        return u"unreported-keys"_s;
    if (sends != 1)
        return u"returns"_s;
    if (letters + deletes <= 0)
        return u"no-keys"_s;
    if (deletes > 0 && (!m_lastDeleteMs || *m_lastDeleteMs + editPollDelayMs > startedAt))
        return u"recent-delete"_s;
    const int growth = norm.rawCount - base.norm.rawCount;
    if (*base.selectionLength > 0) {
        if (deletes != 0 || letters <= 0)
            return u"selection-delete"_s;
        if (growth != letters - *base.selectionLength)
            return u"length"_s;
        return caret->location == *base.caretLocation + letters ? u"ok"_s : u"caret"_s;
    }
    if (*base.caretLocation < deletes)
        return u"delete-at-start"_s;
    if (growth != letters - deletes)
        return u"length"_s;
    return caret->location == *base.caretLocation + letters - deletes ? u"ok"_s : u"caret"_s;
}

CorrectionDiff::Mapped CorrectionWatchSession::follow(const Snapshot& previous, const WatchReadPlan& plan,
                                                      const WatchRead& read, const CorrectionDiff::Normalized& norm,
                                                      bool relocate, bool readEndsField, bool& sameWindow) const
{
    sameWindow = !relocate && plan.isWhole() == previous.whole && read.location == previous.location;
    if (sameWindow)
        return CorrectionDiff::map(previous.span, previous.norm.units, norm.units);
    const auto anchors
        = CorrectionDiff::anchors(previous.span, previous.norm.units, previous.startsField, previous.endsField);
    return CorrectionDiff::relocate(anchors, previous.span, norm.units, read.location == 0, readEndsField);
}

CorrectionWatchSession::Applied CorrectionWatchSession::apply(const WatchRead& read, const WatchReadPlan& plan,
                                                              bool relocate, quint64 startedAt,
                                                              std::optional<quint64> sendAt,
                                                              std::optional<TextRange> caret)
{
    using AK = Applied::Kind;
    const quint64 now = m_deps.clock->nowMs();
    const LearnerCounters hid = m_deps.events->hidCounters();
    const auto norm = CorrectionDiff::normalize(read.text);
    const bool readEndsField = endsField(plan, read);

    std::optional<Snapshot> prev;
    LearnerCounters hidAtLastRead;
    std::optional<quint64> lastSendKey;
    QString original;
    bool settled = false;
    int typingCount = 0;
    KeyTally tally;
    {
        QMutexLocker lock(&m_lock);
        prev = m_last;
        hidAtLastRead = m_hidAtLastRead;
        lastSendKey = m_lastSendKeyMs;
        if (m_delivered)
            original = m_delivered->string();
        if (!prev || !m_delivered)
            return Applied::of(AK::lost);
        accountUnreportedKeys(hid, now, std::nullopt);
        const bool quiet = !m_lastTypingMs || startedAt >= *m_lastTypingMs + editPollDelayMs;
        settled = quiet;
        if (sendAt) {
            m_lastSendCheck = sendCheckLocked(quiet, plan, relocate, caret, norm, startedAt);
            settled = quiet || m_lastSendCheck == u"ok"_s;
        }
        typingCount = m_typingCount;
        tally = m_tally;
        tally.unreportedGap = m_unreportedKeyDowns;
    }
    const quint64 readStartMs = sendAt ? std::min(startedAt, *sendAt) : startedAt;
    const bool input = hid.keyDown != hidAtLastRead.keyDown || hid.mouseDown != hidAtLastRead.mouseDown
        || hid.flagsChanged != hidAtLastRead.flagsChanged;
    const auto record = [&] {
        QMutexLocker lock(&m_lock);
        recordReadLocked(input, hid, startedAt);
    };
    const auto stamp = [&](Snapshot s) {
        s.settled = settled;
        s.readStartMs = readStartMs;
        s.typingCount = typingCount;
        s.tally = tally;
        s.caretLocation = caret ? std::optional<int>(int(caret->location)) : std::nullopt;
        s.selectionLength = caret ? std::optional<int>(int(caret->length)) : std::nullopt;
        return s;
    };

    bool sameWindow = !relocate && plan.isWhole() == prev->whole && read.location == prev->location;
    if (sameWindow && norm.units == prev->norm.units) {
        record();
        return Applied::of(AK::unchanged, settled ? stamp(*prev) : *prev);
    }
    if (read.location == 0 && isCleared(norm, readEndsField)) {
        record();
        Applied cleared = Applied::of(AK::lost);
        cleared.cleared = true;
        return cleared;
    }
    const auto mapped = follow(*prev, plan, read, norm, relocate, readEndsField, sameWindow);
    if (!mapped) {
        record();
        return Applied::of(AK::lost);
    }
    Snapshot next;
    next.norm = norm;
    next.location = read.location;
    next.whole = plan.isWhole();
    next.startsField = read.location == 0;
    next.endsField = readEndsField;
    next.span = *mapped;
    next = stamp(std::move(next));
    const QString newText = norm.string(mapped->start, mapped->end);
    const QString oldText = prev->norm.string(prev->span.start, prev->span.end);
    const bool change = sameWindow || newText != oldText;

    if (lastSendKey && *lastSendKey + sendWindowMs >= startedAt && newText != oldText
        && CorrectionDiff::isLargeChange(oldText, newText)) {
        record();
        return Applied::of(AK::sent);
    }
    if (change && !input) {
        QMutexLocker lock(&m_lock);
        if (!m_lastHardwareInputMs || *m_lastHardwareInputMs + attributionWindowMs < startedAt)
            return Applied::of(AK::unattributed);
    }
    record();
    if (!change)
        return Applied::of(AK::unchanged, next);
    {
        QMutexLocker lock(&m_lock);
        ++m_changesSeen;
    }
    resetIdle(now);
    if (CorrectionDiff::failsCharacterRatios(original, newText)) {
        const auto assessment = CorrectionDiff::assess(original, newText);
        Applied rewrite = Applied::of(AK::rewrite);
        rewrite.wordHunks = assessment.kind == CorrectionDiff::Assessment::Kind::rewrite ? assessment.wordHunks : 0;
        return rewrite;
    }
    return Applied::of(AK::changed, next);
}
