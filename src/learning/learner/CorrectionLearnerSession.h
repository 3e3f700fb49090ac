#pragma once
// Learns one term from the user's hand correction of a dictation, on key
// evidence alone. While the user types it never reads the field's text: each
// poll reads only the character count and the selection, and every change
// must be explained by the keys and clicks the session saw itself, with the
// system's input counters proving none were missed. It keeps a model of the
// delivered text in which every unit the user typed is unknown; after 800 ms
// of quiet it reads the owned text once, checks it against the model and asks
// eligibility whether it is a learnable term. A term is committed with a
// token the store checks back, and reverted when the user restores the
// delivered text. Whatever the session cannot explain ends it unlearned.
//
// Lifecycle and confirmation live in CorrectionLearnerSession.cpp, input
// accounting in ...Input.cpp, edits and decisions in ...Edits.cpp.
//
// Threads: input and context events on the main thread, timers on the
// clock's worker queue, store checks on the store's queue. One lock guards
// every mutable field and is never held across a call to the reader, the
// clock, the event source or a dependency function, except that
// `claimCommit` takes the authority's lock inside it.
#include "core/EnumTable.h"
#include "insertion/InsertionReceipt.h"
#include "learning/learner/LearnerFieldReading.h"
#include "learning/session/CommitAuthority.h"
#include "learning/session/LearnerAuthority.h"
#include "learning/session/LearnerClock.h"
#include "learning/session/LearnerEventSourcing.h"
#include "learning/store/LearnedTermStore.h"

#include <QMutex>
#include <QRectF>
#include <QUuid>
#include <array>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class CorrectionLearnerSession final : public std::enable_shared_from_this<CorrectionLearnerSession> {
public:
    using CommitCompletion = std::function<void(LearnedTermStore::CommitOutcome)>;
    using ChangeCompletion = std::function<void(LearnedTermStore::ChangeOutcome)>;

    struct Dependencies {
        std::shared_ptr<LearnerClock> clock;
        std::shared_ptr<LearnerEventSourcing> events;
        std::shared_ptr<LearnerFieldReading> reader;
        std::shared_ptr<LearnerAuthority> authority;
        std::function<void(const QString& term, const CommitAuthority&, CommitCompletion)> commit;
        std::function<void(const QUuid& id, const CommitAuthority&, ChangeCompletion)> revert;
        // With the screen rectangle of the owned text's last unit, if known.
        std::function<void(const QString& term, const QUuid& id, std::optional<QRectF> rect)> onCommitted;
        std::function<void(const QString& line)> log;
    };

    struct Delivery {
        InsertionReceipt::Method method = InsertionReceipt::Method::paste;
        quint64 submittedAtMs = 0;
        TextRange ownedRange;
        TextRange selectionBefore;
        qint64 expectedCountAfter = 0;
        LearnerCounters hidCountersAtEnrich;
    };

    enum class Phase { created, confirming, armed, committed, ended };
    enum class InputKind { navigation, deletion, chord, character, other, click };

    struct InputKinds {
        int navigation = 0, deletion = 0, chord = 0, character = 0, other = 0, click = 0;
        void add(InputKind kind);
        int edits() const { return deletion + chord + character; }
    };
    struct KeyTally {
        int deletion = 0, other = 0, flags = 0;
    };
    // Character-key times (learner clock) not yet matched to typed text,
    // oldest first, and the chords pressed since the evidence was cleared.
    struct KeyEvidence {
        std::deque<quint64> characters;
        int chords = 0;
    };
    // The system counters found ahead of the session's own at `atUptime`;
    // `seen` grows as the late events stamped before then arrive.
    struct Deficit {
        quint64 atUptime = 0;
        LearnerCounters need;
        LearnerCounters seen;
    };
    struct Reading {
        qint64 count = 0;
        TextRange selection;
        LearnerCounters hid;
        quint64 uptime = 0;
    };

    static constexpr quint64 windowMs = 45000;
    static constexpr std::array<quint64, 8> confirmationPollsMs{0, 80, 180, 350, 650, 1000, 1500, 2000};
    static constexpr quint64 pollIntervalMs = 250;
    static constexpr std::array<quint64, 2> inputPollDelaysMs{40, 150};
    static constexpr quint64 debounceMs = 800;
    static constexpr quint64 attributionWindowMs = 1000;
    static constexpr quint64 deferralStepMs = 100;
    static constexpr quint64 deferralLimitMs = 1000;
    static constexpr qint64 sleepToleranceMs = 250;
    static constexpr qint64 budget = 64;
    static constexpr qint64 retypeSlack = 16;
    static constexpr qint64 unitsPerCharacterKey = 2;
    static constexpr int characterTimesLimit = 128;
    static constexpr int kindsSinceChangeLimit = 256;
    static constexpr quint64 eventAgeCapMs = 2000;

    static bool isSubmitKey(quint16 keyCode);
    static bool isDeletionKey(quint16 keyCode);
    static bool isNavigationKey(quint16 keyCode);
    static bool isCharacterKey(quint16 keyCode);
    static InputKind inputKind(quint16 keyCode, LearnerModifiers modifiers);
    // Option types characters here, so a character key with Option alone is
    // no chord.
    static bool isChord(bool character, LearnerModifiers modifiers);
    static QString rawValue(Phase phase);

    CorrectionLearnerSession(const InsertionReceipt& receipt, quint64 epoch, Dependencies dependencies);

    const QUuid& id() const { return m_id; }
    quint64 epoch() const { return m_epoch; }

    void start();
    void cancel(const QString& reason);

    Phase currentPhase() const;
    bool isCancelled() const;
    std::optional<QUuid> termID() const;
    TextRange extent() const;
    // True when the lock is free: suites prove no callout happens under it.
    bool lockProbe();

    // The store's checks, with the token's epoch and decision time.
    bool authorityValid(quint64 epoch, quint64 decidedAtMs);
    bool durableFieldIdentityValid(quint64 epoch, quint64 decidedAtMs);
    bool commitAuthorityValid(quint64 epoch, quint64 decidedAtMs);
    bool claimCommit(quint64 epoch, quint64 decidedAtMs);
    bool noticeAuthorityValid();

