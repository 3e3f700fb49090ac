// Creation, observation, confirmation, timers and polls of the watch session.
#include "learning/watch/CorrectionWatchSession.h"

#include "core/queue/MainQueue.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
using Kind = LearnerInputEvent::Kind;

constexpr std::array<quint16, 2> sendKeyCodes{36, 76};
constexpr std::array<quint16, 3> commandEditKeyCodes{6, 7, 9};

template <std::size_t N>
bool among(const std::array<quint16, N>& codes, quint16 code)
{
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}
}

CorrectionWatchSession::CorrectionWatchSession(const WatchDelivery& delivery, quint64 epoch, Dependencies dependencies)
    : m_id(QUuid::createUuid())
    , m_epoch(epoch)
    , m_method(delivery.method)
    , m_bundleID(delivery.bundleID)
    , m_role(delivery.role)
    , m_isChromiumFamily(delivery.isChromiumFamily)
    , m_submittedAtMs(delivery.submittedAtMs)
    , m_selectionHint(delivery.selectionBefore ? std::optional<int>(int(delivery.selectionBefore->location))
                                               : std::nullopt)
    , m_deps(std::move(dependencies))
{
    auto delivered = CorrectionDiff::normalize(delivery.delivered).trimmed();
    if (delivered.count() > 0)
        m_delivered = std::move(delivered);
}

CorrectionWatchSession::~CorrectionWatchSession() = default;

bool CorrectionWatchSession::isCharacterKey(quint16 code)
{
    return code <= 35 || (code >= 37 && code <= 47) || code == 49 || code == 50 || code == 65 || code == 67
        || code == 69 || code == 75 || code == 78 || (code >= 81 && code <= 89) || (code >= 91 && code <= 95);
}

bool CorrectionWatchSession::isEditKey(quint16 keyCode, LearnerModifiers modifiers)
{
    if (modifiers.contains(LearnerModifiers::command))
        return among(commandEditKeyCodes, keyCode);
    if (modifiers.contains(LearnerModifiers::control))
        return false;
    return isCharacterKey(keyCode) || keyCode == tabKeyCode || among(sendKeyCodes, keyCode)
        || keyCode == backspaceKeyCode || keyCode == 117;
}

bool CorrectionWatchSession::isTypingKey(quint16 keyCode, LearnerModifiers modifiers)
{
    return isEditKey(keyCode, modifiers) && !among(sendKeyCodes, keyCode);
}

QString CorrectionWatchSession::phaseRawValue(Phase phase)
{
    return ::rawValue(phase);
}

QString CorrectionWatchSession::notArmedLine(const QString& reason, const WatchDelivery& delivery, quint64 elapsedMs)
{
    return notArmedText(reason, delivery.method, delivery.isChromiumFamily, delivery.bundleID, delivery.role,
                        elapsedMs);
}

QString CorrectionWatchSession::notArmedText(const QString& reason, InsertionReceipt::Method method, bool chromium,
                                             const std::optional<QString>& bundleID, const std::optional<QString>& role,
                                             quint64 elapsedMs)
{
    return u"Correction learning: watch not armed reason=%1 method=%2 chromium=%3 bundle=%4 role=%5 elapsedMs=%6"_s
        .arg(reason, InsertionReceipt::rawValue(method), chromium ? u"1"_s : u"0"_s, bundleID.value_or(u"?"_s),
             role.value_or(u"-"_s))
        .arg(elapsedMs);
}

void CorrectionWatchSession::log(const QString& line)
{
    if (m_deps.log)
        m_deps.log(line);
}

quint64 CorrectionWatchSession::elapsedSinceSubmit()
{
    const quint64 now = m_deps.clock->nowMs();
    return now > m_submittedAtMs ? now - m_submittedAtMs : 0;
}

CorrectionWatchSession::Phase CorrectionWatchSession::currentPhase()
{
    QMutexLocker lock(&m_lock);
    return m_phase;
}

bool CorrectionWatchSession::isCancelled()
{
    QMutexLocker lock(&m_lock);
    return m_cancelled;
}

QList<QUuid> CorrectionWatchSession::termIDs()
{
    QMutexLocker lock(&m_lock);
    return m_createdTermIDs;
}

