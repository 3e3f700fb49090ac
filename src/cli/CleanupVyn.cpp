#include "cli/CleanupVyn.h"

#include "product/Settings.h"

namespace CleanupCLI {

QString noVynKeyMessage()
{
    return QStringLiteral(
        "No Orvalis Vyn key found, so the evaluation cannot run.\nSet ORVALIS_API_KEY in the environment of the shell "
        "that runs this command (load it from Secret Manager; do not save it in a file), or save an optional key in "
        "Talvenora Quive → Preferences → More options → Connection → Orvalis Vyn, then run this again.");
}

VynChoice resolveVyn(DictationMode mode, const Options& options, const Settings& settings, const QString& label,
                     const VynKey& key, const std::function<void(const QString&)>& print)
{
    const auto off = [&] {
        print(label + QStringLiteral(": Orvalis Vyn off"));
        return VynChoice{};
    };
    if (mode != DictationMode::rewrite || options.vyn == false)
        return off();
    std::optional<VynClient::ResolvedKey> resolved;
    if (!options.vyn) {
        if (!settings.useVyn() || settings.usesHostedService())
            return off();
        resolved = key();
        if (!resolved)
            return off();
    } else {
        resolved = key();
        if (!resolved) {
            print(noVynKeyMessage());
            return {nullptr, false};
        }
    }
    print(label + QStringLiteral(": Orvalis Vyn on (key from ") + VynClient::rawValue(resolved->source)
          + QStringLiteral(")"));
    return {std::make_shared<VynClient>(resolved->key, VynClient::defaultBaseURL, VynClient::modelAlias,
                                        VynClient::sharedSession(), [](const QString&) {}),
            true};
}

}
