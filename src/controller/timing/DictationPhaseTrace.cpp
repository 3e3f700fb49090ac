#include "controller/timing/DictationPhaseTrace.h"

#include "controller/timing/CallSummary.h"
#include "controller/timing/HiddenCallRecorder.h"
#include "controller/timing/PhaseSleepEpoch.h"
#include "controller/timing/PhaseWord.h"
#include "controller/timing/SystemPhaseClock.h"
#include "core/time/PhaseTiming.h"

#include <QRandomGenerator>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

using Marks = std::map<DictationPhase, PhaseInstant>;
using Millis = std::optional<std::int64_t>;

std::optional<PhaseInstant> find(const Marks& marks, DictationPhase phase)
{
    const auto it = marks.find(phase);
    return it == marks.end() ? std::nullopt : std::optional<PhaseInstant>(it->second);
}

QString opt(Millis value)
{
    return value ? QString::number(*value) : u"-"_s;
}

QString flag(std::optional<bool> value)
{
    return value ? (*value ? u"1"_s : u"0"_s) : u"-"_s;
}

// The sleep or monitor loss that ended a failed or interrupted dictation.
std::optional<PhaseInterruption> endedBy(const PhaseOutcome& outcome)
{
    if (outcome.kind == PhaseOutcome::Kind::interrupted)
        return outcome.interruption;
    if (outcome.kind == PhaseOutcome::Kind::failed && outcome.failure == FailureClass::sleep)
        return PhaseInterruption::sleep;
    if (outcome.kind == PhaseOutcome::Kind::failed && outcome.failure == FailureClass::monitor)
        return PhaseInterruption::monitor;
    return std::nullopt;
}

template <typename E>
QString word(const std::optional<E>& value)
{
    return value ? phaseWord(*value) : u"-"_s;
}

// Durations between marks for the line; a slept one prints "-" and raises
// the line's sleep flag.
class LineDurations {
public:
    LineDurations(const Marks& marks, bool slept)
        : m_marks(marks)
        , m_slept(slept)
    {
    }

    QString ms(DictationPhase from, DictationPhase to)
    {
        const PhaseTiming::Interval interval = PhaseTiming::interval(find(m_marks, from), find(m_marks, to));
        if (interval.kind == PhaseTiming::Interval::Kind::slept)
            m_slept = true;
        return opt(interval.value());
    }
    bool has(DictationPhase phase) const { return m_marks.count(phase) > 0; }
    bool slept() const { return m_slept; }

private:
    const Marks& m_marks;
    bool m_slept;
};

}

std::shared_ptr<DictationPhaseTrace> DictationPhaseTrace::create(std::shared_ptr<const PhaseClock> clock,
                                                                 PhaseClock::EpochSource epoch,
                                                                 std::optional<QString> id)
{
    if (!clock)
        clock = std::shared_ptr<const PhaseClock>(&SystemPhaseClock::shared(), [](const PhaseClock*) {});
    if (!epoch)
        epoch = &PhaseSleepEpoch::current;
    QString chosen = id && isValidID(*id) ? *id : newID();
    return std::shared_ptr<DictationPhaseTrace>(
        new DictationPhaseTrace(std::move(clock), std::move(epoch), std::move(chosen)));
}

DictationPhaseTrace::DictationPhaseTrace(std::shared_ptr<const PhaseClock> clock, PhaseClock::EpochSource epoch,
                                         QString id)
    : m_id(std::move(id))
    , m_clock(std::move(clock))
    , m_epoch(std::move(epoch))
{
}

bool DictationPhaseTrace::isValidID(const QString& id)
{
    return id.size() == 8 && std::all_of(id.begin(), id.end(), [](QChar c) {
               return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f');
           });
}

QString DictationPhaseTrace::newID()
{
    return u"%1"_s.arg(qulonglong(QRandomGenerator::system()->generate()), 8, 16, QChar(u'0'));
}

bool DictationPhaseTrace::store(DictationPhase phase, const PhaseInstant& at)
{
    std::lock_guard guard(m_lock);
    if (m_state.marks.count(phase)) {
        ++m_state.repeats;
        return false;
    }
    m_state.marks.emplace(phase, at);
    return true;
}

