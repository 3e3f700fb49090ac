#pragma once
// Watches a field for about two seconds after a delivery. When the document
// is exactly what the delivery produced and the user has not touched
// anything, a caret the host left at the old place, on the inserted text or
// at the start is put right after the inserted text (at most twice). After a
// paste it also reports whether the paste was seen to land. Any doubt ends
// the recovery without writing.
#include "core/EnumTable.h"
#include "insertion/InsertionCaretSnapshot.h"
#include "insertion/InsertionTarget.h"
#include "platform/InputEvent.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <chrono>
#include <functional>
#include <memory>

struct InsertionPlatform;

class InsertionCaretRecovery : public std::enable_shared_from_this<InsertionCaretRecovery> {
public:
    using Input = InputEvent;
    using Counters = QHash<quint32, quint32>;

    struct Activity {
        std::optional<Input> input; // absent: the context changed
    };

    struct Observation {
        enum class Outcome { observed, notObserved, unreadable };
        Outcome outcome = Outcome::unreadable;
        qint64 insertedCharacters = 0;
        qint64 elapsedMilliseconds = 0;

        static QString rawValue(Outcome outcome);
        QString metadata() const;
        friend bool operator==(const Observation&, const Observation&) = default;
    };

    struct Hooks {
        std::function<std::chrono::nanoseconds()> now;
        std::function<bool()> sameField;
        std::function<std::optional<qint64>()> count;
        std::function<std::optional<TextRange>()> range;
        std::function<std::optional<QString>()> value;
        std::function<bool()> rangeWritable;
        std::function<bool(TextRange)> writeRange;
        std::function<Counters()> counters;
        std::function<std::optional<std::function<void()>>(std::function<void(Activity)>)> watch;
        std::function<std::function<void()>(std::chrono::nanoseconds, std::function<void()>)> schedule;
        std::function<void(std::function<void()>)> runWorker;
        std::function<void()> didCorrect = [] {};
        std::function<void(const Observation&)> didObserve = [](const Observation&) {};
    };

    static constexpr std::chrono::milliseconds callTimeout{15};
    static constexpr std::chrono::milliseconds readBudget{120};

    // Production entry: main thread only; none for a secure field or one without element.
    static std::shared_ptr<InsertionCaretRecovery> begin(const InsertionPlatform& platform,
                                                         const InsertionTarget& target, const QString& text,
                                                         std::function<void(const Observation&)> observed = {});
    static std::shared_ptr<InsertionCaretRecovery> begin(const QString& text, Hooks hooks);

    void submitted(bool observePaste = false, std::function<void()> onPasteObserved = {});
    void cancel(bool observationDeadline = false);
    void allowConsumedTrigger(const Input& input);

    static void cancelPending();
    static void recordingWillStart(bool fromConsumedShortcut);
    static void noteConsumedTrigger(const Input& input);
    static bool isHumanInput(std::optional<qint64> sourceMarker);
    static bool isIsolatedReference(const AccessibilityElement& element, const AccessibilityElement& from);
    static void resetForTests();

    explicit InsertionCaretRecovery(Hooks hooks);

private:
    bool prepare(const QString& text);
    void handle(const Activity& activity);
    void pass();
    bool inputCheck();
    void reportObservation(Observation::Outcome outcome);

    Hooks m_hooks;
    std::chrono::nanoseconds m_started;
    QMutex m_lock;
    std::optional<InsertionCaretSnapshot> m_snapshot;
    Counters m_allowedCounters;
    QList<Input> m_consumedInputs;
    std::function<void()> m_stopWatching;
    QList<std::function<void()>> m_cancellations;
    bool m_cancelled = false;
    bool m_wasSubmitted = false;
    std::optional<std::chrono::nanoseconds> m_expiresAt;
    int m_corrections = 0;
    bool m_observationReported = false;
    bool m_observationEnabled = false;
    std::function<void()> m_onPasteObserved;
    std::optional<std::chrono::nanoseconds> m_submissionStarted;
    bool m_readableUnchangedDocument = false;
    std::chrono::nanoseconds m_deadline{};
};

struct InsertionCaretObservationOutcomeRow {
    InsertionCaretRecovery::Observation::Outcome value;
    QStringView raw;
};

template <>
struct EnumTable<InsertionCaretRecovery::Observation::Outcome> {
    static constexpr std::array<InsertionCaretObservationOutcomeRow, 3> rows{{
        {InsertionCaretRecovery::Observation::Outcome::observed, u"observed"},
        {InsertionCaretRecovery::Observation::Outcome::notObserved, u"notObserved"},
        {InsertionCaretRecovery::Observation::Outcome::unreadable, u"unreadable"},
    }};
};
static_assert(enumRowsInDeclarationOrder<InsertionCaretRecovery::Observation::Outcome>());
