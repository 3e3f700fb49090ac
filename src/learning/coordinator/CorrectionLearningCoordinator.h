#pragma once
// The one entry to correction learning. The dictation controller arms it
// after every insertion and cancels it with a reason when the right to learn
// from that insertion ends; the dictionary pages send their edits of learned
// terms through it so that a running session never commits over them; it
// tells its owner when terms were learned and when the learned vocabulary
// changed.
//
// With a watch-reader factory (the application's case) an insertion arms a
// watch session; without one, a retyped-input factory arms retyped-term
// sessions for the system editor's text areas, and otherwise a receipt whose
// field the reader factory can read arms a key-evidence learner. Each session gets the shared clock, event source and
// authority; its commits become store requests whose checks call back into
// that session, held weakly. Main thread for `arm`, `cancel`, `setEnabled`
// and the edits; notices reach the owner on the main thread.
#include "insertion/InsertionReceipt.h"
#include "insertion/WatchDelivery.h"
#include "learning/learner/LearnerFieldReading.h"
#include "learning/retyped/RetypedTermInputSource.h"
#include "learning/session/LearnerAuthority.h"
#include "learning/session/LearnerCancelReason.h"
#include "learning/session/LearnerClock.h"
#include "learning/session/LearnerEventSourcing.h"
#include "learning/store/LearnedTermStore.h"
#include "learning/watch/KnownWordChecking.h"
#include "learning/watch/WatchFieldReading.h"

#include <QMetaObject>
#include <QMutex>
#include <QRectF>
#include <QSet>
#include <QStringList>
#include <QUuid>
#include <memory>

class CorrectionLearnerSession;
class CorrectionWatchSession;
class RetypedTermLearningSession;

class CorrectionLearningCoordinator final : public std::enable_shared_from_this<CorrectionLearningCoordinator> {
public:
    using WatchReaderFactory = std::function<std::shared_ptr<WatchFieldReading>(const WatchDelivery&)>;
    using ReaderFactory = std::function<std::shared_ptr<LearnerFieldReading>(const InsertionReceipt&)>;
    using RetypedInputFactory = std::function<std::shared_ptr<RetypedTermInputSource>()>;

    struct Options {
        std::shared_ptr<LearnedTermStore> store;
        std::shared_ptr<LearnerClock> clock;
        std::shared_ptr<LearnerEventSourcing> eventSource;
        std::function<void()> onVocabularyChanged = [] {};
        // A term learned by a session that knows where the caret was.
        std::function<void(const QString& term, const QUuid& id, std::optional<QRectF> caret)> onCommitted
            = [](const QString&, const QUuid&, std::optional<QRectF>) {};
        bool enabled = true;
        // Present: insertions arm watch sessions. Stated by every caller.
        std::optional<WatchReaderFactory> watchReaderFactory;
        // The receipt path (no watch-reader factory): with a retyped-input
        // factory, text areas of the system text editor reached by
        // accessibility arm retyped-term sessions over the factory's reader.
        ReaderFactory readerFactory = [](const InsertionReceipt&) { return nullptr; };
        std::optional<RetypedInputFactory> retypedInputFactory;
        QString retypedEditorBundleID = QStringLiteral("com.apple.TextEdit");
        std::shared_ptr<KnownWordChecking> knownWords = std::make_shared<AllWordsKnown>();
        std::function<void(const QStringList& terms, const QList<QUuid>& ids)> onAutoAdded
            = [](const QStringList&, const QList<QUuid>&) {};
        std::function<void(const QStringList& terms)> onAlreadyInDictionary = [](const QStringList&) {};
        // Default: posted to the main queue, also from the main thread.
        std::function<void(std::function<void()>)> runOnMain;
        std::function<void(const QString& line)> log = [](const QString&) {};
    };

    static std::shared_ptr<CorrectionLearningCoordinator> make(Options options);
    ~CorrectionLearningCoordinator();

    // After an insertion; either may be absent.
    void arm(const std::optional<WatchDelivery>& delivery, const std::optional<InsertionReceipt>& receipt);
    // The path of coordinators without a watch-reader factory.
    void arm(const InsertionReceipt& receipt);
    void cancel(LearnerCancelReason reason);

    void setEnabled(bool on);
    bool isEnabled() const { return m_authority->enabled(); }
    void updateManualKeys(QSet<QString> keys);
    QSet<QString> currentManualKeys() const;

    bool automaticLearningAvailable() const
    {
        return m_options.watchReaderFactory.has_value() || m_options.retypedInputFactory.has_value();
    }
    bool watchesDeliveries() const { return m_options.watchReaderFactory.has_value(); }
    std::shared_ptr<CorrectionWatchSession> activeWatch() const;
    std::shared_ptr<CorrectionLearnerSession> activeSession() const;
    std::shared_ptr<RetypedTermLearningSession> activeRetyped() const;
    const std::shared_ptr<LearnerAuthority>& authority() const { return m_authority; }
    const std::shared_ptr<LearnedTermStore>& store() const { return m_options.store; }

    // The dictionary's edits; each first revokes the running session.
    void remove(const QUuid& id, LearnedTermStore::SuppressionReason reason,
                LearnedTermStore::ChangeCompletion completion = {});
    void forget(const QUuid& id, LearnedTermStore::ChangeCompletion completion = {});
    void edit(const QUuid& id, const QString& spelling, LearnedTermStore::ChangeCompletion completion = {});
    void clearLearned(LearnedTermStore::ChangeCompletion completion = {});
    void allowAgain(const QString& key, LearnedTermStore::ChangeCompletion completion = {});

private:
    explicit CorrectionLearningCoordinator(Options options);
    void observeVocabulary();
    void vocabularyPublished(const LearnedVocabulary& vocabulary);
    void revokeActiveSession(LearnerCancelReason reason);
    void armRetyped(const InsertionReceipt& receipt, std::shared_ptr<RetypedTermInputSource> source);
    void armLearner(const InsertionReceipt& receipt, std::shared_ptr<LearnerFieldReading> reader);
    void onMain(std::function<void()> work);
    // The revert and committed-notice hooks of a session: alike for both kinds
    // of session, which differ only in how they judge an undo's authority.
    template <class Session, class UndoValid>
    auto revertHook(std::shared_ptr<std::weak_ptr<Session>> sessionRef, UndoValid undoValid);
    template <class Session>
    auto committedHook(std::shared_ptr<std::weak_ptr<Session>> sessionRef);
    // The store's checks of one commit: the session's own, with the switch
    // and the manual keys of this coordinator.
    LearnedTermStore::CommitContext commitContext(std::function<bool()> authorityValid, std::function<bool()> linearize,
                                                  std::function<bool()> durableIdentity);

    Options m_options;
    std::shared_ptr<LearnerAuthority> m_authority;
    mutable QMutex m_lock;
    std::shared_ptr<CorrectionLearnerSession> m_session;
    std::shared_ptr<CorrectionWatchSession> m_watchSession;
    std::shared_ptr<RetypedTermLearningSession> m_retypedSession;
    QSet<QString> m_manualKeys;
    LearnedVocabulary m_lastVocabulary;
    QMetaObject::Connection m_observation;
};