bool DictationPhaseTrace::mark(DictationPhase phase, std::optional<std::uint64_t> atUptimeNanos)
{
    const PhaseInstant now = callInstant();
    return store(phase, atUptimeNanos ? PhaseTiming::backdated(now, *atUptimeNanos) : now);
}

std::optional<PhaseInstant> DictationPhaseTrace::instant(DictationPhase phase) const
{
    std::lock_guard guard(m_lock);
    return find(m_state.marks, phase);
}

std::optional<std::int64_t> DictationPhaseTrace::duration(DictationPhase from, DictationPhase to) const
{
    std::lock_guard guard(m_lock);
    return PhaseTiming::interval(find(m_state.marks, from), find(m_state.marks, to)).value();
}

int DictationPhaseTrace::repeatedMarks() const
{
    std::lock_guard guard(m_lock);
    return m_state.repeats;
}

namespace {
std::optional<std::uint64_t> nanosOf(std::optional<Clock::Duration> uptime)
{
    if (!uptime || uptime->count() < 0)
        return std::nullopt;
    return static_cast<std::uint64_t>(uptime->count());
}
}

bool DictationPhaseTrace::recordPress(std::optional<double> uptimeSeconds, bool replay)
{
    return recordPressNanos(PhaseTiming::nanos(uptimeSeconds), replay);
}

bool DictationPhaseTrace::recordPressAt(std::optional<Clock::Duration> uptime, bool replay)
{
    return recordPressNanos(nanosOf(uptime), replay);
}

void DictationPhaseTrace::recordStop(PhaseStopCause cause, std::optional<double> eventUptimeSeconds)
{
    recordStopNanos(cause, PhaseTiming::nanos(eventUptimeSeconds));
}

void DictationPhaseTrace::recordStopAt(PhaseStopCause cause, std::optional<Clock::Duration> eventUptime)
{
    recordStopNanos(cause, nanosOf(eventUptime));
}

bool DictationPhaseTrace::recordPressNanos(std::optional<std::uint64_t> press, bool replay)
{
    const std::optional<PhaseInstant> jobStart = instant(DictationPhase::jobStart);
    if (!jobStart)
        return false;
    if (replay) {
        store(DictationPhase::press, *jobStart);
        return false;
    }
    if (!press || *press > jobStart->uptime || jobStart->uptime - *press > PhaseTiming::eventWindowNanos)
        return false;
    return mark(DictationPhase::press, *press);
}

void DictationPhaseTrace::recordStopNanos(PhaseStopCause cause, std::optional<std::uint64_t> event)
{
    const PhaseInstant now = callInstant();
    PhaseInstant at = now;
    PhaseStopClock clock = PhaseStopClock::call;
    if (event && *event <= now.uptime && now.uptime - *event <= PhaseTiming::eventWindowNanos) {
        at = PhaseTiming::backdated(now, *event);
        clock = PhaseStopClock::event;
    }
    std::lock_guard guard(m_lock);
    if (m_state.marks.count(DictationPhase::stop)) {
        ++m_state.repeats;
        return;
    }
    m_state.marks.emplace(DictationPhase::stop, at);
    m_state.stopCause = cause;
    m_state.stopClock = clock;
}

void DictationPhaseTrace::setMode(PhaseMode mode)
{
    std::lock_guard guard(m_lock);
    m_state.mode = mode;
}

void DictationPhaseTrace::setSTT(PhaseSTTStart stt)
{
    std::lock_guard guard(m_lock);
    if (!m_state.stt)
        m_state.stt = stt;
}

void DictationPhaseTrace::setRoute(std::optional<PhaseRoute> route, std::optional<bool> formerlyFast,
                                   std::optional<bool> vynExcluded)
{
    std::lock_guard guard(m_lock);
    m_state.route = route;
    m_state.formerlyFast = formerlyFast;
    m_state.vynExcluded = vynExcluded;
}

void DictationPhaseTrace::setOverlap(const PhaseOverlapDecision& decision)
{
    std::lock_guard guard(m_lock);
    m_state.overlap = decision;
    m_state.hiddenUsed = decision.result && decision.result->usesEarlyWork();
}

