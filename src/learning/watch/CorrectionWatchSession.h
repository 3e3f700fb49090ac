#pragma once
// Follows the field a dictation was typed into for up to two minutes, to see
// how the user corrects it, and commits at most three corrected terms.
//
// It confirms that the delivered text is in the field (six attempts in the
// first three seconds), then polls the field: once a second when the user is
// idle, four times a second while hardware input is recent, and 150 ms after
// each edit key. A change counts only when the user's own hardware input
// could have caused it. When the user sends, clears, rewrites or leaves the
// field, goes idle for 30 s, or the two minutes are up, the session decides:
// it compares the delivered text with what the user kept and commits each
// eligible single-term correction through the coordinator with a token the
// store checks back with the session.
//
// Threads: input and context events arrive on the main thread; timers and
// decisions run on the learner's worker queue; the read at a send key on its
// capture queue; the classification on the main thread (the spell checker
// lives there). One lock guards the mutable state; it is never held across a
// call to the reader, the clock, the event source, the log or a dependency.
#include "core/EnumTable.h"
#include "insertion/InsertionReceipt.h"
#include "insertion/WatchDelivery.h"
#include "learning/diff/CorrectionDiff.h"
#include "learning/session/CommitAuthority.h"
#include "learning/session/LearnerAuthority.h"
#include "learning/session/LearnerCancelReason.h"
#include "learning/session/LearnerClock.h"
#include "learning/session/LearnerEventSourcing.h"
#include "learning/store/LearnedTermStore.h"
#include "learning/watch/KnownWordChecking.h"
#include "learning/watch/WatchFieldReading.h"

#include <QMutex>
#include <QStringList>
#include <QUuid>
#include <array>
#include <memory>

class CorrectionWatchSession final : public std::enable_shared_from_this<CorrectionWatchSession> {
public:
    using CommitCompletion = std::function<void(LearnedTermStore::CommitOutcome)>;

    struct Dependencies {
        std::shared_ptr<LearnerClock> clock;
        std::shared_ptr<LearnerEventSourcing> events;
        std::shared_ptr<WatchFieldReading> reader;
        std::shared_ptr<LearnerAuthority> authority;
        std::shared_ptr<KnownWordChecking> knownWords;
        std::function<void(std::function<void()>)> runOnMain;
        std::function<void(const QString& term, const CommitAuthority& token, CommitCompletion completion)> commit;
        std::function<void(const QStringList& terms, const QList<QUuid>& ids)> onAutoAdded;
        std::function<void(const QString& line)> log;
        std::function<void(const QStringList& terms)> onAlreadyInDictionary = [](const QStringList&) {};
    };

    enum class Phase { created, confirming, watching, deciding, ended };

    struct KeyTally {
        int letters = 0;
        int deletes = 0;
        int others = 0;
        int sends = 0;
        int unreportedGap = 0;
        friend bool operator==(const KeyTally&, const KeyTally&) = default;
    };

    // Times in learner-clock milliseconds.
    static constexpr std::array<quint64, 6> confirmAtMs{200, 450, 800, 1300, 2000, 3000};
    static constexpr quint64 pollIntervalMs = 1000;
    static constexpr quint64 settleIntervalMs = 250;
    static constexpr quint64 editPollDelayMs = 150;
    static constexpr quint64 mouseUpPollDelayMs = 50;
    static constexpr quint64 idleTimeoutMs = 30000;
    static constexpr quint64 hardCapMs = 120000;
    static constexpr quint64 commitGraceMs = 5000;
    static constexpr int maxReadFailures = 3;
    static constexpr int maxSkippedPolls = 2;
    static constexpr int wholeValueLimit = 20000;
    static constexpr int confirmMargin = 2000;
    static constexpr int windowMargin = 512;
    static constexpr int placeholderCheckLimit = 512;
    static constexpr quint64 attributionWindowMs = 1500;
    static constexpr quint64 sendWindowMs = 1500;
    static constexpr quint64 leaveQuietMs = 1000;
    static constexpr quint64 clickSendWaitMs = 700;
    static constexpr quint64 clickSendCheckMs = 50;
    static constexpr quint64 clickSendCapMs = 2000;
    static constexpr int clearedSharedWordLimit = 1;
    static constexpr quint64 shortcutReportLagLimitMs = 30;
    static constexpr int maxTermsPerDelivery = 3;
    static constexpr int sendMarkLimit = 32;
    static constexpr quint16 tabKeyCode = 48;
    static constexpr quint16 backspaceKeyCode = 51;

    CorrectionWatchSession(const WatchDelivery& delivery, quint64 epoch, Dependencies dependencies);
    ~CorrectionWatchSession();

    // Begins observation and schedules the confirmation attempts and the
    // hard cap. Once, by the coordinator; the session must be owned by a
    // shared pointer.
    void start();
    // Ends without deciding.
    void cancel(const QString& reason);
    // The coordinator's reasons: decide now (with or without a last read),
    // ignore, or cancel.
    void handle(LearnerCancelReason reason);
    void finalize(const QString& reason, bool finalRead);

