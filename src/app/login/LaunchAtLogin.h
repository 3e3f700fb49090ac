#pragma once
// The application's login item: whether it is requested, the user's explicit
// choice, and the initial policy applied once per user profile: a fresh
// profile of an installed release starts at login, while an existing profile,
// an explicit choice, a test or preview mode and a copy run from a build
// folder never get it switched on by the policy. The policy's memory is three
// defaults keys that an application reset keeps.
#include "core/EnumTable.h"
#include "platform/LoginItem.h"

#include <QString>
#include <functional>
#include <optional>

class DefaultsStore;
class QJsonObject;

namespace LaunchAtLogin {

inline const QString initializationKey = QStringLiteral("launchAtLoginInitialPolicyApplied");
inline const QString explicitChoiceKey = QStringLiteral("launchAtLoginExplicitChoice");
inline const QString pendingEligibilityKey = QStringLiteral("launchAtLoginFreshProfilePending");

enum class Status { enabled, requiresApproval, notFound, notRegistered, unknown };
enum class InitializationResult { ineligible, alreadyHandled, deferred, preserved, enabled, requiresApproval, failed };

QString rawValue(InitializationResult result);
Status mapped(LoginItem::Status status);
QString statusDescription(Status status);

// Taken once per launch, before the settings first write the defaults.
struct StartupSnapshot {
    bool hasExistingProfile = false;
    bool wasHandled = false;
    std::optional<bool> explicitChoice;
    bool hasPendingEligibility = false;

    StartupSnapshot() = default;
    // Each key counts only when it holds a Boolean.
    StartupSnapshot(const QJsonObject& preferences, bool profileDirectoryExists);
};

// The application's defaults and whether its support folder exists.
StartupSnapshot captureStartup(const DefaultsStore& defaults, const QString& supportDirectory);

// An installed release runs from /usr/bin, /usr/local/bin or the user's
// ~/.local/bin (links resolved), and is no scratch build; a build folder or a
// download is not.
bool isInstalledRelease(const QString& executablePath, const QString& userBinDirectory, bool scratch);

struct PolicyOperations {
    std::function<Status()> readStatus;
    std::function<void()> markPending;
    std::function<void()> markHandled;
    // May throw.
    std::function<void()> registerItem;
};

InitializationResult initialize(const StartupSnapshot& snapshot, bool realApp, bool installedRelease,
                                const PolicyOperations& operations);

// The policy with the real effects on `defaults` and `item`, and its log line.
InitializationResult applyDefault(const StartupSnapshot& snapshot, bool realApp, bool installedRelease,
                                  DefaultsStore& defaults, LoginItem& item);

bool isRequested(LoginItem& item);
bool needsApproval(LoginItem& item);

// Records the explicit choice, then registers or unregisters; the item's
// error passes to the caller, otherwise the new status is logged.
void set(bool enabled, DefaultsStore& defaults, LoginItem& item);

}

struct LaunchAtLoginInitializationResultRow {
    LaunchAtLogin::InitializationResult value;
    QStringView raw;
};

template <>
struct EnumTable<LaunchAtLogin::InitializationResult> {
    static constexpr std::array<LaunchAtLoginInitializationResultRow, 7> rows{{
        {LaunchAtLogin::InitializationResult::ineligible, u"ineligible"},
        {LaunchAtLogin::InitializationResult::alreadyHandled, u"alreadyHandled"},
        {LaunchAtLogin::InitializationResult::deferred, u"deferred"},
        {LaunchAtLogin::InitializationResult::preserved, u"preserved"},
        {LaunchAtLogin::InitializationResult::enabled, u"enabled"},
        {LaunchAtLogin::InitializationResult::requiresApproval, u"requiresApproval"},
        {LaunchAtLogin::InitializationResult::failed, u"failed"},
    }};
};
static_assert(enumRowsInDeclarationOrder<LaunchAtLogin::InitializationResult>());
