#pragma once
// Erasing the application's data at a reset: the account credentials first
// (a failure there stops before anything is deleted), then the folders in
// order (a missing one is fine; another failure stops the erase, leaving the
// later folders and the settings), then every setting except the
// launch-at-login choice.
#include <QStringList>
#include <functional>

class DefaultsStore;

namespace AppReset {
// The settings that survive a reset; the first is set to true by it, so the
// next start does not apply the first-run login-item policy again.
inline const QString initialPolicyAppliedKey = QStringLiteral("launchAtLoginInitialPolicyApplied");
inline const QString explicitChoiceKey = QStringLiteral("launchAtLoginExplicitChoice");
inline const QString freshProfilePendingKey = QStringLiteral("launchAtLoginFreshProfilePending");

// `synchronize` writes the defaults out and answers whether that worked; a
// failure throws FileError. Throws the first error that stops the erase.
void erase(DefaultsStore& defaults, const std::function<bool()>& synchronize, const QStringList& directories,
           const std::function<void()>& clearCredentials);
}
