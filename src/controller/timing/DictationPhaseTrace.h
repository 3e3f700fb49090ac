#pragma once
// One dictation's phase trace: the moments the controller stamps, how the
// recording stopped, how the speech-to-text session was obtained, the mode,
// route and early-work decision, and one sample per timed model call. Finished
// once with the dictation's outcome, it returns the "Phase timing" line:
// metadata only (an id, fixed words, whole milliseconds), never text.
//
// Safe from any thread: one lock guards every field; clocks are read before it
// is taken and the line is built from a copy outside it. Made with `create`,
// because the hidden-call recorder holds it weakly.
#include "cleanup/early/PhaseOverlapDecision.h"
#include "controller/timing/DictationPhase.h"
#include "controller/timing/PhaseClock.h"
#include "controller/timing/PhaseMode.h"
#include "controller/timing/PhaseOutcome.h"
#include "controller/timing/PhaseRoute.h"
#include "controller/timing/PhaseSTTStart.h"
#include "controller/timing/PhaseStopCause.h"
#include "controller/timing/PhaseStopClock.h"
#include "core/time/Clock.h"
#include "insertion/PhaseDelivery.h"
#include "llm/LLMCallObserver.h"

#include <QList>
#include <QString>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

class HiddenCallRecorder;

class DictationPhaseTrace final : public LLMCallObserver, public std::enable_shared_from_this<DictationPhaseTrace> {
public:
    using CaretOutcome = InsertionCaretRecovery::Observation::Outcome;

    // Every line the trace returns matches it.
    static inline const QString linePattern
        = QStringLiteral("^Phase timing id=[0-9a-f]{8}( [A-Za-z]+=[A-Za-z0-9:\\-]+)+$");

    // `clock` null: the system clock; `epoch` empty: the process's sleep
    // epoch; an absent or invalid id is replaced by a new one.
    static std::shared_ptr<DictationPhaseTrace> create(std::shared_ptr<const PhaseClock> clock = nullptr,
                                                       PhaseClock::EpochSource epoch = {},
                                                       std::optional<QString> id = std::nullopt);

    // Eight lower-case hexadecimal characters.
    static bool isValidID(const QString& id);
    static QString newID();

    const QString& id() const { return m_id; }

    // The first stamp of a mark wins; later ones are counted as repeats.
    // `atUptimeNanos` back-dates the stamp to an event time.
    bool mark(DictationPhase phase, std::optional<std::uint64_t> atUptimeNanos = std::nullopt);
    std::optional<PhaseInstant> instant(DictationPhase phase) const;
    // Milliseconds, or nothing when a mark is missing, reversed or across a sleep.
    std::optional<std::int64_t> duration(DictationPhase from, DictationPhase to) const;
    int repeatedMarks() const;

    // The trigger key's press time (seconds of uptime), kept only within ten
    // seconds before the job start; `replay` (no key press: the bar, a Retry)
    // takes the job start itself. Returns whether a back-dated press was stored.
    bool recordPress(std::optional<double> uptimeSeconds, bool replay);
    // The first stop wins; the key event's time is used when it lies within
    // ten seconds before now, else the time of this call.
    void recordStop(PhaseStopCause cause, std::optional<double> eventUptimeSeconds = std::nullopt);
    // The same with the event time as the trigger monitor gives it (uptime
    // of the live Clock; a negative time counts as unusable).
    bool recordPressAt(std::optional<Clock::Duration> uptime, bool replay);
    void recordStopAt(PhaseStopCause cause, std::optional<Clock::Duration> eventUptime);

    void setMode(PhaseMode mode); // the last wins
    void setSTT(PhaseSTTStart stt); // the first wins
    void setRoute(std::optional<PhaseRoute> route, std::optional<bool> formerlyFast, std::optional<bool> vynExcluded);
    void setOverlap(const PhaseOverlapDecision& decision);

    // The observer operations: the instant on this trace's clock and epoch,
    // and one timed call.
    PhaseInstant callInstant() override;
    PhaseInstant now() { return callInstant(); }
    void record(const CallSample& sample) override;
    QList<CallSample> callSamples() const;
    // For early work during recording: its samples count as hidden.
    std::shared_ptr<LLMCallObserver> hiddenObserver();

    // The phase-timing line, or nothing when the trace was already finished.
    std::optional<QString> finish(const PhaseOutcome& outcome);
    std::optional<PhaseOutcome> outcome() const;

    // The inserter's delivery reports; returns the confirmation line when a
    // paste observation arrives after the main line of a paste.
    std::optional<QString> noteDelivery(const PhaseDelivery& delivery);
    // A successful insertion as the inserter reported it: ax, paste, or
    // inserted when it reported no method.
    PhaseOutcome insertedOutcome() const;

private:
    friend class HiddenCallRecorder;

    DictationPhaseTrace(std::shared_ptr<const PhaseClock> clock, PhaseClock::EpochSource epoch, QString id);

    void recordHidden(const CallSample& sample);
    // Stores an instant for a mark that may be set already.
    bool store(DictationPhase phase, const PhaseInstant& at);
    bool recordPressNanos(std::optional<std::uint64_t> press, bool replay);
    void recordStopNanos(PhaseStopCause cause, std::optional<std::uint64_t> event);

    const QString m_id;
    const std::shared_ptr<const PhaseClock> m_clock;
    const PhaseClock::EpochSource m_epoch;

    // Everything the lock guards but the recorder; the line is built from a copy.
    struct State {
        std::map<DictationPhase, PhaseInstant> marks; // the first stamp of each
        int repeats = 0; // stamps ignored because their mark was set
        QList<CallSample> samples;
        std::optional<PhaseStopCause> stopCause; // set once, with the stop mark
        std::optional<PhaseStopClock> stopClock;
        std::optional<PhaseSTTStart> stt; // the first wins
        std::optional<PhaseMode> mode; // the last wins
        std::optional<PhaseRoute> route;
        std::optional<bool> formerlyFast;
        std::optional<bool> vynExcluded;
        PhaseOverlapDecision overlap;
        bool hiddenUsed = false;
        std::optional<PhaseOutcome> finishedOutcome;
        bool mainLineEmitted = false;
        std::optional<CaretOutcome> pasteObservation; // the first only
        bool confirmationLineEmitted = false;
        std::optional<PhaseDelivery::Kind> deliveredBy; // the first report
    };
    static QString buildLine(const QString& id, const State& state, const PhaseOutcome& outcome);

    mutable std::mutex m_lock;
    State m_state;
    std::shared_ptr<HiddenCallRecorder> m_hiddenRecorder;
};
