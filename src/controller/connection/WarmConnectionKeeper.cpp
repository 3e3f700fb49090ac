#include "controller/connection/WarmConnectionKeeper.h"

#include "core/error/AppError.h"
#include "core/log/Log.h"
#include "learning/vocabulary/EffectiveVocabulary.h"
#include "product/STTError.h"
#include "stt/DurableSTTSession.h"
#include "stt/IdleSessionHealthReporting.h"
#include "stt/ReadinessReporting.h"

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

IdleSessionHealthReporting* health(const WarmConnectionKeeper::Session& session)
{
    return dynamic_cast<IdleSessionHealthReporting*>(session.get());
}

QString retirementReason(const WarmConnectionKeeper::Session& session, const QString& fallback)
{
    if (const auto* reporting = health(session))
        return reporting->reuseFailureReason().value_or(fallback);
    return fallback;
}

// The error's domain and code, for the back-off line; never its text.
std::pair<QString, QString> errorIdentity(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const AppError& known) {
        return {known.domain(), known.code()};
    } catch (...) {
    }
    return {u"unknown"_s, u"unknown"_s};
}

}

WarmConnectionKeeper::WarmConnectionKeeper(Clock& clock, WarmConnectionEnvironment environment, Hooks hooks)
    : m_clock(clock)
    , m_environment(std::move(environment))
    , m_hooks(std::move(hooks))
    , m_lastRecoverySweep(m_environment.now())
{
}

WarmConnectionKeeper::~WarmConnectionKeeper()
{
    terminate();
}

void WarmConnectionKeeper::run(Cancel& cancel)
{
    if (cancel)
        std::exchange(cancel, {})();
}

bool WarmConnectionKeeper::isReady(const Session& session)
{
    if (const auto* readiness = dynamic_cast<ReadinessReporting*>(session.get()))
        return readiness->isReady();
    return session->isUsable();
}

void WarmConnectionKeeper::startTicking()
{
    m_tick.cancel();
    const LifetimeGuard::Watcher watcher = m_lifetime.watch();
    m_tick = m_clock.schedule(tickInterval, [this, watcher] {
        if (!watcher.alive())
            return;
        startTicking(); // re-armed before the work, so a tick's failure cannot stop the timer
        idleConnectionTick();
    });
}

bool WarmConnectionKeeper::eligible() const
{
    if (m_eligibilityOverride)
        return *m_eligibilityOverride;
    return m_hooks.eligibleBySettings();
}

void WarmConnectionKeeper::retireWarm()
{
    if (m_warm)
        std::exchange(m_warm, {})->cancel();
}

void WarmConnectionKeeper::warmUp(bool ignoreDelay)
{
    if (!m_hooks.isIdle())
        return;
    const bool mayExist = eligible();
    if (!m_warmConfiguration || *m_warmConfiguration != m_hooks.configuration() || !mayExist) {
        retireReplacement();
        retireWarm();
        m_warmConfiguration.reset();
        run(m_cancelHealth);
        if (!mayExist)
            return;
    }
    if (m_blockedUntil && m_clock.wallTime() < *m_blockedUntil)
        return;
    const Clock::Duration now = m_environment.now();
    if (m_warm && m_warm->isUsable()) {
        observeReadiness(m_warm);
        const auto* reporting = health(m_warm);
        if (reporting && reporting->renewalDue() && !m_replacement && m_policy.canAttempt(now, false))
            beginRenewal();
        if (!m_replacement && m_policy.canAttempt(now, false) && m_warmLearnedKeywords != m_hooks.learnedHints())
            beginRenewal();
        return;
    }
    if (m_warm) {
        Log::info(u"Warm transcription connection retired reason="_s + retirementReason(m_warm, u"closed"_s));
        retireWarm();
    }
    if (!m_policy.canAttempt(now, ignoreDelay))
        return;
    if (!m_eligibilityOverride && !m_hooks.hasKey())
        return;
    openWarm(now);
}

