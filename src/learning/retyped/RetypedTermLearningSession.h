#pragma once
// Learns a term from an explicit correction by keyboard: within 45 s of a
// dictation the user selects a whole word (up to three) of it and types the
// right spelling over it. The session follows the edit key by key through
// its input source, checks the field (identity, length, selection; never
// its text) before every decision, models the edit with a
// RetypedTermTransaction and, after 800 ms of quiet with the caret right
// after the replacement, commits the term with a token the store checks
// back. Undo after the commit reverts it. Any doubt ends the session with
// one "explicit-term ended" line; nothing is learned then.
//
// `start` on the main thread; input, polls and commit attempts on the
// learner's worker queue; the store's checks on its queue. One lock guards
// the state and the transaction, never held across a call out.
#include "insertion/InsertionReceipt.h"
#include "learning/learner/LearnerFieldReading.h"
#include "learning/retyped/RetypedTermInputSource.h"
#include "learning/retyped/RetypedTermTransaction.h"
#include "learning/session/CommitAuthority.h"
#include "learning/session/LearnerAuthority.h"
#include "learning/session/LearnerClock.h"
#include "learning/store/LearnedTermStore.h"

#include <QMutex>
#include <QRectF>

class RetypedTermLearningSession final : public std::enable_shared_from_this<RetypedTermLearningSession> {
public:
    struct Dependencies {
        std::shared_ptr<LearnerClock> clock;
        std::shared_ptr<RetypedTermInputSource> source;
        std::shared_ptr<LearnerFieldReading> reader;
        std::shared_ptr<LearnerAuthority> authority;
        std::function<void(const QString&, const CommitAuthority&,
                           std::function<void(LearnedTermStore::CommitOutcome)>)>
            commit;
        std::function<void(const QUuid&, const CommitAuthority&, std::function<void(LearnedTermStore::ChangeOutcome)>)>
            revert;
        std::function<void(const QString& term, const QUuid& id, std::optional<QRectF> caret)> onCommitted;
        std::function<void(const QString& line)> log;
    };

    static constexpr quint64 windowMs = 45000;
    static constexpr quint64 debounceMs = 800;
    static constexpr quint64 pollIntervalMs = 250;
    static constexpr quint64 selectionSampleDelayMs = 30;

    RetypedTermLearningSession(const InsertionReceipt& receipt, quint64 epoch, Dependencies dependencies);

    const QUuid& id() const { return m_id; }
    quint64 epoch() const { return m_epoch; }

    void start();
    void cancel(const QString& reason);

    bool claimCommit(const CommitAuthority& token);
    bool fieldAuthorityValid(const CommitAuthority& token);
    bool undoAuthorityValid(const CommitAuthority& token);
    bool noticeAuthorityValid() { return valid(); }

private:
    struct SaveEvidence {
        CommitAuthority token;
        int count = 0;
        TextRange correctedRange;
        TextRange caret;
    };
    // The field's length and selection, when it is still the same field and
    // the session still valid throughout.
    struct FieldState {
        int count = 0;
        TextRange selection;
    };

    bool valid();
    bool authorityValid(const CommitAuthority& token);
    bool authorityValidLocked(const CommitAuthority& token) const;
    std::optional<FieldState> readField(const std::function<bool()>& stillValid);
    void receive(const RetypedTermInput& input);
    void poll(bool initial);
    void sampleSelection();
    void commitIfQuiet(quint64 editedAt);
    void finishWindow();
    void schedule(quint64 at, std::function<void(RetypedTermLearningSession&)> action);
    // Under the lock: over, with nothing held; hands out what must be stopped.
    void endLocked(std::vector<LearnerClock::Cancel>& timers, RetypedTermInputSource::Stop& stop);
    void stopAll(std::vector<LearnerClock::Cancel> timers, RetypedTermInputSource::Stop stop);
    void log(const QString& line);

    const QUuid m_id;
    const quint64 m_epoch;
    const Dependencies m_deps;
    const quint64 m_expires;
    const TextRange m_expectedInitialCaret;

    QMutex m_lock;
    RetypedTermTransaction m_model;
    bool m_ended = false;
    bool m_confirmed = false;
    bool m_cancelled = false;
    bool m_saving = false;
    std::optional<SaveEvidence> m_saveEvidence;
    std::optional<QUuid> m_createdID;
    std::optional<quint64> m_lastEditMs;
    std::vector<LearnerClock::Cancel> m_timers;
    RetypedTermInputSource::Stop m_stop;
};
