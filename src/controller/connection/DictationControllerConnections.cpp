// The dictation controller's warm transcription connection and network path:
// the controller answers the keeper's hooks and passes it the events of the
// idle tick, the path monitor, wake and a starting dictation.
#include "controller/DictationController.h"

#include "audio/RecordingArchive.h"
#include "controller/connection/KeyPresence.h"
#include "controller/connection/WarmSessionConfiguration.h"
#include "controller/timing/DictationPhaseTrace.h"
#include "controller/timing/PhaseSleepEpoch.h"
#include "core/queue/MainQueue.h"
#include "net/LLMConnectionPool.h"
#include "net/NetworkPathProviding.h"
#include "product/Keychain.h"
#include "product/Settings.h"

#include <QThreadPool>
#include <memory>

using namespace Qt::StringLiterals;

std::unique_ptr<WarmConnectionKeeper> DictationController::makeWarmKeeper()
{
    WarmConnectionKeeper::Hooks hooks;
    hooks.isIdle = [this] { return m_phase == Phase::idle; };
    hooks.eligibilityOverride = [this] { return m_seams.warmEligibilityOverride; };
    hooks.eligibleBySettings = [this] { return WarmSessionConfiguration::eligible(*m_settings, m_useMockSTT); };
    // The warm session's provider; the key store falls back to the provider's
    // environment variable. Never waited for here: until the store has
    // answered, the warm-up is tried again once it has.
    auto openAIKey = std::make_shared<KeyPresence>(u"openai"_s, [this] { warmUp(true); });
    hooks.hasKey = [openAIKey] { return openAIKey->hasKey(); };
    hooks.configuration = [this] {
        const bool injected = static_cast<bool>(m_seams.sessionFactory);
        return WarmSessionConfiguration::fingerprint(WarmSessionConfiguration::fromSettings(*m_settings, injected));
    };
    hooks.learnedHints = [this] {
        if (!m_seams.learnedVocabularyReader)
            return QStringList();
        const LearnedVocabulary vocabulary = m_seams.learnedVocabularyReader();
        return vocabulary.edited + vocabulary.learned;
    };
    hooks.makeSession = [this](const QStringList& extraKeywords) { return makeSession(extraKeywords); };
    hooks.providerNoticeChanged = [this](const std::optional<QString>& notice) { setProviderNotice(notice); };
    hooks.resetModelConnections = [] { LLMConnectionPool::shared().reset(); };
    hooks.sweepRecordings = [this] {
        // Off the main thread: a folder walk with deletions.
        const QString root = m_recoveryRoot;
        const QDateTime now = m_clock.wallTime();
        const LifetimeGuard::Watcher alive = m_lifetime.watch();
        QThreadPool::globalInstance()->start([this, root, now, alive] {
            RecordingArchive::sweepCompleted(root, std::chrono::hours(24), now);
            MainQueue::async([this, alive] {
                if (alive.alive())
                    refreshRecovery();
            });
        });
    };
    return std::make_unique<WarmConnectionKeeper>(m_clock, m_warmEnvironment, std::move(hooks), m_networkAllowance);
}

void DictationController::idleConnectionTick()
{
    m_warmKeeper->idleConnectionTick();
}

void DictationController::networkPathChanged(bool available)
{
    m_warmKeeper->networkPathChanged(available);
}

void DictationController::warmUp(bool ignoreDelay)
{
    m_warmKeeper->warmUp(ignoreDelay);
}

void DictationController::retryProviders()
{
    m_warmKeeper->retryProviders();
}

void DictationController::handleSystemWake()
{
    // First: every instant from here on lies in a new epoch.
    PhaseSleepEpoch::bump();
    m_warmKeeper->handleSystemWake();
}

void DictationController::endWarmConnections()
{
    m_warmKeeper->terminate();
    if (m_networkPath) {
        m_networkPath->onChange = nullptr;
        m_networkPath->cancel();
    }
}

WarmConnectionKeeper::Takeover DictationController::takeWarmSession(DictationJob& job)
{
    WarmConnectionKeeper::Takeover takeover = m_warmKeeper->takeForDictation(
        m_settings->keepConnectionWarm(), m_settings->keywordHints(), job.learnedVocabulary);
    if (job.trace)
        job.trace->setSTT(takeover.start);
    return takeover;
}
