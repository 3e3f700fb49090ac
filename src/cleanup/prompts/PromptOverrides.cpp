#include "cleanup/prompts/PromptOverrides.h"

#include "core/shared/SharedInstances.h"

namespace {
struct Overrides {
    std::optional<QString> fullRewrite;
    std::optional<QString> fullRewriteSystem;
    std::optional<QString> lightCleanup;
    std::optional<QString> verifier;
    std::optional<QString> appStyles;
    std::optional<QString> repair;
};

Overrides& overrides()
{
    static Overrides* instance = [] {
        SharedInstances::registerReset(&PromptOverrides::resetForTests);
        return new Overrides();
    }();
    return *instance;
}
}

namespace PromptOverrides {
std::optional<QString>& fullRewrite()
{
    return overrides().fullRewrite;
}
std::optional<QString>& fullRewriteSystem()
{
    return overrides().fullRewriteSystem;
}
std::optional<QString>& lightCleanup()
{
    return overrides().lightCleanup;
}
std::optional<QString>& verifier()
{
    return overrides().verifier;
}
std::optional<QString>& appStyles()
{
    return overrides().appStyles;
}
std::optional<QString>& repair()
{
    return overrides().repair;
}

void resetForTests()
{
    overrides() = Overrides();
}
}
