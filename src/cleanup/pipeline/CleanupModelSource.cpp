#include "cleanup/pipeline/CleanupModelSource.h"

#include "core/shared/SharedInstances.h"
#include "product/LLMError.h"

namespace CleanupModelSource {

namespace {
Factory& installed()
{
    static Factory factory = [] {
        SharedInstances::registerReset(&CleanupModelSource::resetForTests);
        return Factory();
    }();
    return factory;
}
}

void install(Factory factory)
{
    installed() = std::move(factory);
}

std::shared_ptr<const LLMClient> make(const Settings& settings)
{
    const Factory& factory = installed();
    if (!factory)
        throw LLMError::notConfigured(QStringLiteral("No language model is configured for cleanup."));
    auto client = factory(settings);
    if (!client)
        throw LLMError::notConfigured(QStringLiteral("No language model is configured for cleanup."));
    return client;
}

void resetForTests()
{
    installed() = Factory();
}

}
