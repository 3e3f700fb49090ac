#include "learning/coordinator/CorrectionLearningCoordinator.h"

#include "core/queue/MainQueue.h"
#include "learning/learner/CorrectionLearnerSession.h"
#include "learning/retyped/RetypedTermLearningSession.h"
#include "learning/watch/CorrectionWatchSession.h"

using namespace Qt::Literals::StringLiterals;

std::shared_ptr<CorrectionLearningCoordinator> CorrectionLearningCoordinator::make(Options options)
{
    std::shared_ptr<CorrectionLearningCoordinator> coordinator(new CorrectionLearningCoordinator(std::move(options)));
    coordinator->observeVocabulary();
    return coordinator;
}

CorrectionLearningCoordinator::CorrectionLearningCoordinator(Options options)
    : m_options(std::move(options))
    , m_authority(std::make_shared<LearnerAuthority>(m_options.enabled))
{
    if (!m_options.runOnMain)
        m_options.runOnMain = [](std::function<void()> work) { MainQueue::async(std::move(work)); };
    if (!m_options.knownWords)
        m_options.knownWords = std::make_shared<AllWordsKnown>();
    m_lastVocabulary = m_options.store->snapshot().vocabulary();
}

CorrectionLearningCoordinator::~CorrectionLearningCoordinator()
{
    QObject::disconnect(m_observation);
}

void CorrectionLearningCoordinator::observeVocabulary()
{
    std::weak_ptr<CorrectionLearningCoordinator> weak = weak_from_this();
    LearnedTermStore* store = m_options.store.get();
    m_observation = QObject::connect(store, &LearnedTermStore::snapshotChanged, store, [weak, store] {
        if (const auto self = weak.lock())
            self->vocabularyPublished(store->snapshot().vocabulary());
    });
}

void CorrectionLearningCoordinator::vocabularyPublished(const LearnedVocabulary& vocabulary)
{
    {
        QMutexLocker lock(&m_lock);
        if (vocabulary == m_lastVocabulary)
            return;
        m_lastVocabulary = vocabulary;
    }
    m_options.onVocabularyChanged();
}

LearnedTermStore::CommitContext CorrectionLearningCoordinator::commitContext(std::function<bool()> authorityValid,
                                                                             std::function<bool()> linearize,
                                                                             std::function<bool()> durableIdentity)
{
    std::weak_ptr<CorrectionLearningCoordinator> weakSelf = weak_from_this();
    LearnedTermStore::CommitContext context;
    context.authorityValid = std::move(authorityValid);
    context.enabled = [authority = m_authority] { return authority->enabled(); };
    context.manualKeys = [weakSelf] {
        const auto coordinator = weakSelf.lock();
        return coordinator ? coordinator->currentManualKeys() : QSet<QString>{};
    };
    context.linearize = std::move(linearize);
    context.durableIdentity = std::move(durableIdentity);
    return context;
}

void CorrectionLearningCoordinator::onMain(std::function<void()> work)
{
    if (MainQueue::isCurrent())
        work();
    else
        MainQueue::async(std::move(work));
}

