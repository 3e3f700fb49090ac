#include "learning/learner/CorrectionLearnerSession.h"

#include "core/queue/MainQueue.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {
CorrectionLearnerSession::Delivery deliveryOf(const InsertionReceipt& receipt)
{
    return {receipt.method,           receipt.submittedAtMs,         receipt.ownedRange(),
            receipt.selectionBefore, receipt.expectedCountAfter(), receipt.hidCountersAtEnrich};
}
}

CorrectionLearnerSession::CorrectionLearnerSession(const InsertionReceipt& receipt, quint64 epoch,
                                                   Dependencies dependencies)
    : m_id(QUuid::createUuid())
    , m_delivery(deliveryOf(receipt))
    , m_epoch(epoch)
    , m_expiryMs(receipt.submittedAtMs + windowMs)
    , m_deps(std::move(dependencies))
    , m_original(receipt.delivered)
    , m_s(m_delivery.ownedRange.location)
    , m_e(m_delivery.ownedRange.end())
    , m_countersAtArm(m_delivery.hidCountersAtEnrich)
    , m_countersAtLastPoll(m_delivery.hidCountersAtEnrich)
{
    m_model.reserve(m_original.size());
    for (const QChar unit : std::as_const(m_original))
        m_model.emplace_back(unit.unicode());
}

QString CorrectionLearnerSession::rawValue(Phase phase)
{
    return ::rawValue(phase);
}

void CorrectionLearnerSession::log(const QString& line)
{
    if (m_deps.log)
        m_deps.log(line);
}

quint64 CorrectionLearnerSession::elapsedMs()
{
    const quint64 now = m_deps.clock->nowMs();
    return now > m_delivery.submittedAtMs ? now - m_delivery.submittedAtMs : 0;
}

CorrectionLearnerSession::Phase CorrectionLearnerSession::currentPhase() const
{
    QMutexLocker lock(&m_lock);
    return m_phase;
}

bool CorrectionLearnerSession::isCancelled() const
{
    QMutexLocker lock(&m_lock);
    return m_cancelled;
}

std::optional<QUuid> CorrectionLearnerSession::termID() const
{
    QMutexLocker lock(&m_lock);
    return m_createdTermID;
}

TextRange CorrectionLearnerSession::extent() const
{
    QMutexLocker lock(&m_lock);
    return {m_s, m_e - m_s};
}

bool CorrectionLearnerSession::lockProbe()
{
    if (!m_lock.tryLock())
        return false;
    m_lock.unlock();
    return true;
}

bool CorrectionLearnerSession::valid()
{
    {
        QMutexLocker lock(&m_lock);
        if (m_cancelled || m_closing || m_phase == Phase::created || m_phase == Phase::ended)
            return false;
    }
    return m_deps.authority->epoch() == m_epoch && m_deps.clock->nowMs() <= m_expiryMs && m_deps.authority->enabled();
}

bool CorrectionLearnerSession::authorityValid(quint64 epoch, quint64 decidedAtMs)
{
    {
        QMutexLocker lock(&m_lock);
        if (m_cancelled)
            return false;
    }
    return epoch == m_epoch && m_deps.authority->epoch() == epoch && decidedAtMs <= m_expiryMs;
}

bool CorrectionLearnerSession::durableFieldIdentityValid(quint64 epoch, quint64 decidedAtMs)
{
    return authorityValid(epoch, decidedAtMs) && m_deps.reader->sameField().isSame;
}

bool CorrectionLearnerSession::commitAuthorityValid(quint64 epoch, quint64 decidedAtMs)
{
    // The identity read can take a while: the authority is asked again after.
    return authorityValid(epoch, decidedAtMs) && m_deps.reader->sameField().isSame
        && authorityValid(epoch, decidedAtMs) && m_deps.authority->enabled();
}

