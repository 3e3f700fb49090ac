#include "cli/CleanupCommandEnvironment.h"

#include "engines/LLMFactory.h"
#include "product/Settings.h"

#include <cstdio>

namespace CleanupCLI {

namespace {

void write(std::FILE* stream, const QString& line)
{
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

}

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
    environment.out = [](const QString& line) { write(stdout, line); };
    environment.err = [](const QString& line) { write(stderr, line); };
    return environment;
}

}
