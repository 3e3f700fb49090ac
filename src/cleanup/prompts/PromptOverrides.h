#pragma once
// Six process-wide prompt texts that, when set, replace the built-in ones.
// The command-line cleanup tools set them from prompt files before any
// cleanup starts; the application never does. They are written only before
// cleanups run and only read while they run, so they take no lock. A set
// override is used even when it is empty.
#include <QString>
#include <optional>

namespace PromptOverrides {
std::optional<QString>& fullRewrite();
std::optional<QString>& fullRewriteSystem();
std::optional<QString>& lightCleanup();
std::optional<QString>& verifier();
std::optional<QString>& appStyles();
std::optional<QString>& repair();
// Clears all six (tests and suites that restore the built-in texts).
void resetForTests();
}