bool CorrectionLearnerSession::claimCommit(quint64 epoch, quint64 decidedAtMs)
{
    // Session lock, then the authority's: nothing can cancel in between.
    QMutexLocker lock(&m_lock);
    return !m_cancelled && epoch == m_epoch && m_deps.authority->epoch() == epoch && m_deps.authority->enabled()
        && decidedAtMs <= m_expiryMs;
}

bool CorrectionLearnerSession::noticeAuthorityValid()
{
    {
        QMutexLocker lock(&m_lock);
        if (m_cancelled)
            return false;
    }
    return m_deps.authority->epoch() == m_epoch && m_deps.authority->enabled();
}

void CorrectionLearnerSession::addTimer(LearnerClock::Cancel cancel)
{
    {
        QMutexLocker lock(&m_lock);
        if (m_phase != Phase::ended) {
            m_timers.push_back(std::move(cancel));
            return;
        }
    }
    if (cancel)
        cancel();
}

void CorrectionLearnerSession::scheduleTimer(quint64 atMs, std::function<void(CorrectionLearnerSession&)> action)
{
    std::weak_ptr<CorrectionLearnerSession> weak = weak_from_this();
    addTimer(m_deps.clock->schedule(atMs, [weak, action = std::move(action)] {
        if (const auto self = weak.lock())
            action(*self);
    }));
}

void CorrectionLearnerSession::start()
{
    std::weak_ptr<CorrectionLearnerSession> weak = weak_from_this();
    auto stop = m_deps.events->watch(
        [weak](const LearnerInputEvent& event) {
            if (const auto self = weak.lock())
                self->receiveInput(event);
        },
        [weak](LearnerContextEvent event) {
            if (const auto self = weak.lock())
                self->cancel(::rawValue(event));
        });
    if (!stop)
        return end(u"monitor-unavailable"_s, true, true, true);
    {
        QMutexLocker lock(&m_lock);
        if (!m_cancelled && m_phase == Phase::created) {
            m_phase = Phase::confirming;
            m_stopWatching = std::move(*stop);
            stop.reset();
        }
    }
    if (stop) {
        // Started twice, or cancelled before it started: keep nothing.
        (*stop)();
        return;
    }
    for (const quint64 delay : confirmationPollsMs) {
        const bool last = delay == confirmationPollsMs.back();
        scheduleTimer(m_delivery.submittedAtMs + delay, [last](CorrectionLearnerSession& s) { s.confirmPoll(last); });
    }
    scheduleTimer(m_expiryMs + 1, [](CorrectionLearnerSession& s) { s.expire(); });
}

