#pragma once
// The ordered list of attention banners: setup, then the hosted service or
// the personal connection, then the providers' notice, then saved
// recordings, then other installed copies. While a dictation runs only the
// provider banner can show.
#include "account/HostedServiceState.h"
#include "controller/DictationController.h"
#include "hub/pages/home/HomeBanner.h"
#include "onboarding/DictationReadiness.h"
#include "product/copies/InstalledCopiesReport.h"

#include <functional>
#include <optional>

namespace HomeBanners {
struct Input {
    DictationController::Phase phase = DictationController::Phase::idle;
    DictationReadiness readiness = DictationReadiness::ready;
    bool hasCompletedSetup = false;
    bool usesHostedService = false;
    HostedServiceState hostedState;
    bool usesTalvenoraAccount = false;
    // Asked only when its answer is needed.
    std::function<bool()> connectionConfigured;
    std::optional<QString> providerNotice;
    bool busy = false;
    int recoveryCount = 0;
    std::optional<InstalledCopiesReport> installedCopies;
};

inline const QString accountSignIn
    = QStringLiteral("Sign in to Talvenora to dictate. Your microphone and shortcut checks are kept.");
inline const QString personalRepair = QStringLiteral(
    "Your personal connection needs attention. Your microphone and shortcut checks are kept while you repair it.");

QList<HomeBanner> make(const Input& input);
QString recordingsTitle(int count);
}