void WarmConnectionKeeper::openWarm(Clock::Duration now)
{
    cancelRetry();
    m_policy.attempted(now);
    const QStringList hints = m_hooks.learnedHints();
    const Session session = makeSession(hints);
    if (!session)
        return;
    attachWarmFinal(session);
    m_warm = session;
    m_warmConfiguration = m_hooks.configuration();
    m_warmLearnedKeywords = hints;
    ++m_sessionsOpened;
    session->connect();
    monitorHealth(session);
}

WarmConnectionKeeper::Session WarmConnectionKeeper::makeSession(const QStringList& hints)
{
    Session session;
    try {
        session = m_hooks.makeSession(hints);
    } catch (...) {
        handleWarmSessionEnded(std::current_exception());
        return nullptr;
    }
    // A durable session reconnects on its own queue only while the path allows it.
    if (auto* durable = dynamic_cast<DurableSTTSession*>(session.get()))
        durable->setAllowsReconnect([allowance = m_allowance] { return allowance->value(); });
    return session;
}

void WarmConnectionKeeper::observeReadiness(const Session& session)
{
    if (m_policy.observeReady(isReady(session), m_environment.now())) {
        m_pathLossLogged = false;
        Log::info(u"Warm transcription connection restored; background back-off cleared"_s);
    }
}

void WarmConnectionKeeper::monitorHealth(const Session& session)
{
    run(m_cancelHealth);
    const LifetimeGuard::Watcher watcher = m_lifetime.watch();
    const std::weak_ptr<STTSession> weak = session;
    m_cancelHealth = m_environment.schedule(healthInterval, [this, watcher, weak] {
        const Session checked = weak.lock();
        if (!watcher.alive() || !checked || checked != m_warm)
            return;
        m_cancelHealth = {};
        observeReadiness(checked);
        if (!isReady(checked) || m_policy.failures > 0)
            monitorHealth(checked);
    });
}

void WarmConnectionKeeper::attachWarmFinal(const Session& session)
{
    const LifetimeGuard::Watcher watcher = m_lifetime.watch();
    const std::weak_ptr<STTSession> weak = session;
    session->onFinal = [this, watcher, weak](const STTResult& result) {
        const Session ended = weak.lock();
        if (!watcher.alive() || !ended || ended != m_warm || result.isSuccess())
            return;
        m_warm.reset();
        run(m_cancelHealth);
        if (m_replacement && isReady(m_replacement))
            promoteReplacement(m_replacement);
        else
            handleWarmSessionEnded(result.error());
    };
}

void WarmConnectionKeeper::beginRenewal()
{
    if (m_replacement)
        return;
    const Clock::Duration now = m_environment.now();
    m_policy.attempted(now);
    const QStringList hints = m_hooks.learnedHints();
    const Session session = makeSession(hints);
    if (!session)
        return;
    m_replacement = session;
    ++m_sessionsOpened;
    m_replacementLearnedKeywords = hints;
    const LifetimeGuard::Watcher watcher = m_lifetime.watch();
    const std::weak_ptr<STTSession> weak = session;
    session->onFinal = [this, watcher, weak](const STTResult& result) {
        const Session ended = weak.lock();
        if (!watcher.alive() || !ended || ended != m_replacement)
            return;
        retireReplacement();
        if (!result.isSuccess())
            handleWarmSessionEnded(result.error());
    };
    session->connect();
    pollRenewal(session, now);
}

void WarmConnectionKeeper::pollRenewal(const Session& session, Clock::Duration begun)
{
    if (session != m_replacement)
        return;
    if (isReady(session)) {
        promoteReplacement(session);
        return;
    }
    const Clock::Duration elapsed = m_environment.now() - begun;
    if (elapsed >= renewalLimit) {
        retireReplacement();
        handleWarmSessionEnded(std::make_exception_ptr(STTError::timeout()));
        return;
    }
    const LifetimeGuard::Watcher watcher = m_lifetime.watch();
    const std::weak_ptr<STTSession> weak = session;
    const Clock::Duration next = std::max(Clock::Duration::zero(), std::min(renewalPoll, renewalLimit - elapsed));
    m_cancelRenewal = m_environment.schedule(next, [this, watcher, weak, begun] {
        const Session polled = weak.lock();
        if (!watcher.alive() || !polled || polled != m_replacement)
            return;
        m_cancelRenewal = {};
        pollRenewal(polled, begun);
    });
}