void CorrectionLearnerSession::confirmPoll(bool last)
{
    {
        QMutexLocker lock(&m_lock);
        if (m_phase != Phase::confirming || m_cancelled)
            return;
    }
    if (!valid())
        return;
    const LearnerCounters hid = m_deps.events->hidCounters();
    const auto untouched = [this] { return m_deps.events->hidCounters() == m_delivery.hidCountersAtEnrich; };
    // Any key, modifier or click before the text is confirmed could have
    // changed it in a way no count explains.
    if (hid != m_delivery.hidCountersAtEnrich)
        return end(u"input-before-confirm"_s, true, true, true);
    const LearnerFieldCheck check = m_deps.reader->sameField();
    if (!check.isSame)
        return end(check.reason, true, true, true);

    const auto notYet = [this, last] {
        if (last)
            end(u"unconfirmed"_s, true, false, true);
    };
    if (!valid())
        return notYet();
    const auto count = m_deps.reader->count();
    if (!count)
        return notYet();
    const auto selection = m_deps.reader->selection();
    if (!selection || !valid())
        return notYet();

    const TextRange owned = m_delivery.ownedRange;
    const TextRange before = m_delivery.selectionBefore;
    const bool caretAfter = selection->length == 0 && selection->location == owned.end();
    // A selected owned range only proves the insertion when the old
    // selection had another length.
    const bool ownedSelected = *selection == owned
        && (before.location != owned.location || owned.length != before.length);
    if (*count != m_delivery.expectedCountAfter || !(caretAfter || ownedSelected))
        return notYet();

    m_deps.reader->setAllowedRange([owned] { return std::optional<TextRange>(owned); });
    if (!valid())
        return;
    if (!untouched())
        return end(u"input-before-confirm"_s, true, true, true);
    const auto text = m_deps.reader->string(owned);
    if (!text)
        return end(u"range-unsupported"_s, true, true, true);
    if (!valid())
        return;
    const quint64 uptimeAtRead = m_deps.clock->uptimeMs();
    if (!untouched())
        return end(u"input-before-confirm"_s, true, true, true);
    QString original;
    {
        QMutexLocker lock(&m_lock);
        original = m_original;
    }
    if (*text != original)
        return end(u"mismatch"_s, true, true, true);

    const quint64 now = m_deps.clock->nowMs();
    const quint64 up = m_deps.clock->uptimeMs();
    bool armed = false;
    {
        QMutexLocker lock(&m_lock);
        if (!m_cancelled && m_phase == Phase::confirming) {
            m_phase = Phase::armed;
            m_lastCount = *count;
            m_lastSelection = *selection;
            m_countersAtLastPoll = hid;
            m_lastPollMs = now;
            m_sleepOffsetAtArm = qint64(now) - qint64(up);
            m_releaseCreditAfterUptime = uptimeAtRead;
            armed = true;
        }
    }
    if (!armed)
        return;
    log(u"Correction learning: armed method=%1 chars=%2"_s.arg(InsertionReceipt::rawValue(m_delivery.method))
            .arg(owned.length));
    scheduleTimer(m_deps.clock->nowMs() + pollIntervalMs, [](CorrectionLearnerSession& s) { s.periodicPoll(); });
}

void CorrectionLearnerSession::periodicPoll()
{
    if (pollStep())
        scheduleTimer(m_deps.clock->nowMs() + pollIntervalMs, [](CorrectionLearnerSession& s) { s.periodicPoll(); });
}

void CorrectionLearnerSession::expire()
{
    bool confirming = false;
    {
        QMutexLocker lock(&m_lock);
        confirming = m_phase == Phase::confirming;
    }
    end(u"expired"_s, confirming, false, true);
}

void CorrectionLearnerSession::cancel(const QString& reason)
{
    bool notArmed = false;
    {
        QMutexLocker lock(&m_lock);
        notArmed = m_phase == Phase::created || m_phase == Phase::confirming;
    }
    end(reason, notArmed, true, true);
}

void CorrectionLearnerSession::cancelIfLive(const QString& reason)
{
    {
        QMutexLocker lock(&m_lock);
        if (m_cancelled || m_phase == Phase::ended)
            return;
    }
    cancel(reason);
}

void CorrectionLearnerSession::end(const QString& reason, bool notArmed, bool cancel, bool logIt)
{
    std::vector<LearnerClock::Cancel> work;
    LearnerEventSourcing::Stop stop;
    bool first = false;
    {
        QMutexLocker lock(&m_lock);
        // An ending session keeps no copy of what the user wrote.
        m_original.clear();
        m_model.clear();
        m_lastClassified.reset();
        if (m_phase != Phase::ended || (cancel && !m_cancelled)) {
            first = m_phase != Phase::ended;
            if (cancel)
                m_cancelled = true;
            m_phase = Phase::ended;
            work = std::exchange(m_timers, {});
            if (m_debounceCancel)
                work.push_back(std::exchange(m_debounceCancel, {}));
            stop = std::exchange(m_stopWatching, {});
        }
    }
    if (cancel)
        m_deps.authority->bumpIfCurrent(m_epoch);
    for (const auto& timer : work) {
        if (timer)
            timer();
    }
    if (stop) {
        if (MainQueue::isCurrent())
            stop();
        else
            MainQueue::async(stop);
    }
    if (logIt && first)
        log((notArmed ? u"Correction learning: not armed reason="_s : u"Correction learning: cancelled reason="_s)
            + reason + u" elapsedMs="_s + QString::number(elapsedMs()));
}
