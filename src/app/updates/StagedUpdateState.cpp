#include "app/updates/StagedUpdateState.h"

bool StagedUpdateState::canRelaunchNow() const
{
    if (hasProtectedWork())
        return false;
    return intent == Intent::user || (!settingsVisible && automaticInstallEnabled);
}

// An interval counts as idle only while nothing is protected, no settings
// surface is visible and automatic install is on.
bool StagedUpdateState::isIdleNow() const
{
    return !hasProtectedWork() && !settingsVisible && automaticInstallEnabled;
}

bool StagedUpdateState::idleDelayElapsed(Clock::Duration now) const
{
    return automaticInstallEnabled && !settingsVisible && idleSince && now - *idleSince >= idleDelay;
}

// Repeating an identical idle context never restarts the interval.
void StagedUpdateState::updateIdleClock(Clock::Duration now)
{
    if (!isIdleNow())
        idleSince.reset();
    else if (!idleSince)
        idleSince = now;
}

void StagedUpdateState::restartIdleClock(Clock::Duration now)
{
    if (isIdleNow())
        idleSince = now;
    else
        idleSince.reset();
}

void StagedUpdateState::setAutomaticInstallEnabled(bool enabled, Clock::Duration now)
{
    if (enabled != automaticInstallEnabled)
        idleSince.reset();
    automaticInstallEnabled = enabled;
    updateIdleClock(now);
}

void StagedUpdateState::setContext(bool dictation, bool presentation, bool visible, bool editing, Clock::Duration now)
{
    dictationBusy = dictation;
    presentationBusy = presentation;
    settingsVisible = visible;
    settingsEditing = editing;
    updateIdleClock(now);
}

bool StagedUpdateState::canResumeRelaunch(Clock::Duration now) const
{
    if (hasProtectedWork())
        return false;
    if (intent == Intent::user)
        return true;
    return idleDelayElapsed(now);
}

void StagedUpdateState::beginCheck()
{
    if (!acceptsProgress())
        return;
    failureDescription.reset();
    version.reset();
    phase = Phase::checking;
}

void StagedUpdateState::found(const QString& newVersion)
{
    if (!acceptsProgress())
        return;
    version = newVersion;
    phase = Phase::available;
}

void StagedUpdateState::downloading(const QString& newVersion)
{
    if (!acceptsProgress())
        return;
    version = newVersion;
    phase = Phase::downloading;
}

void StagedUpdateState::downloaded(const QString& newVersion)
{
    if (!acceptsProgress())
        return;
    version = newVersion;
    phase = Phase::downloaded;
}

void StagedUpdateState::stage(const QString& newVersion, Clock::Duration now, Handler newHandler)
{
    ++generation;
    queued = false;
    inFlight = false;
    intent.reset();
    version = newVersion;
    handler = std::move(newHandler);
    failureDescription.reset();
    phase = Phase::ready;
    restartIdleClock(now);
}

std::optional<StagedUpdateState::InstallTicket> StagedUpdateState::takeInstallation(Clock::Duration now,
                                                                                    bool userInitiated)
{
    updateIdleClock(now);
    if (!hasStagedInstall() || queued || inFlight || hasProtectedWork())
        return std::nullopt;
    if (!userInitiated && !idleDelayElapsed(now))
        return std::nullopt;
    queued = true;
    return InstallTicket{generation, userInitiated ? Intent::user : Intent::automatic};
}

StagedUpdateState::Handler StagedUpdateState::prepareInstallation(const InstallTicket& ticket, Clock::Duration now)
{
    if (ticket.generation != generation || !queued)
        return {};
    queued = false;
    if (hasProtectedWork() || !hasStagedInstall())
        return {};
    if (ticket.intent != Intent::user && !idleDelayElapsed(now))
        return {};
    inFlight = true;
    intent = ticket.intent;
    phase = Phase::installing;
    return handler;
}

bool StagedUpdateState::requestExplicitRelaunch()
{
    if (!canRequestExplicitRelaunch())
        return false;
    intent = Intent::user;
    return true;
}

