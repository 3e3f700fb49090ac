#pragma once
// Picks the language-model client for one cleanup from the sign-in state, the
// hosted-service switch, the chosen model and the stored keys. No state: a
// new client on every call, so a changed setting or key counts at the next
// call. Synchronous; reads the settings and the key store on the caller's
// thread. It never falls back from one connection to another: the account
// wins over keys, the hosted switch wins over keys, and a build without a
// hosted address fails rather than spend the user's key.
#include "llm/LLMClient.h"

#include "product/CleanupModel.h"

#include <memory>

struct AppBundle;
class Keychain;
class Settings;

namespace LLMFactory {

// Throws LLMError::notConfigured with the text the user sees. `keychain`
// null: the shared key store; `bundle` null: the application's own build
// information, where the hosted service's address is read.
std::shared_ptr<LLMClient> make(CleanupModel model, const Settings& settings, Keychain* keychain = nullptr,
                                const AppBundle* bundle = nullptr);

}
