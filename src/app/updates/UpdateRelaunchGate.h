#pragma once
// Holds back the relaunch that follows an installed update while the
// application is busy. The continuation is taken out for delivery and
// redeemed on a later turn of the main queue; a generation and a queued mark
// make sure it runs at most once and never after a cancellation or a newer
// postponement. A plain value: it stores closures and never runs them.
#include <cstdint>
#include <functional>
#include <optional>

class UpdateRelaunchGate {
public:
    using Handler = std::function<void()>;

    struct DeferredInstall {
        std::uint64_t generation = 0;
        Handler handler;
    };

    // The relaunch must wait; set before each use from the staged state.
    bool recordingBusy = false;
    bool installationStarted = false;
    std::uint64_t generation = 0;
    std::optional<DeferredInstall> pending;
    std::optional<std::uint64_t> queuedGeneration;

    bool hasPendingInstall() const { return pending.has_value() || queuedGeneration.has_value(); }

    void markInstallationStarted() { installationStarted = true; }
    // True: the continuation is held for later. False: relaunch now.
    bool postponeIfBusy(Handler handler);
    std::optional<DeferredInstall> takeReadyInstall();
    Handler prepareQueuedInstall(const DeferredInstall& install);
    void cancel();
};
