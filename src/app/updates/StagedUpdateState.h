#pragma once
// Every decision of the update flow that does not touch the update backend:
// the phase of the current cycle, the install handler the backend handed
// over, the application's busy flags, the idle clock that releases an
// automatic install, and the status text. A plain value: it reads no clock
// (time-dependent operations take `now`, a monotonic Clock uptime),
// posts nothing and never runs the handlers it stores. Every permission it
// hands out carries a generation, so a delivery that arrives after the cycle
// moved on does nothing.
#include "core/time/Clock.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>

class StagedUpdateState {
public:
    // The order matters: finish(completed) acts only in the first two.
    enum class Phase {
        idle,
        checking,
        available,
        downloading,
        downloaded,
        ready,
        installing,
        upToDate,
        finished,
        cancelled,
        failed
    };
    // automatic: released by the idle clock; user: the user asked to
    // restart, or the backend began an install this application did not release.
    enum class Intent { automatic, user };
    enum class Outcome { completed, upToDate, cancelled, failed };
    using Handler = std::function<void()>;

    struct InstallTicket {
        std::uint64_t generation = 0;
        Intent intent = Intent::automatic;
    };

    static constexpr Clock::Duration idleDelay = std::chrono::seconds(15);
    static constexpr int failureDescriptionLimit = 300;

    Phase phase = Phase::idle;
    std::optional<QString> version;
    std::optional<QString> failureDescription;
    bool automaticInstallEnabled = false;
    bool dictationBusy = false;
    bool presentationBusy = false;
    bool settingsVisible = false;
    bool settingsEditing = false;
    std::optional<Intent> intent;
    std::uint64_t generation = 0;
    Handler handler;
    bool queued = false;
    bool inFlight = false;
    std::optional<Clock::Duration> idleSince;

    bool hasStagedInstall() const { return static_cast<bool>(handler); }
    bool hasQueuedInstall() const { return queued; }
    bool hasProtectedWork() const { return dictationBusy || presentationBusy || settingsEditing; }
    bool canRestart() const { return hasStagedInstall() && !inFlight && !hasProtectedWork(); }
    bool canRequestExplicitRelaunch() const { return inFlight && !hasProtectedWork(); }
    // No idle time is required here: the relaunch follows an install that
    // already ran.
    bool canRelaunchNow() const;

    void setAutomaticInstallEnabled(bool enabled, Clock::Duration now);
    void setContext(bool dictationBusy, bool presentationBusy, bool settingsVisible, bool settingsEditing,
                    Clock::Duration now);
    bool canResumeRelaunch(Clock::Duration now) const;

    void beginCheck();
    void found(const QString& version);
    void downloading(const QString& version);
    void downloaded(const QString& version);
    void stage(const QString& version, Clock::Duration now, Handler handler);

    // Step one of an install: a ticket, redeemed on a later turn of the main
    // queue by prepareInstallation, so that whatever changed in between (a
    // recording, a card, a newer staged update) stops it.
    std::optional<InstallTicket> takeInstallation(Clock::Duration now, bool userInitiated);
    Handler prepareInstallation(const InstallTicket& ticket, Clock::Duration now);

    bool requestExplicitRelaunch();
    void willInstall(const QString& version);
    // The application refused to quit during an install.
    void terminationCancelled(Clock::Duration now);
    void finish(Outcome outcome, const std::optional<QString>& errorDescription);

    QString statusText() const;
    // "Version 1.4" or "The update" (capitalised), "version 1.4" or "the update".
    QString versionPrefix(bool capitalised) const;

    // Whitespace runs become one space, the ends are trimmed, and the text is
    // cut to failureDescriptionLimit characters.
    static QString normalisedFailure(const QString& description);

private:
    bool isIdleNow() const;
    bool idleDelayElapsed(Clock::Duration now) const;
    void updateIdleClock(Clock::Duration now);
    void restartIdleClock(Clock::Duration now);
    bool acceptsProgress() const { return !hasStagedInstall() && !inFlight; }
};