std::optional<CorrectionDiff::Span> CorrectionWatchSession::currentSpan()
{
    QMutexLocker lock(&m_lock);
    if (!m_last)
        return std::nullopt;
    return m_last->span;
}

int CorrectionWatchSession::heldTextUnits()
{
    QMutexLocker lock(&m_lock);
    int units = 0;
    if (m_delivered)
        units += m_delivered->count();
    if (m_last)
        units += m_last->norm.count();
    if (m_lastSettled)
        units += m_lastSettled->norm.count();
    if (m_returnCapture && m_returnCapture->field)
        units += int(m_returnCapture->field->read.text.size());
    return units;
}

bool CorrectionWatchSession::valid()
{
    {
        QMutexLocker lock(&m_lock);
        if (m_cancelled || m_phase == Phase::created || m_phase == Phase::ended)
            return false;
    }
    return authorityCurrent();
}

bool CorrectionWatchSession::authorityCurrent()
{
    return m_deps.authority->epoch() == m_epoch && m_deps.authority->enabled();
}

void CorrectionWatchSession::start()
{
    {
        QMutexLocker lock(&m_lock);
        if (!m_delivered) {
            lock.unlock();
            endNotArmed(QStringLiteral("empty"));
            return;
        }
    }
    auto stop
        = m_deps.events->watch(weakly([](CorrectionWatchSession& s, const LearnerInputEvent& e) { s.onInput(e); }),
                               weakly([](CorrectionWatchSession& s, LearnerContextEvent e) { s.onContext(e); }));
    if (!stop) {
        cancel(QStringLiteral("monitor-unavailable"));
        return;
    }
    const LearnerCounters hid = m_deps.events->hidCounters();
    {
        QMutexLocker lock(&m_lock);
        if (m_cancelled || m_phase != Phase::created) {
            lock.unlock();
            (*stop)();
            return;
        }
        m_phase = Phase::confirming;
        m_stopWatching = *stop;
        m_hidAtLastInput = hid;
        m_keyDownsAtStart = hid.keyDown;
        m_flagsAtStart = hid.flagsChanged;
        m_mouseDownsAtStart = hid.mouseDown;
    }
    const auto keepTimer = [this](Cancel cancel) {
        QMutexLocker lock(&m_lock);
        if (m_phase != Phase::deciding && m_phase != Phase::ended) {
            m_timers.push_back(std::move(cancel));
            return;
        }
        lock.unlock();
        cancel();
    };
    for (std::size_t i = 0; i < confirmAtMs.size(); ++i) {
        const bool last = i + 1 == confirmAtMs.size();
        keepTimer(m_deps.clock->schedule(m_submittedAtMs + confirmAtMs[i],
                                         weakly([last](CorrectionWatchSession& s) { s.confirmAttempt(last); })));
    }
    keepTimer(m_deps.clock->schedule(m_submittedAtMs + hardCapMs, weakly([](CorrectionWatchSession& s) {
                                         s.finalize(QStringLiteral("cap"), true, std::nullopt, false);
                                     })));
}

int CorrectionWatchSession::accountUnreportedKeys(const LearnerCounters& hid, quint64 now, std::optional<bool> shortcut)
{
    const qint32 u = qint32(quint32(hid.keyDown - m_keyDownsAtStart - m_reportedKeyDowns));
    if (m_unreportedKeyDowns >= u) {
        m_unreportedKeyDowns = u;
        return 0;
    }
    const int diff = u - m_unreportedKeyDowns;
    m_typingCount += diff;
    m_lastTypingMs = std::max(m_lastTypingMs.value_or(now), now);
    const bool countersShowHeld = m_shortcutHeld && quint32(m_flagsAtStart + m_reportedFlags) == hid.flagsChanged;
    const bool heldShortcut = shortcut ? *shortcut : countersShowHeld;
    if (!heldShortcut)
        m_lastWordKeyMs = std::max(m_lastWordKeyMs.value_or(now), now);
    m_unreportedKeyDowns = u;
    return diff;
}

