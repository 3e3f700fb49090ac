#pragma once
// Where a cleanup gets its model client when its caller hands it none. The
// factory that reads the settings, the stored keys and the sign-in state
// sits above cleanup, so the program installs it once at start-up; until
// then no model is configured.
#include <functional>
#include <memory>

class LLMClient;
class Settings;

namespace CleanupModelSource {
using Factory = std::function<std::shared_ptr<const LLMClient>(const Settings&)>;

// Call before any cleanup runs: the factory is read without a lock.
void install(Factory factory);
// The installed factory's client; throws what it throws (its user text says
// what to set up), or LLMError::notConfigured when none is installed.
std::shared_ptr<const LLMClient> make(const Settings& settings);
void resetForTests();
}