    // The checks the store makes on this session's tokens.
    bool authorityValid(const CommitAuthority& token);
    bool claimCommit(const CommitAuthority& token);
    bool noticeAuthorityValid();

    const QUuid& id() const { return m_id; }
    quint64 epoch() const { return m_epoch; }
    Phase currentPhase();
    bool isCancelled();
    QList<QUuid> termIDs();
    std::optional<CorrectionDiff::Span> currentSpan();
    // Text units the session still holds (0 once it ended).
    int heldTextUnits();

    static QString phaseRawValue(Phase phase);
    static QString notArmedLine(const QString& reason, const WatchDelivery& delivery, quint64 elapsedMs);
    static bool isEditKey(quint16 keyCode, LearnerModifiers modifiers);
    static bool isTypingKey(quint16 keyCode, LearnerModifiers modifiers);
    static bool isCharacterKey(quint16 keyCode);
    // Distinct lower-cased words the two texts share.
    static int sharedWords(const QString& a, const QString& b);

private:
    struct Snapshot {
        CorrectionDiff::Normalized norm;
        int location = 0;
        bool whole = false;
        bool startsField = false;
        bool endsField = false;
        CorrectionDiff::Span span;
        bool settled = false;
        quint64 readStartMs = 0;
        int typingCount = 0;
        KeyTally tally;
        std::optional<int> caretLocation;
        std::optional<int> selectionLength;
    };
    struct FieldRead {
        WatchReadPlan plan;
        WatchRead read;
    };
    struct ReturnCapture {
        quint64 sendAt = 0;
        quint64 startedAt = 0;
        std::optional<FieldRead> field;
        std::optional<TextRange> caret;
        WatchIdentity identity;
    };
    struct SendMark {
        quint64 atMs = 0;
        int typing = 0;
    };
    struct Applied {
        enum class Kind { unchanged, changed, rewrite, lost, sent, unattributed } kind = Kind::unchanged;
        std::optional<Snapshot> snapshot;
        int wordHunks = 0;
        bool cleared = false;
        static Applied of(Kind kind, std::optional<Snapshot> snapshot = std::nullopt)
        {
            Applied applied;
            applied.kind = kind;
            applied.snapshot = std::move(snapshot);
            return applied;
        }
        QString word() const;
    };
    struct Decision {
        enum class Kind { snapshot, rewrite, unsettled } kind = Kind::unsettled;
        std::optional<Snapshot> snapshot;
        int wordHunks = 0;
    };
    struct ClickLeave {
        quint64 leftAt = 0;
        quint64 sinceKeyMs = 0;
        bool reported = false;
        quint32 downs = 0;
        std::optional<quint64> downAt;
        LearnerCounters hid;
    };
    using Cancel = LearnerClock::Cancel;
    using Weak = std::weak_ptr<CorrectionWatchSession>;

    static QString notArmedText(const QString& reason, InsertionReceipt::Method method, bool chromium,
                                const std::optional<QString>& bundleID, const std::optional<QString>& role,
                                quint64 elapsedMs);

    // Arming, events and polling.
    bool valid();
    bool activeLocked() const { return m_phase == Phase::watching && !m_cancelled; }
    void onInput(const LearnerInputEvent& event);
    void onContext(LearnerContextEvent event);
    int accountUnreportedKeys(const LearnerCounters& hid, quint64 now, std::optional<bool> shortcut);
    void confirmAttempt(bool last);
    QString confirmationFailure() const;
    void arm(Snapshot snapshot, const WatchReadPlan& plan, int chars, quint64 startedAt);
    void keepTimer(Cancel cancel, Cancel& slot, bool (CorrectionWatchSession::*kept)() const, bool editPoll = false);
    bool pollTimerKept() const { return activeLocked(); }
    bool idleTimerKept() const { return !m_cancelled && (m_phase == Phase::confirming || m_phase == Phase::watching); }
    void schedulePoll(quint64 at);
    void scheduleNextPoll();
    void scheduleEditPoll(quint64 at, std::optional<quint64> sendAt);
    void resetIdle(quint64 now);
    void poll(bool edit, std::optional<quint64> sendAt);
    void readFailure();
    std::optional<FieldRead> readField(const Snapshot& around);
    void endNotArmed(const QString& reason);
    void stopObserving(bool keepMonitor);
    void releaseTextLocked();
    // A callback that holds the session weakly and does nothing once it is gone.
    template <typename Work>
    auto weakly(Work work)
    {
        return [weak = Weak(weak_from_this()), work = std::move(work)](auto&&... args) mutable {
            if (const auto self = weak.lock())
                work(*self, std::forward<decltype(args)>(args)...);
        };
    }

