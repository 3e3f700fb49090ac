#include "app/updates/UpdateRelaunchGate.h"

// A held continuation is released (not run) by a newer postponement.
bool UpdateRelaunchGate::postponeIfBusy(Handler handler)
{
    ++generation;
    pending.reset();
    queuedGeneration.reset();
    installationStarted = true;
    if (recordingBusy)
        pending = DeferredInstall{generation, std::move(handler)};
    return recordingBusy;
}

std::optional<UpdateRelaunchGate::DeferredInstall> UpdateRelaunchGate::takeReadyInstall()
{
    if (recordingBusy || !pending)
        return std::nullopt;
    auto install = std::move(*pending);
    pending.reset();
    queuedGeneration = install.generation;
    return install;
}

// A new recording between take and delivery puts the continuation back.
UpdateRelaunchGate::Handler UpdateRelaunchGate::prepareQueuedInstall(const DeferredInstall& install)
{
    if (install.generation != generation || queuedGeneration != install.generation)
        return {};
    queuedGeneration.reset();
    if (recordingBusy) {
        pending = install;
        return {};
    }
    return install.handler;
}

void UpdateRelaunchGate::cancel()
{
    ++generation;
    pending.reset();
    queuedGeneration.reset();
    installationStarted = false;
}
