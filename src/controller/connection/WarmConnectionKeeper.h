#pragma once
// Keeps one speech-to-text session open and idle between dictations, so the
// next key press streams its first audio without waiting for a handshake:
// when to open, keep, renew, retire and retry it, the back-off after
// failures, the ten-minute pause after a provider refusal, the network path,
// system wake and the 60-second idle tick. A collaborator of the dictation
// controller, which answers its hooks; main thread only.
//
// Every timer runs through the warm-connection environment (uptime) or the
// clock (the idle tick, the wall-clock pause), so tests drive it on the
// virtual clock. Scheduled work holds the keeper through its lifetime guard
// and acts only while its session is still the one in its slot and, for
// retries and probes, its generation is still current.
#include "controller/timing/PhaseSTTStart.h"
#include "core/shared/LifetimeGuard.h"
#include "core/time/Clock.h"
#include "stt/STTSession.h"
#include "stt/WarmConnectionEnvironment.h"
#include "stt/WarmNetworkAllowance.h"
#include "stt/WarmReconnectPolicy.h"

#include <QDateTime>
#include <QStringList>
#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class WarmConnectionKeeper {
public:
    using Session = std::shared_ptr<STTSession>;

    // What the keeper asks of its controller.
    struct Hooks {
        std::function<bool()> isIdle; // no dictation is recording or processing in front
        std::function<bool()> eligibleBySettings; // keep-warm on, a streaming engine, own keys
        std::function<bool()> hasKey; // a key for the warm session's provider is at hand
        // The settings the warm session was opened with (in memory only:
        // it holds a digest of the key).
        std::function<QStringList()> configuration;
        std::function<QStringList()> learnedHints; // edited, then learned terms
        // May throw; the failure counts like a failed connection.
        std::function<Session(const QStringList& extraKeywords)> makeSession;
        std::function<void(const std::optional<QString>&)> providerNoticeChanged;
        std::function<void()> resetModelConnections; // after a wake or a restored path
        std::function<void()> sweepRecordings; // the daily sweep of finished recordings
    };

    // What a new dictation gets: the warm session, or null and why a fresh
    // one must be opened.
    struct Takeover {
        Session session;
        PhaseSTTStart start = PhaseSTTStart::freshNone;
        QStringList learnedKeywords; // the taken session's hints
    };

    static constexpr Clock::Duration tickInterval = std::chrono::seconds(60);
    static constexpr Clock::Duration refusalPause = std::chrono::seconds(600);
    static constexpr Clock::Duration healthInterval = std::chrono::seconds(1);
    static constexpr Clock::Duration renewalLimit = std::chrono::seconds(10);
    static constexpr Clock::Duration renewalPoll = std::chrono::milliseconds(100);
    static constexpr Clock::Duration probeLimit = std::chrono::seconds(2);
    static constexpr Clock::Duration wakeRetry = std::chrono::seconds(3);
    static constexpr Clock::Duration restoredRetry = std::chrono::seconds(1);
    static constexpr Clock::Duration sweepInterval = std::chrono::hours(24);

    WarmConnectionKeeper(Clock& clock, WarmConnectionEnvironment environment, Hooks hooks);
    ~WarmConnectionKeeper();
    WarmConnectionKeeper(const WarmConnectionKeeper&) = delete;
    WarmConnectionKeeper& operator=(const WarmConnectionKeeper&) = delete;

    // Starts the 60-second idle tick.
    void startTicking();
    // Keeps, renews or opens the warm session; `ignoreDelay` skips the
    // back-off delay (never the path, the pause or the key check).
    void warmUp(bool ignoreDelay);
    // Forgets failures and the refusal pause and opens at once.
    void retryProviders();
    // Drops every session (the old connection died with the sleep) and plans
    // a fresh attempt 3 s later.
    void handleSystemWake();
    void networkPathChanged(bool available);
    void idleConnectionTick();
    void handleWarmSessionEnded(std::exception_ptr error);
    // The rule by which a starting dictation takes the warm session over;
    // also re-plans retries. The caller opens a fresh session when the
    // result carries none.
    Takeover takeForDictation(bool keepConnectionWarm, const QStringList& manualHints,
                              const QStringList& jobVocabulary);
    // A dictation's transcript completed: the path may be used again.
    void transcriptCompleted();
    // Application termination: stops every timer and closes every session.
    void terminate();

    const Session& warm() const { return m_warm; }
    const Session& replacement() const { return m_replacement; }
    const std::optional<QString>& providerNotice() const { return m_providerNotice; }
    const std::optional<QDateTime>& blockedUntil() const { return m_blockedUntil; }
    const WarmReconnectPolicy& policy() const { return m_policy; }
    int sessionsOpened() const { return m_sessionsOpened; }
    int freshSessionsForChangedHints() const { return m_freshSessionsForChangedHints; }
    // Read on the durable sessions' own queues.
    const std::shared_ptr<WarmNetworkAllowance>& allowance() const { return m_allowance; }
    // Set by suites and fixtures: replaces the eligibility rule and skips the key check.
    void setEligibilityOverride(std::optional<bool> eligible) { m_eligibilityOverride = eligible; }

private:
    using Cancel = WarmConnectionEnvironment::Cancel;

    bool eligible() const;
    void retireWarm();
    void openWarm(Clock::Duration now);
    // Null when making it failed (the failure is handled).
    Session makeSession(const QStringList& hints);
    void observeReadiness(const Session& session);
    void monitorHealth(const Session& session);
    void attachWarmFinal(const Session& session);
    void beginRenewal();
    void pollRenewal(const Session& session, Clock::Duration begun);
    void promoteReplacement(Session session);
    void retireReplacement();
    void scheduleRetry(Clock::Duration delay);
    void cancelRetry();
    void probeAfterRestoration();
    static void run(Cancel& cancel);
    static bool isReady(const Session& session);

    Clock& m_clock;
    WarmConnectionEnvironment m_environment;
    Hooks m_hooks;

    Session m_warm;
    std::optional<QStringList> m_warmConfiguration;
    QStringList m_warmLearnedKeywords;
    Session m_replacement;
    QStringList m_replacementLearnedKeywords;
    int m_freshSessionsForChangedHints = 0;
    int m_sessionsOpened = 0;
    TimerHandle m_tick;
    std::optional<QDateTime> m_blockedUntil;
    WarmReconnectPolicy m_policy;
    std::shared_ptr<WarmNetworkAllowance> m_allowance = std::make_shared<WarmNetworkAllowance>();
    Cancel m_cancelRetry;
    int m_retryGeneration = 0;
    Cancel m_cancelHealth;
    Cancel m_cancelRenewal;
    int m_probeGeneration = 0;
    bool m_pathLossLogged = false;
    Clock::Duration m_lastRecoverySweep{};
    std::optional<bool> m_eligibilityOverride;
    std::optional<QString> m_providerNotice;
    LifetimeGuard m_lifetime;
};
