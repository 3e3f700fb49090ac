#pragma once
// Optional overrides of the live values the main window shows, so it can be
// drawn in a chosen state without live services (snapshots, fixtures). A
// reader takes the override when present and only otherwise asks the live
// source. `live` overrides nothing.
#include "controller/DictationController.h"
#include "hub/window/UpdaterSnapshot.h"
#include "onboarding/DictationReadiness.h"
#include "product/copies/InstalledCopiesReport.h"

#include "account/HostedServiceState.h"

#include <functional>
#include <optional>

class InstalledCopiesMonitor;

struct PortalPreviewState {
    using Phase = DictationController::Phase;

    std::optional<Phase> phase;
    std::optional<DictationReadiness> readiness;
    std::optional<float> micTestLevel;
    std::optional<int> recoveryCount;
    // Outer: overridden; inner: whether there is a notice.
    std::optional<std::optional<QString>> providerNotice;
    std::optional<UpdaterSnapshot> updater;
    std::optional<QString> accountEmail;
    std::optional<bool> connectionConfigured;
    std::optional<HostedServiceState> hostedState;
    std::optional<bool> learningAvailable;
    // Outer: overridden; inner: whether there is a report.
    std::optional<std::optional<InstalledCopiesReport>> installedCopies;

    static PortalPreviewState live() { return {}; }
    bool isLive() const { return *this == live(); }
    bool operator==(const PortalPreviewState&) const = default;

    template <typename T>
    static T resolve(const std::optional<T>& override, const std::function<T()>& live)
    {
        return override ? *override : live();
    }
    Phase phaseOf(const DictationController* controller) const;
    // 0 without a recovery; else the number of kept recordings, at least 1.
    int recoveryCountOf(const DictationController* controller) const;
    std::optional<QString> providerNoticeOf(const DictationController* controller) const;
    std::optional<float> micTestOf(const DictationController* controller) const;
    bool connectionConfiguredOr(const std::function<bool()>& live) const;
    UpdaterSnapshot updaterOr(const std::function<UpdaterSnapshot()>& live) const;
    // The monitor is not asked when overridden; no monitor, no report.
    std::optional<InstalledCopiesReport> installedCopiesOf(const InstalledCopiesMonitor* monitor) const;
};
