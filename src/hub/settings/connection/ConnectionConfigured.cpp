#include "hub/settings/connection/ConnectionConfigured.h"

#include "product/CleanupModel.h"
#include "product/DictationMode.h"
#include "product/STTEngine.h"
#include "product/Settings.h"

using namespace Qt::StringLiterals;

bool connectionIsConfigured(const Settings& settings, bool accountSignedIn, const HostedServiceState& hosted,
                            const std::function<bool(const QString& account)>& hasKey)
{
    if (settings.usesTalvenoraAccount())
        return accountSignedIn;
    if (settings.usesHostedService())
        return hosted.kind() == HostedServiceState::Case::ready;
    if (!hasKey(keychainAccount(settings.sttEngine())))
        return false;
    if (usesLLM(settings.dictationMode())) {
        const CleanupModel model = resolved(settings.cleanupModel(), hasKey(u"anthropic"_s));
        return hasKey(keychainAccount(model));
    }
    return true;
}