void CorrectionWatchSession::onInput(const LearnerInputEvent& event)
{
    if (event.synthetic)
        return;
    const quint64 now = m_deps.clock->nowMs();
    const LearnerCounters hid = m_deps.events->hidCounters();
    const quint64 uptime = m_deps.clock->uptimeMs();
    const quint64 lag = uptime > event.uptimeMs ? uptime - event.uptimeMs : 0;

    const bool keyDown = event.kind == Kind::keyDown;
    const bool send = keyDown && among(sendKeyCodes, event.keyCode);
    const bool typing = keyDown && isTypingKey(event.keyCode, event.modifiers);
    bool letter = false;
    bool deleteKey = false;
    if (typing && !event.modifiers.intersects(LearnerModifiers::command | LearnerModifiers::control)) {
        letter = isCharacterKey(event.keyCode);
        deleteKey = event.keyCode == backspaceKeyCode && !event.modifiers.contains(LearnerModifiers::option);
    }
    const bool other = (keyDown && !send && !letter && !deleteKey) || event.kind == Kind::mouseDown;

    int unreported = 0;
    bool active = false;
    std::optional<quint64> lastTyping;
    {
        QMutexLocker lock(&m_lock);
        if (hid.keyDown != m_hidAtLastInput.keyDown || hid.flagsChanged != m_hidAtLastInput.flagsChanged
            || hid.mouseDown != m_hidAtLastInput.mouseDown)
            m_lastHardwareInputMs = now;
        m_hidAtLastInput = hid;
        if (keyDown && !event.isRepeat)
            ++m_reportedKeyDowns;
        if (event.kind == Kind::flagsChanged)
            ++m_reportedFlags;
        const bool shortcut = m_shortcutHeld && quint32(m_flagsAtStart + m_reportedFlags) == hid.flagsChanged
            && lag <= shortcutReportLagLimitMs;
        unreported = accountUnreportedKeys(hid, now, shortcut);
        if (event.isKeyboard())
            m_shortcutHeld = event.modifiers.intersects(LearnerModifiers::command | LearnerModifiers::control);
        if (typing) {
            ++m_typingCount;
            m_lastTypingMs = now;
            if (event.keyCode != tabKeyCode)
                m_lastWordKeyMs = now;
        }
        if (letter) {
            ++m_tally.letters;
        } else if (deleteKey) {
            ++m_tally.deletes;
            m_lastDeleteMs = now;
        } else if (other) {
            ++m_tally.others;
        }
        if (event.kind == Kind::mouseDown) {
            m_lastMouseDownMs = now;
            ++m_reportedMouseDowns;
        }
        if (event.kind == Kind::mouseUp)
            m_lastMouseUpMs = now;
        if (send) {
            ++m_tally.sends;
            m_lastSendKeyMs = now;
            m_sendMarks.push_back({now, m_typingCount});
            if (m_sendMarks.size() > std::size_t(sendMarkLimit))
                m_sendMarks.erase(m_sendMarks.begin());
        }
        active = activeLocked();
        lastTyping = m_lastTypingMs;
    }

    quint64 at = now + editPollDelayMs;
    if (event.kind == Kind::mouseUp) {
        at = now + mouseUpPollDelayMs;
        if (lastTyping && *lastTyping + editPollDelayMs > at)
            at = *lastTyping + editPollDelayMs;
    } else if (send) {
        if (active) {
            m_deps.clock->runCapture(weakly([now](CorrectionWatchSession& s) { s.captureReturnRead(now); }));
            resetIdle(now);
        }
        return;
    } else if (keyDown) {
        if (!isEditKey(event.keyCode, event.modifiers) && unreported < 1)
            return;
    } else if (unreported < 1) {
        return;
    }
    if (active) {
        scheduleEditPoll(at, std::nullopt);
        resetIdle(now);
    }
}

void CorrectionWatchSession::onContext(LearnerContextEvent event)
{
    switch (event) {
    case LearnerContextEvent::willSleep:
    case LearnerContextEvent::sessionResign:
    case LearnerContextEvent::screensSleep:
    case LearnerContextEvent::screenLocked:
        finalize(QStringLiteral("sleep"), false, std::nullopt, false);
        return;
    case LearnerContextEvent::activation:
    case LearnerContextEvent::spaceChange: {
        bool active = false;
        {
            QMutexLocker lock(&m_lock);
            active = activeLocked();
        }
        if (active)
            scheduleEditPoll(m_deps.clock->nowMs(), std::nullopt);
        return;
    }
    case LearnerContextEvent::didWake:
        return;
    }
}

