#include "hub/window/PortalPreviewState.h"

#include "product/copies/InstalledCopiesMonitor.h"

PortalPreviewState::Phase PortalPreviewState::phaseOf(const DictationController* controller) const
{
    if (phase)
        return *phase;
    return controller ? controller->phase() : Phase::idle;
}

int PortalPreviewState::recoveryCountOf(const DictationController* controller) const
{
    if (recoveryCount)
        return *recoveryCount;
    if (!controller || !controller->recoveryAvailable())
        return 0;
    return std::max<int>(1, int(controller->recoveryRecordingURLs().size()));
}

std::optional<QString> PortalPreviewState::providerNoticeOf(const DictationController* controller) const
{
    if (providerNotice)
        return *providerNotice;
    return controller ? controller->providerNotice() : std::nullopt;
}

std::optional<float> PortalPreviewState::micTestOf(const DictationController* controller) const
{
    if (micTestLevel)
        return micTestLevel;
    if (!controller || !controller->micTesting())
        return std::nullopt;
    return controller->micTestLevel();
}

bool PortalPreviewState::connectionConfiguredOr(const std::function<bool()>& live) const
{
    return connectionConfigured ? *connectionConfigured : live();
}

UpdaterSnapshot PortalPreviewState::updaterOr(const std::function<UpdaterSnapshot()>& live) const
{
    return updater ? *updater : live();
}

std::optional<InstalledCopiesReport> PortalPreviewState::installedCopiesOf(const InstalledCopiesMonitor* monitor) const
{
    if (installedCopies)
        return *installedCopies;
    return monitor ? monitor->report() : std::nullopt;
}
