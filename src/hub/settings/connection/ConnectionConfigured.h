#pragma once
// Whether the connection the settings choose can process a dictation now:
// the account signed in, or the free service ready, or the own keys the
// engine and (when the mode uses a model) the text model need. Nothing is
// sent anywhere and no key is checked.
#include "account/HostedServiceState.h"

#include <QString>
#include <functional>

class Settings;

// `hasKey` tells whether a key-store account has a key a client would use
// (stored, or from the environment outside interface tests).
bool connectionIsConfigured(const Settings& settings, bool accountSignedIn, const HostedServiceState& hosted,
                            const std::function<bool(const QString& account)>& hasKey);