void WarmConnectionKeeper::promoteReplacement(Session session)
{
    if (!session || session != m_replacement)
        return;
    run(m_cancelRenewal);
    m_replacement.reset();
    const Session old = std::exchange(m_warm, session);
    attachWarmFinal(session);
    m_warmLearnedKeywords = m_replacementLearnedKeywords;
    if (old)
        old->cancel();
    monitorHealth(session);
    Log::info(u"Warm transcription connection renewed after replacement became ready"_s);
}

void WarmConnectionKeeper::retireReplacement()
{
    run(m_cancelRenewal);
    if (m_replacement)
        std::exchange(m_replacement, {})->cancel();
}

void WarmConnectionKeeper::cancelRetry()
{
    ++m_retryGeneration;
    run(m_cancelRetry);
}

void WarmConnectionKeeper::scheduleRetry(Clock::Duration delay)
{
    cancelRetry();
    const int generation = m_retryGeneration;
    const LifetimeGuard::Watcher watcher = m_lifetime.watch();
    m_cancelRetry = m_environment.schedule(delay, [this, watcher, generation] {
        if (!watcher.alive() || generation != m_retryGeneration)
            return;
        m_cancelRetry = {};
        warmUp(false);
    });
}

void WarmConnectionKeeper::handleWarmSessionEnded(std::exception_ptr error)
{
    if (STTError::isProviderRefusal(error)) {
        try {
            std::rethrow_exception(error);
        } catch (const STTError& refusal) {
            if (refusal.kind() == STTError::Kind::server) {
                cancelRetry();
                m_providerNotice = refusal.detail();
                if (m_hooks.providerNoticeChanged)
                    m_hooks.providerNoticeChanged(m_providerNotice);
                m_blockedUntil = m_clock.wallTime().addSecs(
                    std::chrono::duration_cast<std::chrono::seconds>(refusalPause).count());
                Log::info(u"Warm session refused by the provider; pausing reconnects for 10 minutes"_s);
                return;
            }
        } catch (...) {
        }
    }
    const Clock::Duration delay = m_policy.failed(m_environment.now(), m_environment.randomUnit());
    if (WarmReconnectPolicy::shouldLogFailure(m_policy.failures)) {
        const auto [domain, code] = errorIdentity(error);
        Log::info(u"Warm transcription unavailable attempts=%1 errorDomain=%2 errorCode=%3 retryMs=%4"_s.arg(
            QString::number(m_policy.failures), domain, code,
            QString::number(std::chrono::duration_cast<std::chrono::milliseconds>(delay).count())));
    }
    scheduleRetry(delay);
}

void WarmConnectionKeeper::networkPathChanged(bool available)
{
    const Clock::Duration now = m_environment.now();
    const bool changed = m_policy.pathChanged(available, now);
    m_allowance->set(m_policy.canUsePath());
    if (!changed)
        return;
    if (!available) {
        // The warm session is left alone: a short blip must not cost a healthy connection.
        cancelRetry();
        if (!m_pathLossLogged) {
            m_pathLossLogged = true;
            Log::info(u"Warm transcription network path unavailable"_s);
        }
        return;
    }
    if (m_hooks.resetModelConnections)
        m_hooks.resetModelConnections();
    if (m_warm && health(m_warm)) {
        probeAfterRestoration();
        return;
    }
    scheduleRetry(std::max(restoredRetry, m_policy.nextAttempt - now));
}

