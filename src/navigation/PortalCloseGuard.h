#pragma once
// Whether whatever is open over the main window's page may close: unfinished
// edits come first (they would be lost), then a sign-in still running in the
// browser (closing the settings dialog would cancel it). The same answer for
// every close reason; the texts of the two alerts a refusal raises.
#include "navigation/PortalCloseReason.h"
#include <QString>

namespace PortalCloseGuard {
enum class Decision { close, finishEditsAlert, signInAlert };

constexpr Decision decide(bool hasDrafts, bool accountChanging)
{
    if (hasDrafts)
        return Decision::finishEditsAlert;
    return accountChanging ? Decision::signInAlert : Decision::close;
}

constexpr Decision decide(PortalCloseReason, bool hasDrafts, bool accountChanging)
{
    return decide(hasDrafts, accountChanging);
}

// English source texts, shown through L10n::show.
inline const QString finishEditsTitle = QStringLiteral("Finish your edits first");
inline const QString finishEditsMessage
    = QStringLiteral("Save, add or cancel your unfinished edit, then try again. Your changes have been kept.");
inline const QString signInTitle = QStringLiteral("Sign-in is still in progress");
inline const QString signInMessage = QStringLiteral("Closing Settings cancels the sign-in in your browser.");
inline const QString keepSigningIn = QStringLiteral("Keep signing in");
inline const QString cancelSignInAndClose = QStringLiteral("Cancel sign-in and close");
}