void CorrectionWatchSession::confirmAttempt(bool last)
{
    std::optional<CorrectionDiff::Normalized> delivered;
    {
        QMutexLocker lock(&m_lock);
        if (m_phase != Phase::confirming || m_cancelled)
            return;
    }
    if (!valid())
        return;
    {
        QMutexLocker lock(&m_lock);
        delivered = m_delivered;
    }
    if (!delivered)
        return;

    const auto fail = [&] {
        if (!last)
            return;
        QString reason;
        {
            QMutexLocker lock(&m_lock);
            reason = confirmationFailure();
        }
        endNotArmed(reason);
    };
    const auto noteIdentity = [&](const QString& slug) {
        QMutexLocker lock(&m_lock);
        m_lastIdentitySlug = slug;
    };

    const quint64 startedAt = m_deps.clock->nowMs();
    const WatchIdentity identity = m_deps.reader->identity();
    switch (identity.kind) {
    case WatchIdentity::Kind::secure:
        cancel(QStringLiteral("secure"));
        return;
    case WatchIdentity::Kind::destroyed: {
        const bool accepted = m_deps.reader->rebind([&](const QString& candidate) {
            return CorrectionDiff::contains(*delivered, CorrectionDiff::normalize(candidate));
        });
        if (!accepted) {
            noteIdentity(QStringLiteral("destroyed"));
            return fail();
        }
        break;
    }
    case WatchIdentity::Kind::unreadable:
        noteIdentity(QStringLiteral("unreadable"));
        return fail();
    case WatchIdentity::Kind::moved:
        noteIdentity(identity.reason);
        return fail();
    case WatchIdentity::Kind::same:
        break;
    }

    const auto count = m_deps.reader->count();
    WatchReadPlan plan = WatchReadPlan::whole(wholeValueLimit);
    if (count && *count > wholeValueLimit) {
        int anchor = 0;
        if (m_selectionHint)
            anchor = *m_selectionHint;
        else if (const auto caret = m_deps.reader->caret())
            anchor = int(caret->location);
        const int location = std::max(0, anchor - confirmMargin);
        const int end = std::min(anchor + delivered->rawCount + confirmMargin, *count);
        plan = WatchReadPlan::range(location, std::max(0, end - location));
    }
    const auto read = m_deps.reader->read(plan);
    if (!read || !valid()) {
        bool prepare = false;
        {
            QMutexLocker lock(&m_lock);
            if (plan.isWhole()) {
                m_sawNoValue = true;
                if (m_isChromiumFamily && !m_prepared) {
                    m_prepared = true;
                    prepare = true;
                }
            } else {
                m_sawTooLarge = true;
            }
        }
        if (prepare)
            m_deps.reader->prepare();
        return fail();
    }
    {
        QMutexLocker lock(&m_lock);
        m_sawText = true;
    }
    const auto norm = CorrectionDiff::normalize(read->text);
    const auto caret = m_deps.reader->caret();
    std::optional<int> caretEnd;
    if (caret)
        caretEnd = int(caret->end()) - read->location;
    std::optional<int> selection;
    if (m_selectionHint)
        selection = *m_selectionHint - read->location;
    const auto located = CorrectionDiff::locate(*delivered, norm, caretEnd, selection);
    if (located.kind == CorrectionDiff::Located::Kind::ambiguous) {
        {
            QMutexLocker lock(&m_lock);
            m_sawAmbiguous = true;
        }
        return fail();
    }
    if (located.kind == CorrectionDiff::Located::Kind::notFound)
        return fail();

    Snapshot snapshot;
    snapshot.norm = norm;
    snapshot.location = read->location;
    snapshot.whole = plan.isWhole();
    snapshot.startsField = read->location == 0;
    snapshot.endsField = endsField(plan, *read);
    snapshot.span = CorrectionDiff::Span{located.offset, located.offset + delivered->count()};
    if (caret) {
        snapshot.caretLocation = int(caret->location);
        snapshot.selectionLength = int(caret->length);
    }
    arm(std::move(snapshot), plan, delivered->count(), startedAt);
}