void CorrectionLearningCoordinator::arm(const std::optional<WatchDelivery>& delivery,
                                        const std::optional<InsertionReceipt>& receipt)
{
    if (!m_options.watchReaderFactory) {
        if (receipt)
            arm(*receipt);
        return;
    }
    cancel(LearnerCancelReason::newArming);
    if (!delivery) {
        m_options.log(u"Correction learning: watch not armed reason=no-delivery"_s);
        return;
    }
    const quint64 now = m_options.clock->nowMs();
    const quint64 elapsed = now > delivery->submittedAtMs ? now - delivery->submittedAtMs : 0;
    if (!m_authority->enabled()) {
        m_options.log(CorrectionWatchSession::notArmedLine(u"disabled"_s, *delivery, elapsed));
        return;
    }
    if (m_options.store->isReadOnly()) {
        m_options.log(CorrectionWatchSession::notArmedLine(u"store-read-only"_s, *delivery, elapsed));
        return;
    }
    const auto reader = (*m_options.watchReaderFactory)(*delivery);
    if (!reader) {
        m_options.log(CorrectionWatchSession::notArmedLine(u"reader-unavailable"_s, *delivery, elapsed));
        return;
    }

    std::weak_ptr<CorrectionLearningCoordinator> weakSelf = weak_from_this();
    // Filled in right after the session exists; nothing keeps it alive.
    auto sessionRef = std::make_shared<std::weak_ptr<CorrectionWatchSession>>();

    CorrectionWatchSession::Dependencies deps;
    deps.clock = m_options.clock;
    deps.events = m_options.eventSource;
    deps.reader = reader;
    deps.authority = m_authority;
    deps.knownWords = m_options.knownWords;
    deps.runOnMain = m_options.runOnMain;
    deps.log = m_options.log;
    deps.commit = [weakSelf, sessionRef](const QString& term, const CommitAuthority& token,
                                         CorrectionWatchSession::CommitCompletion completion) {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        const auto check = [sessionRef, token](bool claim) {
            const auto session = sessionRef->lock();
            if (!session)
                return false;
            return claim ? session->claimCommit(token) : session->authorityValid(token);
        };
        auto context = self->commitContext([check] { return check(false); }, [check] { return check(true); },
                                           [] { return true; });
        self->m_options.store->commitLearned(term, std::move(context), std::move(completion));
    };
    const auto notice = [weakSelf, sessionRef](auto deliver) {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        self->onMain([weakSelf, sessionRef, deliver] {
            const auto coordinator = weakSelf.lock();
            const auto session = sessionRef->lock();
            if (coordinator && session && session->noticeAuthorityValid())
                deliver(*coordinator);
        });
    };
    deps.onAutoAdded = [notice](const QStringList& terms, const QList<QUuid>& ids) {
        notice([terms, ids](CorrectionLearningCoordinator& c) { c.m_options.onAutoAdded(terms, ids); });
    };
    deps.onAlreadyInDictionary = [notice](const QStringList& terms) {
        notice([terms](CorrectionLearningCoordinator& c) { c.m_options.onAlreadyInDictionary(terms); });
    };

    auto session = std::make_shared<CorrectionWatchSession>(*delivery, m_authority->epoch(), std::move(deps));
    *sessionRef = session;
    {
        QMutexLocker lock(&m_lock);
        m_watchSession = session;
    }
    session->start();
}

void CorrectionLearningCoordinator::arm(const InsertionReceipt& receipt)
{
    cancel(LearnerCancelReason::newArming);
    if (!m_authority->enabled()) {
        m_options.log(u"Correction learning: not armed reason=disabled elapsedMs=0"_s);
        return;
    }
    if (m_options.store->isReadOnly()) {
        m_options.log(u"Correction learning: not armed reason=store-read-only elapsedMs=0"_s);
        return;
    }
    if (m_options.retypedInputFactory) {
        if (receipt.method == InsertionReceipt::Method::accessibility
            && receipt.bundleID == m_options.retypedEditorBundleID && receipt.role == u"AXTextArea"_s
            && receipt.subrole != u"AXSecureTextField"_s)
            armRetyped(receipt, (*m_options.retypedInputFactory)());
        else
            m_options.log(u"Correction learning: not armed reason=unsupported-editor elapsedMs=0"_s);
        return;
    }
    auto reader = m_options.readerFactory(receipt);
    if (!reader) {
        m_options.log(u"Correction learning: not armed reason=reader-unavailable elapsedMs=0"_s);
        return;
    }
    armLearner(receipt, std::move(reader));
}

template <class Session, class UndoValid>
auto CorrectionLearningCoordinator::revertHook(std::shared_ptr<std::weak_ptr<Session>> sessionRef,
                                               UndoValid undoValid)
{
    std::weak_ptr<CorrectionLearningCoordinator> weakSelf = weak_from_this();
    return [weakSelf, sessionRef, undoValid](const QUuid& id, const CommitAuthority& token,
                                             LearnedTermStore::ChangeCompletion completion) {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        self->m_options.store->revertSessionTerm(
            id,
            [sessionRef, token, undoValid] {
                const auto session = sessionRef->lock();
                return session && undoValid(*session, token);
            },
            std::move(completion));
    };
}

