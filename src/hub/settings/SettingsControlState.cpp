#include "hub/settings/SettingsControlState.h"

#include "product/CleanupModel.h"
#include "product/Settings.h"

SettingsControlState SettingsControlState::from(const Settings& settings, const LiveFacts& facts)
{
    SettingsControlState state;
    state.usesTalvenoraAccount = settings.usesTalvenoraAccount();
    state.offersHostedService = settings.offersHostedService();
    state.usesHostedService = settings.usesHostedService();
    state.cleanupModelIsAuto = settings.cleanupModel() == CleanupModel::automatic;
    // A custom key never counts as fn, whatever it is bound to.
    state.triggerIsFn = settings.triggerKey().rawValue() == TriggerKey::fn.rawValue();
    state.doubleTapTranslates = settings.doubleTapTranslates();
    state.dictationMode = settings.dictationMode();
    state.dictationModeIsLocal = state.dictationMode == DictationMode::light;
    state.chineseSelected = includesChinese(settings.dictationLanguages());
    state.signedIn = facts.signedIn;
    state.accountChanging = facts.accountChanging;
    state.needsOtherProviderKeys = facts.needsOtherProviderKeys;
    state.fnKeyAssignedBySystem = facts.fnKeyAssignedBySystem;
    state.updateReady = facts.updateReady;
    state.launchNeedsApproval = facts.launchNeedsApproval;
    state.launchFailed = facts.launchFailed;
    state.installedCopiesNeedAttention = facts.installedCopiesNeedAttention;
    return state;
}

bool SettingsControlState::includesChinese(const QStringList& codes)
{
    for (const QString& code : codes) {
        if (code.startsWith(u"zh") || code == u"yue")
            return true;
    }
    return false;
}
