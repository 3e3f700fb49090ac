#include "engines/LLMFactory.h"

#include "account/HostedLLMClient.h"
#include "account/HostedService.h"
#include "account/TalvenoraLLMClient.h"

#include "llm/AnthropicClient.h"
#include "llm/OpenAIChatClient.h"

#include "product/Keychain.h"
#include "product/LLMError.h"
#include "product/Settings.h"

using namespace Qt::StringLiterals;

namespace LLMFactory {

std::shared_ptr<LLMClient> make(CleanupModel model, const Settings& settings, Keychain* keychain,
                                const AppBundle* bundle)
{
    if (settings.usesTalvenoraAccount())
        return std::make_shared<TalvenoraLLMClient>();
    if (settings.usesHostedService()) {
        const std::optional<QString> base = bundle ? HostedService::baseURL(*bundle) : HostedService::baseURL();
        if (!base)
            throw LLMError::notConfigured(u"The free service has not been connected to this build yet."_s);
        return std::make_shared<HostedLLMClient>(*base);
    }
    Keychain& keys = keychain ? *keychain : Keychain::shared();
    const std::optional<QString> anthropicKey = keys.apiKey(u"anthropic"_s);
    const CleanupModel chosen = resolved(model, anthropicKey.has_value());
    const std::optional<QString> key = keys.apiKey(keychainAccount(chosen));
    if (!key) {
        if (model == CleanupModel::automatic)
            throw LLMError::notConfigured(u"Add an OpenAI or Anthropic API key in Settings \u2192 Account."_s);
        throw LLMError::notConfigured(u"Add your "_s + providerName(chosen)
                                      + u" API key in Settings \u2192 Account, or set the text model to Auto."_s);
    }
    if (isAnthropic(chosen))
        return std::make_shared<AnthropicClient>(*key, settings.anthropicBaseURL(), rawValue(chosen));
    return std::make_shared<OpenAIChatClient>(*key, settings.openAIBaseURL(), rawValue(chosen),
                                              settings.openAIPriorityTier());
}

}
