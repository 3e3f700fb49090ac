#include "product/CleanupModel.h"

#include "product/SettingsNeighbours.h"

CleanupModel resolved(CleanupModel e, bool hasAnthropicKey)
{
    if (e != CleanupModel::automatic)
        return e;
    return hasAnthropicKey ? CleanupModel::sonnet5 : CleanupModel::luna6;
}

CleanupModel resolved(CleanupModel e)
{
    if (e != CleanupModel::automatic)
        return e;
    return resolved(e, SettingsNeighbours::anthropicKeyAvailable());
}

bool isAnthropic(CleanupModel e)
{
    const CleanupModel model = resolved(e);
    return model == CleanupModel::sonnet5 || model == CleanupModel::haiku45;
}

QString keychainAccount(CleanupModel e)
{
    return isAnthropic(e) ? QStringLiteral("anthropic") : QStringLiteral("openai");
}

QString providerName(CleanupModel e)
{
    return isAnthropic(e) ? QStringLiteral("Anthropic") : QStringLiteral("OpenAI");
}