QString CorrectionWatchSession::confirmationFailure() const
{
    if (m_sawText && m_sawAmbiguous)
        return QStringLiteral("ambiguous");
    if (m_sawText)
        return QStringLiteral("not-found");
    if (m_sawTooLarge)
        return QStringLiteral("too-large");
    if (m_sawNoValue)
        return QStringLiteral("value-unavailable");
    if (m_lastIdentitySlug)
        return *m_lastIdentitySlug;
    return QStringLiteral("unreadable");
}

void CorrectionWatchSession::arm(Snapshot snapshot, const WatchReadPlan& plan, int chars, quint64 startedAt)
{
    const quint64 now = m_deps.clock->nowMs();
    const LearnerCounters hid = m_deps.events->hidCounters();
    {
        QMutexLocker lock(&m_lock);
        if (m_cancelled || m_phase != Phase::confirming)
            return;
        m_phase = Phase::watching;
        accountUnreportedKeys(hid, now, std::nullopt);
        const bool settled = !m_lastTypingMs || startedAt >= *m_lastTypingMs + editPollDelayMs;
        snapshot.settled = settled;
        snapshot.readStartMs = startedAt;
        snapshot.typingCount = m_typingCount;
        snapshot.tally = m_tally;
        snapshot.tally.unreportedGap = m_unreportedKeyDowns;
        m_last = snapshot;
        if (settled)
            m_lastSettled = snapshot;
        m_hidAtLastRead = hid;
        m_previousReadStartMs = now;
        m_lastFocusedCheckMs = startedAt;
    }
    log(QStringLiteral("Correction learning: watch armed method=%1 chromium=%2 read=%3 chars=%4")
            .arg(InsertionReceipt::rawValue(m_method), m_isChromiumFamily ? u"1"_s : u"0"_s,
                 plan.isWhole() ? u"value"_s : u"range"_s)
            .arg(chars));
    schedulePoll(now + pollIntervalMs);
    resetIdle(now);
}

void CorrectionWatchSession::keepTimer(Cancel cancel, Cancel& slot, bool (CorrectionWatchSession::*kept)() const,
                                       bool editPoll)
{
    Cancel old;
    {
        QMutexLocker lock(&m_lock);
        if ((this->*kept)()) {
            old = std::exchange(slot, std::move(cancel));
            if (editPoll)
                m_editPollPending = true;
        } else {
            old = std::move(cancel);
        }
    }
    if (old)
        old();
}

void CorrectionWatchSession::schedulePoll(quint64 at)
{
    keepTimer(m_deps.clock->schedule(at, weakly([](CorrectionWatchSession& s) { s.poll(false, std::nullopt); })),
              m_pollCancel, &CorrectionWatchSession::pollTimerKept);
}

void CorrectionWatchSession::scheduleEditPoll(quint64 at, std::optional<quint64> sendAt)
{
    keepTimer(m_deps.clock->schedule(at, weakly([sendAt](CorrectionWatchSession& s) { s.poll(true, sendAt); })),
              m_editPollCancel, &CorrectionWatchSession::pollTimerKept, true);
}

void CorrectionWatchSession::resetIdle(quint64 now)
{
    keepTimer(m_deps.clock->schedule(now + idleTimeoutMs, weakly([](CorrectionWatchSession& s) {
                                         s.finalize(QStringLiteral("idle"), true, std::nullopt, false);
                                     })),
              m_idleCancel, &CorrectionWatchSession::idleTimerKept);
}

void CorrectionWatchSession::scheduleNextPoll()
{
    const quint64 now = m_deps.clock->nowMs();
    std::optional<quint64> lastInput;
    {
        QMutexLocker lock(&m_lock);
        lastInput = m_lastHardwareInputMs;
    }
    const bool recent = lastInput && *lastInput <= now && now - *lastInput < attributionWindowMs;
    schedulePoll(now + (recent ? settleIntervalMs : pollIntervalMs));
}

void CorrectionWatchSession::readFailure()
{
    int failures = 0;
    {
        QMutexLocker lock(&m_lock);
        failures = ++m_failures;
    }
    if (failures >= maxReadFailures) {
        finalize(QStringLiteral("unreadable"), false, std::nullopt, false);
        return;
    }
    schedulePoll(m_deps.clock->nowMs() + pollIntervalMs);
}