void StagedUpdateState::willInstall(const QString& newVersion)
{
    version = newVersion;
    if (!intent)
        intent = Intent::user;
    inFlight = true;
    phase = Phase::installing;
}

// A fresh idle interval, so a refused quit is never followed at once by a
// new install attempt.
void StagedUpdateState::terminationCancelled(Clock::Duration now)
{
    ++generation;
    queued = false;
    inFlight = false;
    intent.reset();
    phase = hasStagedInstall() ? Phase::ready : Phase::cancelled;
    restartIdleClock(now);
}

void StagedUpdateState::finish(Outcome outcome, const std::optional<QString>& errorDescription)
{
    if (outcome == Outcome::completed) {
        // An available version or a staged handler survives a cycle that
        // ends without error.
        if (phase == Phase::idle || phase == Phase::checking)
            phase = Phase::finished;
        return;
    }
    ++generation;
    queued = false;
    inFlight = false;
    handler = nullptr;
    intent.reset();
    switch (outcome) {
    case Outcome::upToDate:
        phase = Phase::upToDate;
        version.reset();
        failureDescription.reset();
        break;
    case Outcome::cancelled:
        phase = Phase::cancelled;
        failureDescription.reset();
        break;
    case Outcome::failed:
        phase = Phase::failed;
        if (errorDescription)
            failureDescription = normalisedFailure(*errorDescription);
        else
            failureDescription.reset();
        break;
    case Outcome::completed:
        break;
    }
}

QString StagedUpdateState::normalisedFailure(const QString& description)
{
    return description.simplified().left(failureDescriptionLimit);
}

QString StagedUpdateState::versionPrefix(bool capitalised) const
{
    if (version)
        return (capitalised ? QStringLiteral("Version ") : QStringLiteral("version ")) + *version;
    return capitalised ? QStringLiteral("The update") : QStringLiteral("the update");
}

QString StagedUpdateState::statusText() const
{
    const QString prefix = versionPrefix(true);
    switch (phase) {
    case Phase::idle:
        return QStringLiteral("Updates are checked securely in the background.");
    case Phase::checking:
        return QStringLiteral("Checking for updates…");
    case Phase::available:
        return prefix + QStringLiteral(" is available. Choose Check for updates to download it.");
    case Phase::downloading:
        return QStringLiteral("Downloading ") + versionPrefix(false) + QStringLiteral("…");
    case Phase::downloaded:
        return prefix + QStringLiteral(" is downloaded. Preparing installation…");
    case Phase::ready:
        if (dictationBusy)
            return prefix + QStringLiteral(" is ready. Finish dictation before restarting to update.");
        if (presentationBusy)
            return prefix
                + QStringLiteral(" is ready. Finish with your result or recovery controls before restarting.");
        if (settingsEditing)
            return prefix + QStringLiteral(" is ready. Finish editing before restarting to update.");
        if (settingsVisible && automaticInstallEnabled)
            return prefix
                + QStringLiteral(
                       " is ready. Restart to update, or close this window to install after a short idle period.");
        if (!automaticInstallEnabled)
            return prefix + QStringLiteral(" is ready. Restart to update when you are ready.");
        return prefix + QStringLiteral(" is ready. It will install after 15 seconds of idle time.");
    case Phase::installing:
        return QStringLiteral("Installing ") + versionPrefix(false) + QStringLiteral("…");
    case Phase::upToDate:
        return QStringLiteral("You're up to date.");
    case Phase::finished:
        return QStringLiteral("Update check completed.");
    case Phase::cancelled:
        return prefix + QStringLiteral(" installation was canceled. You can check again when ready.");
    case Phase::failed: {
        QString text = version ? QStringLiteral("Update to version ") + *version : QStringLiteral("Update check");
        text += QStringLiteral(" failed.");
        text += failureDescription ? u' ' + *failureDescription : QStringLiteral(" The update could not complete.");
        return text + QStringLiteral(" You can try Check for updates again.");
    }
    }
    return {};
}