private:
    // Lifecycle and confirmation.
    bool valid();
    void addTimer(LearnerClock::Cancel cancel);
    void scheduleTimer(quint64 atMs, std::function<void(CorrectionLearnerSession&)> action);
    void confirmPoll(bool last);
    void periodicPoll();
    void expire();
    void end(const QString& reason, bool notArmed, bool cancel, bool log);
    void cancelIfLive(const QString& reason);
    quint64 elapsedMs();
    void log(const QString& line);

    // Input accounting; the *Locked helpers run with the lock held.
    void receiveInput(const LearnerInputEvent& event);
    void noteKeyEvidenceLocked(const LearnerInputEvent& event, quint64 atMs);
    void noteKindLocked(InputKind kind, quint64 atMs);
    bool foreignBalanceLocked(const LearnerCounters& hid, quint64 atUptime);
    bool decisionClassifiedLocked(const LearnerCounters& hid) const;
    bool overCountedLocked(const LearnerCounters& hid) const;

    // Edits, the quiet read and decisions.
    struct EvidenceDecision {
        std::optional<QString> refusal;
        qint64 consume = 0;
    };
    std::optional<Reading> numericReading();
    bool pollStep();
    bool apply(const Reading& reading);
    // A reason word, or empty when the reading was accepted or ignored.
    QString applyLocked(const Reading& reading, quint64 now, quint64 up);
    QString acceptLocked(const Reading& reading, quint64 now, bool selectionChange);
    EvidenceDecision keyEvidenceDecisionLocked(qint64 selectionLength, qint64 deleteStart, qint64 deleteLength,
                                               qint64 inserted, bool atBoundary, quint64 now);
    std::optional<QString> replacementUndoDecisionLocked(qint64 count, const TextRange& selection,
                                                         const InputKinds& poll, const LearnerCounters& hid,
                                                         quint64 now);
    bool restoresDeliveryLocked(qint64 deleteStart, qint64 deleteLength) const;
    bool onlyUnseenLocked(qint64 start, qint64 length) const;
    static int composedCharacters(const std::vector<std::optional<char16_t>>& entries);
    bool differsFromLastPoll(const Reading& reading);
    void scheduleDebounce(std::optional<quint64> atMs);
    void quietRead();
    void decide(const QString& text, quint64 decidedAtMs, const TextRange& range);
    void revertWithoutRead(quint64 decidedAtMs);

    const QUuid m_id;
    const Delivery m_delivery;
    const quint64 m_epoch;
    const quint64 m_expiryMs;
    const Dependencies m_deps;

    mutable QMutex m_lock;
    Phase m_phase = Phase::created;
    bool m_cancelled = false;
    QString m_original;
    qint64 m_s = 0;
    qint64 m_e = 0;
    qint64 m_lastCount = 0;
    TextRange m_lastSelection;
    LearnerCounters m_countersAtArm;
    LearnerCounters m_countersAtLastPoll;
    LearnerCounters m_classified;
    std::optional<quint64> m_lastInputMs;
    std::optional<quint64> m_lastActivityMs;
    bool m_paused = false;
    qint64 m_insertedTotal = 0;
    qint64 m_deletedTotal = 0;
    qint64 m_headDeleted = 0;
    qint64 m_headInserted = 0;
    qint64 m_tailDeleted = 0;
    qint64 m_tailInserted = 0;
    qint64 m_sleepOffsetAtArm = 0;
    std::optional<quint64> m_deferralStartMs;
    std::vector<LearnerClock::Cancel> m_timers;
    LearnerClock::Cancel m_debounceCancel;
    LearnerEventSourcing::Stop m_stopWatching;
    bool m_commitInFlight = false;
    std::optional<QString> m_lastClassified;
    std::optional<QUuid> m_createdTermID;
    KeyTally m_keysSinceChange;
    // One entry per unit of the owned text: the delivered unit, or absent
    // for a unit the user typed.
    std::vector<std::optional<char16_t>> m_model;
    KeyEvidence m_keyEvidence;
    std::optional<quint64> m_applyDeferralStartMs;
    InputKinds m_kindsSincePoll;
    std::deque<std::pair<InputKind, quint64>> m_kindsSinceChange;
    quint64 m_lastPollMs = 0;
    std::optional<quint16> m_heldKey;
    bool m_repeatAccepted = false;
    std::map<quint16, quint64> m_provisionalRepeats;
    quint64 m_releaseCreditAfterUptime = std::numeric_limits<quint64>::max();
    std::optional<Deficit> m_deficit;
    bool m_closing = false;
};

struct CorrectionLearnerSessionPhaseRow {
    CorrectionLearnerSession::Phase value;
    QStringView raw;
};

template <>
struct EnumTable<CorrectionLearnerSession::Phase> {
    static constexpr std::array<CorrectionLearnerSessionPhaseRow, 5> rows{{
        {CorrectionLearnerSession::Phase::created, u"created"},
        {CorrectionLearnerSession::Phase::confirming, u"confirming"},
        {CorrectionLearnerSession::Phase::armed, u"armed"},
        {CorrectionLearnerSession::Phase::committed, u"committed"},
        {CorrectionLearnerSession::Phase::ended, u"ended"},
    }};
};
static_assert(enumRowsInDeclarationOrder<CorrectionLearnerSession::Phase>());