void WarmConnectionKeeper::probeAfterRestoration()
{
    const int generation = ++m_probeGeneration;
    const auto answered = std::make_shared<bool>(false);
    const LifetimeGuard::Watcher watcher = m_lifetime.watch();
    const std::weak_ptr<STTSession> weak = m_warm;
    health(m_warm)->probeIdleConnection([this, watcher, weak, generation, answered] {
        if (watcher.alive() && weak.lock() == m_warm && m_warm && generation == m_probeGeneration)
            *answered = true;
    });
    m_environment.schedule(probeLimit, [this, watcher, weak, generation, answered] {
        const Session probed = weak.lock();
        if (!watcher.alive() || !probed || probed != m_warm || generation != m_probeGeneration || *answered)
            return;
        retireWarm();
        handleWarmSessionEnded(std::make_exception_ptr(STTError::connection(u"idle path probe unanswered"_s)));
    });
}

void WarmConnectionKeeper::handleSystemWake()
{
    if (m_hooks.resetModelConnections)
        m_hooks.resetModelConnections();
    retireReplacement();
    if (m_warm)
        Log::info(u"System woke; retiring the warm transcription connection"_s);
    retireWarm();
    m_warmConfiguration.reset();
    run(m_cancelHealth);
    m_policy.reset(m_environment.now());
    scheduleRetry(wakeRetry);
}

void WarmConnectionKeeper::retryProviders()
{
    retireReplacement();
    retireWarm();
    m_warmConfiguration.reset();
    m_blockedUntil.reset();
    if (m_providerNotice) {
        m_providerNotice.reset();
        if (m_hooks.providerNoticeChanged)
            m_hooks.providerNoticeChanged(m_providerNotice);
    }
    m_policy.reset(m_environment.now());
    warmUp(true);
}

void WarmConnectionKeeper::idleConnectionTick()
{
    const Clock::Duration now = m_environment.now();
    if (m_hooks.isIdle() && now - m_lastRecoverySweep >= sweepInterval) {
        m_lastRecoverySweep = now;
        if (m_hooks.sweepRecordings)
            m_hooks.sweepRecordings();
    }
    warmUp(false);
}

WarmConnectionKeeper::Takeover WarmConnectionKeeper::takeForDictation(bool keepConnectionWarm,
                                                                      const QStringList& manualHints,
                                                                      const QStringList& jobVocabulary)
{
    cancelRetry();
    retireReplacement();
    m_policy.reset(m_environment.now());

    const bool sameSettings = m_warmConfiguration && *m_warmConfiguration == m_hooks.configuration();
    const bool usable = m_warm && m_warm->isUsable();
    if (keepConnectionWarm && sameSettings && usable) {
        if (EffectiveVocabulary::sessionHintsMatch(manualHints, m_warmLearnedKeywords, jobVocabulary)) {
            run(m_cancelHealth);
            return {std::exchange(m_warm, {}), PhaseSTTStart::warm, m_warmLearnedKeywords};
        }
        ++m_freshSessionsForChangedHints;
        Log::info(u"Warm transcription connection not reusable; opening a fresh one reason=learned-hints"_s);
        retireWarm();
        run(m_cancelHealth);
        return {nullptr, PhaseSTTStart::freshSettings, jobVocabulary};
    }
    if (!m_warm)
        return {nullptr, PhaseSTTStart::freshNone, jobVocabulary};
    const PhaseSTTStart start = sameSettings ? PhaseSTTStart::freshClosed : PhaseSTTStart::freshSettings;
    Log::info(u"Warm transcription connection not reusable; opening a fresh one reason="_s
              + retirementReason(m_warm, sameSettings ? u"closed"_s : u"settings"_s));
    retireWarm();
    run(m_cancelHealth);
    return {nullptr, start, jobVocabulary};
}

void WarmConnectionKeeper::transcriptCompleted()
{
    m_policy.transcriptCompleted(m_environment.now());
    m_allowance->set(m_policy.canUsePath());
}

void WarmConnectionKeeper::terminate()
{
    cancelRetry();
    retireReplacement();
    run(m_cancelHealth);
    m_tick.cancel();
    retireWarm();
}