PhaseInstant DictationPhaseTrace::callInstant()
{
    return m_clock->instant(m_epoch);
}

void DictationPhaseTrace::record(const CallSample& sample)
{
    std::lock_guard guard(m_lock);
    m_state.samples.append(sample);
}

void DictationPhaseTrace::recordHidden(const CallSample& sample)
{
    CallSample hidden = sample;
    hidden.hidden = true;
    record(hidden);
}

QList<CallSample> DictationPhaseTrace::callSamples() const
{
    std::lock_guard guard(m_lock);
    return m_state.samples;
}

std::shared_ptr<LLMCallObserver> DictationPhaseTrace::hiddenObserver()
{
    std::lock_guard guard(m_lock);
    if (!m_hiddenRecorder)
        m_hiddenRecorder = std::make_shared<HiddenCallRecorder>(weak_from_this());
    return m_hiddenRecorder;
}

std::optional<PhaseOutcome> DictationPhaseTrace::outcome() const
{
    std::lock_guard guard(m_lock);
    return m_state.finishedOutcome;
}

std::optional<QString> DictationPhaseTrace::finish(const PhaseOutcome& outcome)
{
    State copy;
    {
        std::lock_guard guard(m_lock);
        if (m_state.finishedOutcome)
            return std::nullopt;
        m_state.finishedOutcome = outcome;
        copy = m_state;
    }
    QString line = buildLine(m_id, copy, outcome);
    std::lock_guard guard(m_lock);
    m_state.mainLineEmitted = true;
    return line;
}

QString DictationPhaseTrace::buildLine(const QString& id, const State& c, const PhaseOutcome& outcome)
{
    using P = DictationPhase;
    using K = PhaseOutcome::Kind;
    const CallSummary summary = CallSummary::make(c.samples, find(c.marks, P::stop));
    LineDurations d(c.marks, summary.droppedForSleep > 0);
    QList<std::pair<QString, QString>> pairs;
    auto add = [&pairs](const char16_t* key, QString value) { pairs.append({QString::fromUtf16(key), value}); };

    add(u"outcome", outcome.token());
    add(u"mode", word(c.mode));
    add(u"route", word(c.route));
    add(u"formerlyFast", flag(c.formerlyFast));
    add(u"vynExcluded", flag(c.vynExcluded));
    add(u"stt", word(c.stt));
    add(u"stop", word(c.stopCause));
    add(u"stopClock", word(c.stopClock));
    add(u"pressToVisible", d.ms(P::press, P::visible));
    add(u"pressToFirstAudio", d.ms(P::press, P::firstAudio));
    add(u"stopToFinal", d.ms(P::stop, P::finalTranscript));
    add(u"cleanup", d.ms(P::cleanupStart, P::cleanupEnd));
    add(u"writer", opt(summary.writer));
    add(u"check", opt(summary.check));
    add(u"repair", opt(summary.repair));
    add(u"repairCheck", opt(summary.repairCheck));
    add(u"hidden", c.hiddenUsed ? u"1"_s : u"0"_s);
    add(u"hiddenSpan", c.hiddenUsed ? opt(summary.hiddenSpan) : u"-"_s);
    add(u"hiddenBeforeStop", c.hiddenUsed ? opt(summary.hiddenBeforeStop) : u"-"_s);
    add(u"overlap", c.overlap.token());
    add(u"await", d.ms(P::overlapStart, P::overlapEnd));
    add(u"targetWait", d.ms(P::cleanupEnd, P::targetWaitEnd));
    add(u"orderWait", d.ms(P::targetWaitEnd, P::orderWaitEnd));
    add(u"settleWait", d.ms(P::orderWaitEnd, P::settleWaitEnd));
    add(u"modifierWait", d.ms(P::settleWaitEnd, P::modifierWaitEnd));
    add(u"stopToAttempt", d.ms(P::stop, P::deliveryAttemptEnd));
    add(u"stopToCard", d.ms(P::stop, P::cardShown));

    QString confirmed = u"none"_s;
    QString stopToConfirmed = u"-"_s;
    if (outcome.onCard()) {
        confirmed = u"card"_s;
    } else if (outcome.kind == K::ax) {
        confirmed = u"ax"_s;
        stopToConfirmed = d.ms(P::stop, d.has(P::deliveryConfirmed) ? P::deliveryConfirmed : P::deliveryAttemptEnd);
    } else if (outcome.kind == K::paste) {
        if (!c.pasteObservation) {
            confirmed = u"paste-pending"_s;
        } else {
            confirmed = InsertionCaretRecovery::Observation::rawValue(*c.pasteObservation);
            if (*c.pasteObservation == CaretOutcome::observed)
                stopToConfirmed = d.ms(P::stop, P::deliveryConfirmed);
        }
    } else if (outcome.kind == K::inserted) {
        confirmed = u"unknown"_s;
    }
    add(u"confirmed", confirmed);
    add(u"stopToConfirmed", stopToConfirmed);
    add(u"calls", QString::number(summary.calls));
    add(u"hiddenCalls", QString::number(summary.hiddenCalls));
    add(u"light", summary.light);
    add(u"hedges", QString::number(summary.hedges));
    add(u"sections", QString::number(summary.sections));
    add(u"repeats", QString::number(c.repeats));

    QString interrupted = d.slept() ? u"sleep"_s : u"none"_s;
    if (const auto by = endedBy(outcome))
        interrupted = rawValue(*by);
    add(u"interrupted", interrupted);

    bool incomplete = true;
    if (outcome.delivered()) {
        incomplete = !d.has(P::jobStart) || !d.has(P::stop) || !d.has(P::finalTranscript)
            || !d.has(P::deliveryAttemptEnd) || d.slept();
    }
    add(u"incomplete", incomplete ? u"1"_s : u"0"_s);

    QString line = u"Phase timing id="_s + id;
    for (const auto& [key, value] : pairs)
        line += u' ' + key + u'=' + value;
    return line;
}