template <class Session>
auto CorrectionLearningCoordinator::committedHook(std::shared_ptr<std::weak_ptr<Session>> sessionRef)
{
    std::weak_ptr<CorrectionLearningCoordinator> weakSelf = weak_from_this();
    return [weakSelf, sessionRef](const QString& term, const QUuid& id, std::optional<QRectF> rect) {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        self->onMain([weakSelf, sessionRef, term, id, rect] {
            const auto coordinator = weakSelf.lock();
            const auto session = sessionRef->lock();
            if (coordinator && session && session->noticeAuthorityValid())
                coordinator->m_options.onCommitted(term, id, rect);
        });
    };
}

void CorrectionLearningCoordinator::armLearner(const InsertionReceipt& receipt,
                                               std::shared_ptr<LearnerFieldReading> reader)
{
    std::weak_ptr<CorrectionLearningCoordinator> weakSelf = weak_from_this();
    // Filled in right after the session exists; nothing keeps it alive.
    auto sessionRef = std::make_shared<std::weak_ptr<CorrectionLearnerSession>>();
    CorrectionLearnerSession::Dependencies deps;
    deps.clock = m_options.clock;
    deps.events = m_options.eventSource;
    deps.reader = std::move(reader);
    deps.authority = m_authority;
    deps.log = m_options.log;
    deps.commit = [weakSelf, sessionRef](const QString& term, const CommitAuthority& token,
                                         CorrectionLearnerSession::CommitCompletion completion) {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        using Check = bool (CorrectionLearnerSession::*)(quint64, quint64);
        const auto check = [sessionRef, token](Check which) {
            return [sessionRef, token, which] {
                const auto session = sessionRef->lock();
                return session && (session.get()->*which)(token.epoch, token.decidedAtMs);
            };
        };
        auto context = self->commitContext(check(&CorrectionLearnerSession::commitAuthorityValid),
                                           check(&CorrectionLearnerSession::claimCommit),
                                           check(&CorrectionLearnerSession::durableFieldIdentityValid));
        self->m_options.store->commitLearned(term, std::move(context), std::move(completion));
    };
    deps.revert = revertHook(sessionRef, [](CorrectionLearnerSession& session, const CommitAuthority& token) {
        return session.authorityValid(token.epoch, token.decidedAtMs);
    });
    deps.onCommitted = committedHook(sessionRef);
    auto session = std::make_shared<CorrectionLearnerSession>(receipt, m_authority->epoch(), std::move(deps));
    *sessionRef = session;
    {
        QMutexLocker lock(&m_lock);
        m_session = session;
    }
    session->start();
}

void CorrectionLearningCoordinator::armRetyped(const InsertionReceipt& receipt,
                                               std::shared_ptr<RetypedTermInputSource> source)
{
    const auto reader = m_options.readerFactory(receipt);
    if (!reader || !source)
        return;
    std::weak_ptr<CorrectionLearningCoordinator> weakSelf = weak_from_this();
    auto sessionRef = std::make_shared<std::weak_ptr<RetypedTermLearningSession>>();
    RetypedTermLearningSession::Dependencies deps;
    deps.clock = m_options.clock;
    deps.source = std::move(source);
    deps.reader = reader;
    deps.authority = m_authority;
    deps.log = m_options.log;
    deps.commit = [weakSelf, sessionRef](const QString& term, const CommitAuthority& token,
                                         std::function<void(LearnedTermStore::CommitOutcome)> completion) {
        const auto self = weakSelf.lock();
        if (!self)
            return;
        const auto fieldValid = [sessionRef, token] {
            const auto session = sessionRef->lock();
            return session && session->fieldAuthorityValid(token);
        };
        auto context = self->commitContext(
            fieldValid,
            [sessionRef, token] {
                const auto session = sessionRef->lock();
                return session && session->claimCommit(token);
            },
            fieldValid);
        self->m_options.store->commitLearned(term, std::move(context), std::move(completion));
    };
    deps.revert = revertHook(sessionRef, [](RetypedTermLearningSession& session, const CommitAuthority& token) {
        return session.undoAuthorityValid(token);
    });
    deps.onCommitted = committedHook(sessionRef);
    auto session = std::make_shared<RetypedTermLearningSession>(receipt, m_authority->epoch(), std::move(deps));
    *sessionRef = session;
    {
        QMutexLocker lock(&m_lock);
        m_retypedSession = session;
    }
    MainQueue::async([weak = std::weak_ptr<RetypedTermLearningSession>(session)] {
        if (const auto s = weak.lock())
            s->start();
    });
}

