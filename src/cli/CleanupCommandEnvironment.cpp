#include "cli/CleanupCommandEnvironment.h"

#include "cli/StandardStreams.h"
#include "engines/LLMFactory.h"
#include "product/Settings.h"

namespace CleanupCLI {

CommandEnvironment CommandEnvironment::completed() const
{
    CommandEnvironment environment = *this;
    if (!environment.settings)
        environment.settings = &Settings::shared();
    if (!environment.makeClient)
        environment.makeClient = [](const Settings& settings) -> std::shared_ptr<const LLMClient> {
            return LLMFactory::make(settings.cleanupModel(), settings);
        };
    if (!environment.vynKey)
        environment.vynKey = [] { return VynClient::availableKey(); };
    return environment;
}

CommandEnvironment standardStreams()
{
    CommandEnvironment environment;
    environment.out = &StandardStreams::out;
    environment.err = &StandardStreams::err;
    return environment;
}

}