std::optional<QString> DictationPhaseTrace::noteDelivery(const PhaseDelivery& delivery)
{
    using Kind = PhaseDelivery::Kind;
    if (delivery.kind == Kind::paste) {
        std::lock_guard guard(m_lock);
        if (!m_state.deliveredBy)
            m_state.deliveredBy = Kind::paste;
        return std::nullopt;
    }
    if (delivery.kind == Kind::accessibility) {
        mark(DictationPhase::deliveryConfirmed);
        std::lock_guard guard(m_lock);
        if (!m_state.deliveredBy)
            m_state.deliveredBy = Kind::accessibility;
        return std::nullopt;
    }
    {
        std::lock_guard guard(m_lock);
        if (m_state.deliveredBy == Kind::accessibility)
            return std::nullopt;
    }
    if (delivery.outcome == CaretOutcome::observed)
        mark(DictationPhase::deliveryConfirmed);
    std::optional<PhaseInstant> stop, confirmedAt;
    {
        std::lock_guard guard(m_lock);
        if (m_state.pasteObservation)
            return std::nullopt;
        m_state.pasteObservation = delivery.outcome;
        if (!m_state.mainLineEmitted || m_state.confirmationLineEmitted || !m_state.finishedOutcome
            || m_state.finishedOutcome->kind != PhaseOutcome::Kind::paste)
            return std::nullopt;
        m_state.confirmationLineEmitted = true;
        stop = find(m_state.marks, DictationPhase::stop);
        confirmedAt = find(m_state.marks, DictationPhase::deliveryConfirmed);
    }
    const QString elapsed
        = delivery.outcome == CaretOutcome::observed ? opt(PhaseTiming::interval(stop, confirmedAt).value()) : u"-"_s;
    return u"Phase timing id="_s + m_id + u" confirmed="_s
        + InsertionCaretRecovery::Observation::rawValue(delivery.outcome) + u" stopToConfirmed="_s + elapsed;
}

PhaseOutcome DictationPhaseTrace::insertedOutcome() const
{
    std::lock_guard guard(m_lock);
    if (m_state.deliveredBy == PhaseDelivery::Kind::accessibility)
        return PhaseOutcome::of(PhaseOutcome::Kind::ax);
    if (m_state.deliveredBy == PhaseDelivery::Kind::paste)
        return PhaseOutcome::of(PhaseOutcome::Kind::paste);
    return PhaseOutcome::of(PhaseOutcome::Kind::inserted);
}