void CorrectionLearningCoordinator::cancel(LearnerCancelReason reason)
{
    std::shared_ptr<CorrectionLearnerSession> learner;
    std::shared_ptr<RetypedTermLearningSession> retyped;
    std::shared_ptr<CorrectionWatchSession> watch;
    {
        QMutexLocker lock(&m_lock);
        learner = m_session;
        retyped = m_retypedSession;
        watch = m_watchSession;
    }
    if (learner)
        learner->cancel(rawValue(reason));
    if (retyped)
        retyped->cancel(rawValue(reason));
    if (watch)
        watch->handle(reason);
}

void CorrectionLearningCoordinator::revokeActiveSession(LearnerCancelReason reason)
{
    std::shared_ptr<CorrectionLearnerSession> learner;
    std::shared_ptr<RetypedTermLearningSession> retyped;
    std::shared_ptr<CorrectionWatchSession> watch;
    {
        QMutexLocker lock(&m_lock);
        learner = m_session;
        retyped = m_retypedSession;
        watch = m_watchSession;
    }
    if (learner)
        learner->cancel(rawValue(reason));
    if (retyped)
        retyped->cancel(rawValue(reason));
    if (watch)
        watch->cancel(rawValue(reason));
}

std::shared_ptr<RetypedTermLearningSession> CorrectionLearningCoordinator::activeRetyped() const
{
    QMutexLocker lock(&m_lock);
    return m_retypedSession;
}

void CorrectionLearningCoordinator::setEnabled(bool on)
{
    m_authority->setEnabled(on);
    if (on)
        return;
    cancel(LearnerCancelReason::toggleOff);
    m_authority->bump();
}

void CorrectionLearningCoordinator::updateManualKeys(QSet<QString> keys)
{
    QMutexLocker lock(&m_lock);
    m_manualKeys = std::move(keys);
}

QSet<QString> CorrectionLearningCoordinator::currentManualKeys() const
{
    QMutexLocker lock(&m_lock);
    return m_manualKeys;
}

std::shared_ptr<CorrectionLearnerSession> CorrectionLearningCoordinator::activeSession() const
{
    QMutexLocker lock(&m_lock);
    return m_session;
}

std::shared_ptr<CorrectionWatchSession> CorrectionLearningCoordinator::activeWatch() const
{
    QMutexLocker lock(&m_lock);
    return m_watchSession;
}

void CorrectionLearningCoordinator::remove(const QUuid& id, LearnedTermStore::SuppressionReason reason,
                                           LearnedTermStore::ChangeCompletion completion)
{
    revokeActiveSession(LearnerCancelReason::removed);
    m_options.store->remove(id, reason, std::move(completion));
}

void CorrectionLearningCoordinator::forget(const QUuid& id, LearnedTermStore::ChangeCompletion completion)
{
    revokeActiveSession(LearnerCancelReason::removed);
    m_options.store->forget(id, std::move(completion));
}

void CorrectionLearningCoordinator::edit(const QUuid& id, const QString& spelling,
                                         LearnedTermStore::ChangeCompletion completion)
{
    revokeActiveSession(LearnerCancelReason::edited);
    m_options.store->edit(id, spelling, std::move(completion));
}

void CorrectionLearningCoordinator::clearLearned(LearnedTermStore::ChangeCompletion completion)
{
    revokeActiveSession(LearnerCancelReason::cleared);
    m_authority->bump();
    m_options.store->clearLearned(std::move(completion));
}

void CorrectionLearningCoordinator::allowAgain(const QString& key, LearnedTermStore::ChangeCompletion completion)
{
    m_options.store->allowAgain(key, std::move(completion));
}
