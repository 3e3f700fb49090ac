#pragma once
// What the main window shows of the updater, as a plain copy a preview can
// state. This build has no updater yet: the live snapshot is an updater
// that is not configured.
#include <QString>
#include <optional>

struct UpdaterSnapshot {
    bool isConfigured = false;
    bool canCheckForUpdates = false;
    bool canRestartToUpdate = false;
    bool updateReady = false;
    std::optional<QString> availableVersion;
    QString statusText;
    std::optional<QString> actionUnavailableReason;
    bool automaticallyChecks = false;
    bool automaticallyDownloads = false;

    // Set up, but neither able to check nor offering a ready update: a check
    // or download is under way.
    bool busy() const { return isConfigured && !canCheckForUpdates && !updateReady; }
    bool operator==(const UpdaterSnapshot&) const = default;
};