void CorrectionWatchSession::poll(bool edit, std::optional<quint64> sendAt)
{
    {
        QMutexLocker lock(&m_lock);
        if (edit)
            m_editPollPending = false;
        if (!activeLocked())
            return;
    }
    if (!valid())
        return;
    const quint64 pollAt = m_deps.clock->nowMs();
    quint64 readAt = pollAt;

    std::optional<ReturnCapture> used;
    if (sendAt) {
        std::optional<ReturnCapture> capture;
        {
            QMutexLocker lock(&m_lock);
            capture = std::exchange(m_returnCapture, std::nullopt);
        }
        if (capture && capture->field && capture->sendAt == *sendAt) {
            if (capture->identity.kind == WatchIdentity::Kind::secure) {
                cancel(QStringLiteral("secure"));
                return;
            }
            if (capture->identity.kind == WatchIdentity::Kind::same) {
                readAt = capture->startedAt;
                used = std::move(capture);
            }
        }
    }

    {
        QMutexLocker lock(&m_lock);
        if (!edit && m_editPollPending && m_lastTypingMs && readAt < *m_lastTypingMs + editPollDelayMs
            && m_skippedPolls < maxSkippedPolls) {
            ++m_skippedPolls;
            lock.unlock();
            scheduleNextPoll();
            return;
        }
        m_skippedPolls = 0;
        ++m_polls;
    }

    bool rebound = false;
    if (!used) {
        const WatchIdentity identity = m_deps.reader->identity();
        switch (identity.kind) {
        case WatchIdentity::Kind::same:
            break;
        case WatchIdentity::Kind::destroyed: {
            std::optional<Snapshot> last;
            std::optional<CorrectionDiff::Normalized> delivered;
            {
                QMutexLocker lock(&m_lock);
                last = m_last;
                delivered = m_delivered;
            }
            if (!last)
                return;
            const auto anchors
                = CorrectionDiff::anchors(last->span, last->norm.units, last->startsField, last->endsField);
            const auto spanText = CorrectionDiff::normalize(last->norm.string(last->span.start, last->span.end));
            const CorrectionDiff::Span previous = last->span;
            rebound = m_deps.reader->rebind([&](const QString& candidate) {
                return CorrectionDiff::rebindAccepts(candidate, anchors, previous, spanText, delivered);
            });
            if (!rebound) {
                finalize(QStringLiteral("destroyed"), false, std::nullopt, false);
                return;
            }
            break;
        }
        case WatchIdentity::Kind::secure:
            cancel(QStringLiteral("secure"));
            return;
        case WatchIdentity::Kind::unreadable:
            readFailure();
            return;
        case WatchIdentity::Kind::moved:
            finalize(identity.reason, true, std::nullopt, true);
            return;
        }
    }

    std::optional<Snapshot> last;
    {
        QMutexLocker lock(&m_lock);
        if (!rebound)
            m_lastFocusedCheckMs = std::max(m_lastFocusedCheckMs, readAt);
        last = m_last;
    }
    if (!last)
        return;

    std::optional<FieldRead> field;
    std::optional<TextRange> caret;
    if (used) {
        field = used->field;
        caret = used->caret;
    } else {
        field = readField(*last);
        if (field)
            caret = m_deps.reader->caret();
    }
    if (!field) {
        readFailure();
        return;
    }
    {
        QMutexLocker lock(&m_lock);
        if (!activeLocked())
            return;
    }
    if (!valid())
        return;

    const Applied applied = apply(field->read, field->plan, rebound, readAt, sendAt, caret);
    if (sendAt) {
        QString check;
        QString keys;
        {
            QMutexLocker lock(&m_lock);
            check = m_lastSendCheck;
            keys = m_lastSendKeys;
        }
        const bool settled = (applied.kind == Applied::Kind::unchanged || applied.kind == Applied::Kind::changed)
            && applied.snapshot && applied.snapshot->settled;
        log(QStringLiteral("Correction learning: watch return read readMs=%1 pollMs=%2 captured=%3 result=%4 "
                           "settled=%5 check=%6 %7")
                .arg(readAt > *sendAt ? readAt - *sendAt : 0)
                .arg(pollAt > *sendAt ? pollAt - *sendAt : 0)
                .arg(used ? 1 : 0)
                .arg(applied.word())
                .arg(settled ? 1 : 0)
                .arg(check, keys));
    }

    switch (applied.kind) {
    case Applied::Kind::unchanged:
    case Applied::Kind::changed: {
        {
            QMutexLocker lock(&m_lock);
            if (activeLocked()) {
                m_last = applied.snapshot;
                if (rebound)
                    m_lastSettled.reset();
                if (applied.snapshot->settled && !sendAt)
                    m_lastSettled = applied.snapshot;
            }
        }
        scheduleNextPoll();
        return;
    }
    case Applied::Kind::rewrite:
        finalize(QStringLiteral("rewrite"), false, applied.wordHunks, false);
        return;
    case Applied::Kind::lost:
        finalize(applied.cleared ? QStringLiteral("cleared") : QStringLiteral("span-lost"), false, std::nullopt, false);
        return;
    case Applied::Kind::sent:
        finalize(QStringLiteral("sent"), false, std::nullopt, false);
        return;
    case Applied::Kind::unattributed:
        cancel(QStringLiteral("unattributed-change"));
        return;
    }
}

