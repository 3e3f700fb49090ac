#pragma once
// What the cleanup commands reach outside themselves: where their lines
// go, the settings, the model client and the rewrite-check key. The
// registered runners use the standard streams, the process's settings, the
// client factory and the key lookup; tests hand in their own.
#include "cli/CleanupVyn.h"
#include "llm/LLMClient.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class Settings;

namespace CleanupCLI {

struct CommandEnvironment {
    // What the command reports.
    std::function<void(const QString&)> out;
    // Why the command failed.
    std::function<void(const QString&)> err;
    Settings* settings = nullptr; // null: Settings::shared()
    // The client of the settings' cleanup model; throws when there is none.
    // Empty: the client factory.
    std::function<std::shared_ptr<const LLMClient>(const Settings&)> makeClient;
    VynKey vynKey; // empty: the environment, then the key store
    // How long a batch may run; none: 40 s per item, at least two minutes.
    std::optional<std::chrono::milliseconds> batchDeadline;

    // Fills what was left empty with what the registered runners use.
    CommandEnvironment completed() const;
};

CommandEnvironment standardStreams();

}