    // Applying a read and the send check.
    void captureReturnRead(quint64 sendAt);
    Applied apply(const WatchRead& read, const WatchReadPlan& plan, bool relocate, quint64 startedAt,
                  std::optional<quint64> sendAt, std::optional<TextRange> caret);
    QString sendCheckLocked(bool quiet, const WatchReadPlan& plan, bool relocate, std::optional<TextRange> caret,
                            const CorrectionDiff::Normalized& norm, quint64 startedAt);
    void recordReadLocked(bool input, const LearnerCounters& hid, quint64 startedAt);
    bool isCleared(const CorrectionDiff::Normalized& norm, bool wholeField);
    bool endsField(const WatchReadPlan& plan, const WatchRead& read) const;
    CorrectionDiff::Mapped follow(const Snapshot& previous, const WatchReadPlan& plan, const WatchRead& read,
                                  const CorrectionDiff::Normalized& norm, bool relocate, bool endsField,
                                  bool& sameWindow) const;

    // Deciding and committing.
    void finalize(const QString& reason, bool finalRead, std::optional<int> rewriteHunks, bool leftField);
    void finalRead(const QString& reason, bool leftField);
    void checkSentAfterClick(const ClickLeave& leave, std::optional<quint64> deadline, const QString& reason);
    Decision storedDecisionLocked() const;
    Decision freshStoredDecision();
    void decide(const Decision& decision, const QString& reason);
    void classify(const std::vector<CorrectionDiff::Hunk>& hunks, bool crossedStart, bool crossedEnd,
                  int originalLength, const QString& original, quint64 decidedAt);
    void commitChain(QStringList terms, const CommitAuthority& token, QStringList created, QList<QUuid> ids,
                     QStringList known);
    void markEnded();
    void releaseBuffers();
    bool authorityCurrent();
    quint64 elapsedSinceSubmit();
    void log(const QString& line);

    const QUuid m_id;
    const quint64 m_epoch;
    const InsertionReceipt::Method m_method;
    const std::optional<QString> m_bundleID;
    const std::optional<QString> m_role;
    const bool m_isChromiumFamily;
    const quint64 m_submittedAtMs;
    const std::optional<int> m_selectionHint;
    const Dependencies m_deps;

    mutable QMutex m_lock;
    Phase m_phase = Phase::created;
    bool m_cancelled = false;
    std::optional<CorrectionDiff::Normalized> m_delivered;
    std::optional<Snapshot> m_last;
    std::optional<Snapshot> m_lastSettled;
    std::optional<ReturnCapture> m_returnCapture;
    QString m_lastSendCheck = QStringLiteral("-");
    QString m_lastSendKeys = QStringLiteral("keys=0,0,0,0 gap=0,0");
    KeyTally m_tally;
    std::optional<quint64> m_lastDeleteMs;
    LearnerCounters m_hidAtLastRead;
    quint64 m_previousReadStartMs = 0;
    LearnerCounters m_hidAtLastInput;
    std::optional<quint64> m_lastHardwareInputMs;
    quint32 m_keyDownsAtStart = 0;
    quint32 m_reportedKeyDowns = 0;
    int m_unreportedKeyDowns = 0;
    quint32 m_flagsAtStart = 0;
    quint32 m_reportedFlags = 0;
    bool m_shortcutHeld = false;
    std::optional<quint64> m_lastSendKeyMs;
    std::optional<quint64> m_lastMouseDownMs;
    std::optional<quint64> m_lastMouseUpMs;
    quint32 m_mouseDownsAtStart = 0;
    quint32 m_reportedMouseDowns = 0;
    int m_typingCount = 0;
    std::optional<quint64> m_lastTypingMs;
    std::optional<quint64> m_lastWordKeyMs;
    quint64 m_lastFocusedCheckMs = 0;
    bool m_editPollPending = false;
    int m_skippedPolls = 0;
    std::vector<SendMark> m_sendMarks;
    Cancel m_finalReadCancel;
    int m_failures = 0;
    bool m_prepared = false;
    int m_polls = 0;
    int m_changesSeen = 0;
    std::vector<Cancel> m_timers;
    Cancel m_pollCancel;
    Cancel m_editPollCancel;
    Cancel m_idleCancel;
    LearnerEventSourcing::Stop m_stopWatching;
    bool m_sawText = false;
    bool m_sawTooLarge = false;
    bool m_sawNoValue = false;
    bool m_sawAmbiguous = false;
    std::optional<QString> m_lastIdentitySlug;
    bool m_quiveInsertionAnnounced = false;
    QList<QUuid> m_createdTermIDs;
};

struct CorrectionWatchSessionPhaseRow {
    CorrectionWatchSession::Phase value;
    QStringView raw;
};

template <>
struct EnumTable<CorrectionWatchSession::Phase> {
    static constexpr std::array<CorrectionWatchSessionPhaseRow, 5> rows{{
        {CorrectionWatchSession::Phase::created, u"created"},
        {CorrectionWatchSession::Phase::confirming, u"confirming"},
        {CorrectionWatchSession::Phase::watching, u"watching"},
        {CorrectionWatchSession::Phase::deciding, u"deciding"},
        {CorrectionWatchSession::Phase::ended, u"ended"},
    }};
};
static_assert(enumRowsInDeclarationOrder<CorrectionWatchSession::Phase>());