std::optional<CorrectionWatchSession::FieldRead> CorrectionWatchSession::readField(const Snapshot& around)
{
    if (around.whole) {
        const auto plan = WatchReadPlan::whole(wholeValueLimit);
        if (auto read = m_deps.reader->read(plan))
            return FieldRead{plan, *read};
    }
    const auto count = m_deps.reader->count();
    if (!count || *count <= wholeValueLimit) {
        if (around.whole)
            return std::nullopt;
        const auto plan = WatchReadPlan::whole(wholeValueLimit);
        if (auto read = m_deps.reader->read(plan))
            return FieldRead{plan, *read};
        return std::nullopt;
    }
    const int start = around.location + around.norm.rawOffset(around.span.start);
    const int end = around.location + around.norm.rawEndOffset(around.span.end);
    const int location = std::max(0, start - windowMargin);
    const int length = std::max(0, std::min(end + windowMargin, *count) - location);
    const auto plan = WatchReadPlan::range(location, length);
    if (auto read = m_deps.reader->read(plan))
        return FieldRead{plan, *read};
    return std::nullopt;
}

void CorrectionWatchSession::releaseTextLocked()
{
    m_delivered.reset();
    m_last.reset();
    m_lastSettled.reset();
    m_returnCapture.reset();
}

void CorrectionWatchSession::stopObserving(bool keepMonitor)
{
    std::vector<Cancel> cancels;
    LearnerEventSourcing::Stop stop;
    {
        QMutexLocker lock(&m_lock);
        cancels = std::exchange(m_timers, {});
        for (Cancel* slot : {&m_pollCancel, &m_editPollCancel, &m_idleCancel})
            cancels.push_back(std::exchange(*slot, {}));
        if (!keepMonitor) {
            cancels.push_back(std::exchange(m_finalReadCancel, {}));
            stop = std::exchange(m_stopWatching, {});
        }
    }
    for (const auto& cancel : cancels) {
        if (cancel)
            cancel();
    }
    if (stop) {
        if (MainQueue::isCurrent())
            stop();
        else
            MainQueue::async(stop);
    }
}

void CorrectionWatchSession::cancel(const QString& reason)
{
    bool wasLive = false;
    {
        QMutexLocker lock(&m_lock);
        if (!m_cancelled) {
            wasLive = m_phase != Phase::ended;
            m_cancelled = true;
            m_phase = Phase::ended;
            releaseTextLocked();
        } else {
            lock.unlock();
            // Already cancelled: still make sure nothing observes or reads.
            stopObserving(false);
            m_deps.reader->release();
            return;
        }
    }
    if (m_deps.authority->epoch() == m_epoch)
        m_deps.authority->bump();
    stopObserving(false);
    m_deps.reader->release();
    if (wasLive)
        log(QStringLiteral("Correction learning: watch cancelled reason=") + reason);
}

void CorrectionWatchSession::endNotArmed(const QString& reason)
{
    {
        QMutexLocker lock(&m_lock);
        if (m_cancelled || m_phase == Phase::deciding || m_phase == Phase::ended)
            return;
        m_phase = Phase::ended;
        releaseTextLocked();
    }
    stopObserving(false);
    m_deps.reader->release();
    log(notArmedText(reason, m_method, m_isChromiumFamily, m_bundleID, m_role, elapsedSinceSubmit()));
}
