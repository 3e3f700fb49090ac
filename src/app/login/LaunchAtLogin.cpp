#include "app/login/LaunchAtLogin.h"

#include "core/log/Log.h"
#include "core/store/DefaultsStore.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>

namespace LaunchAtLogin {

QString rawValue(InitializationResult result)
{
    return ::rawValue(result);
}

Status mapped(LoginItem::Status status)
{
    switch (status) {
    case LoginItem::Status::notRegistered:
        return Status::notRegistered;
    case LoginItem::Status::enabled:
        return Status::enabled;
    case LoginItem::Status::requiresApproval:
        return Status::requiresApproval;
    case LoginItem::Status::notFound:
        return Status::notFound;
    }
    return Status::unknown;
}

QString statusDescription(Status status)
{
    switch (status) {
    case Status::notRegistered:
        return QStringLiteral("Off");
    case Status::enabled:
        return QStringLiteral("Enabled");
    case Status::requiresApproval:
        return QStringLiteral("Waiting for approval in System Settings → General → Login Items");
    case Status::notFound:
        return QStringLiteral("Not registered");
    case Status::unknown:
        break;
    }
    return QStringLiteral("Unknown");
}

StartupSnapshot::StartupSnapshot(const QJsonObject& preferences, bool profileDirectoryExists)
    : hasExistingProfile(!preferences.isEmpty() || profileDirectoryExists)
    , wasHandled(preferences.value(initializationKey) == QJsonValue(true))
    , hasPendingEligibility(preferences.value(pendingEligibilityKey) == QJsonValue(true))
{
    const QJsonValue choice = preferences.value(explicitChoiceKey);
    if (choice.isBool())
        explicitChoice = choice.toBool();
}

StartupSnapshot captureStartup(const DefaultsStore& defaults, const QString& supportDirectory)
{
    return StartupSnapshot(defaults.dictionaryRepresentation(), QFileInfo(supportDirectory).exists());
}

bool isInstalledRelease(const QString& executablePath, const QString& userBinDirectory, bool scratch)
{
    if (scratch || executablePath.isEmpty())
        return false;
    const QString parent = QFileInfo(QFileInfo(executablePath).canonicalFilePath()).absolutePath();
    if (parent == QStringLiteral("/usr/bin") || parent == QStringLiteral("/usr/local/bin"))
        return true;
    const QString userBin = QFileInfo(userBinDirectory).canonicalFilePath();
    return !userBin.isEmpty() && parent == userBin;
}

InitializationResult initialize(const StartupSnapshot& snapshot, bool realApp, bool installedRelease,
                                const PolicyOperations& operations)
{
    if (!realApp)
        return InitializationResult::ineligible;
    if (snapshot.wasHandled || snapshot.explicitChoice)
        return InitializationResult::alreadyHandled;
    if (installedRelease) {
        const Status status = operations.readStatus();
        // Marked before registering, so a registration is tried at most
        // once per profile.
        operations.markHandled();
        const bool fresh = !snapshot.hasExistingProfile || snapshot.hasPendingEligibility;
        if (status != Status::notRegistered || !fresh)
            return InitializationResult::preserved;
        try {
            operations.registerItem();
        } catch (...) {
            return InitializationResult::failed;
        }
        switch (operations.readStatus()) {
        case Status::enabled:
            return InitializationResult::enabled;
        case Status::requiresApproval:
            return InitializationResult::requiresApproval;
        default:
            return InitializationResult::failed;
        }
    }
    if (snapshot.hasPendingEligibility)
        return InitializationResult::deferred;
    if (snapshot.hasExistingProfile)
        return InitializationResult::ineligible;
    if (operations.readStatus() != Status::notRegistered)
        return InitializationResult::ineligible;
    operations.markPending();
    return InitializationResult::deferred;
}

InitializationResult applyDefault(const StartupSnapshot& snapshot, bool realApp, bool installedRelease,
                                  DefaultsStore& defaults, LoginItem& item)
{
    PolicyOperations operations;
    operations.readStatus = [&item] { return mapped(item.status()); };
    operations.markPending = [&defaults] { defaults.set(pendingEligibilityKey, true); };
    operations.markHandled = [&defaults] {
        defaults.set(initializationKey, true);
        defaults.remove(pendingEligibilityKey);
    };
    operations.registerItem = [&item] { item.registerItem(); };
    const auto result = initialize(snapshot, realApp, installedRelease, operations);
    if (result != InitializationResult::ineligible && result != InitializationResult::alreadyHandled)
        Log::info(QStringLiteral("Launch at login initial policy: ") + rawValue(result));
    return result;
}

bool isRequested(LoginItem& item)
{
    const Status status = mapped(item.status());
    return status == Status::enabled || status == Status::requiresApproval;
}

bool needsApproval(LoginItem& item)
{
    return mapped(item.status()) == Status::requiresApproval;
}

void set(bool enabled, DefaultsStore& defaults, LoginItem& item)
{
    defaults.set(explicitChoiceKey, enabled);
    defaults.set(initializationKey, true);
    defaults.remove(pendingEligibilityKey);
    const Status status = mapped(item.status());
    if (enabled && status != Status::enabled && status != Status::requiresApproval)
        item.registerItem();
    else if (!enabled && status != Status::notRegistered)
        item.unregisterItem();
    Log::info(QStringLiteral("Launch at login: ") + statusDescription(mapped(item.status())));
}

}
