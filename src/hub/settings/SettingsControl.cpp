#include "hub/settings/SettingsControl.h"

#include "hub/settings/SettingsControlState.h"

using namespace Qt::StringLiterals;
using C = SettingsControl;

namespace {

SettingsControlBinding setting(const QString& key, bool inverted = false)
{
    return {SettingsControlBinding::Kind::settings, key, inverted};
}
SettingsControlBinding updater(const QString& property)
{
    return {SettingsControlBinding::Kind::updater, property, false};
}
SettingsControlBinding system(const QString& store)
{
    return {SettingsControlBinding::Kind::system, store, false};
}

// "5.8.1" to "5.8.9": the parts of the key field the OpenAI key carries.
QStringList keyFieldRows()
{
    QStringList rows{u"5.7.15"_s};
    for (int part = 1; part <= 9; ++part)
        rows.append(u"5.8.%1"_s.arg(part));
    return rows;
}

}

std::optional<SettingsControlBinding> SettingsControls::binding(SettingsControl control)
{
    switch (control) {
    case C::personalProviderKeys:
        return setting(u"usesTalvenoraAccount"_s, true);
    case C::hostedChoice:
        return setting(u"usesHostedService"_s);
    case C::textModel:
        return setting(u"cleanupModel"_s);
    case C::openAIKey:
        return system(u"keychain openai"_s);
    case C::otherProviderKeys:
        return system(u"keychain anthropic, assemblyai"_s);
    case C::vynKey:
        return setting(u"useVyn"_s);
    case C::shortcut:
        return setting(u"triggerKey"_s);
    case C::pasteLastShortcut:
        return setting(u"pasteLastShortcut"_s);
    case C::launchAtLogin:
        return system(u"login item"_s);
    case C::sound:
        return setting(u"playSounds"_s);
    case C::languages:
        return setting(u"dictationLanguages"_s);
    case C::chineseWriting:
        return setting(u"chineseVariant"_s);
    case C::rewrite:
    case C::rewriteBasicCleanup:
    case C::speedRewriteMode:
        return setting(u"dictationMode"_s);
    case C::rewritePrompt:
        return setting(u"rewritePromptOverride"_s);
    case C::microphoneInput:
        return setting(u"micPreference"_s);
    case C::lowerOtherAudio:
        return setting(u"lowerOtherAudio"_s);
    case C::doubleTapTranslate:
        return setting(u"doubleTapTranslates"_s);
    case C::translateInto:
        return setting(u"translationLanguage"_s);
    case C::quickSwitchLanguages:
        return setting(u"translationFavorites"_s);
    case C::saveHistory:
        return setting(u"saveHistory"_s);
    case C::keepUsageStatistics:
        return setting(u"keepUsageStatistics"_s);
    case C::clearUsageStatistics:
        return system(u"usage tally"_s);
    case C::clearSavedHistory:
        return system(u"history file"_s);
    case C::resetApp:
        return system(u"local app profile"_s);
    case C::skipWhenClean:
        return setting(u"skipLLMWhenClean"_s);
    case C::compactPrompt:
        return setting(u"compactPrompt"_s);
    case C::skipSecondCheck:
        return setting(u"skipVerifierWhenVerbatim"_s);
    case C::priorityProcessing:
        return setting(u"openAIPriorityTier"_s);
    case C::autoCheckUpdates:
        return updater(u"automaticallyChecksForUpdates"_s);
    case C::autoDownloadUpdates:
        return updater(u"automaticallyDownloadsUpdates"_s);
    default:
        return std::nullopt;
    }
}

QStringList SettingsControls::inventoryRows(SettingsControl control)
{
    switch (control) {
    case C::accountCard:
        return {u"5.7.3"_s, u"5.7.5"_s};
    case C::accountSignIn:
        return {u"5.7.6"_s};
    case C::accountCancelSignIn:
        return {u"5.7.7"_s};
    case C::accountSignOut:
        return {u"5.7.8"_s};
    case C::accountDataFlow:
        return {u"5.7.4"_s};
    case C::personalProviderKeys:
        return {u"5.7.1"_s, u"5.7.2"_s};
    case C::hostedChoice:
        return {u"5.7.10"_s};
    case C::ownKeyIntro:
        return {u"5.7.11"_s};
    case C::hostedStatus:
        return {u"5.7.12"_s};
    case C::textModel:
        return {u"5.7.13"_s};
    case C::textModelAutoHelp:
        return {u"5.7.14"_s};
    case C::openAIKey:
        return keyFieldRows();
    case C::otherProviderKeys:
        return {u"5.7.16"_s};
    case C::vynKey:
        return {u"5.7.17"_s};
    case C::shortcut:
        return {u"5.3.1"_s, u"5.3.3"_s};
    case C::shortcutTranslateHint:
        return {u"5.3.2"_s};
    case C::fnConflictNotice:
        return {u"5.3.4"_s};
    case C::fnSetupGuide:
        return {u"5.3.5"_s};
    case C::pasteLastShortcut:
        return {u"5.3.6"_s};
    case C::launchAtLogin:
        return {u"5.9.8"_s};
    case C::launchApproval:
        return {u"5.9.9"_s};
    case C::launchError:
        return {u"5.9.10"_s};
    case C::interfaceLanguage:
        return {u"5.2.1"_s};
    case C::sound:
        return {u"5.6.1"_s};
    case C::languages:
        return {u"5.4.1"_s, u"5.4.2"_s};
    case C::rewrite:
        return {u"5.5.1"_s};
    case C::rewriteExample:
        return {u"5.5.2"_s};
    case C::rewritePrompt:
        return {u"5.5.3"_s, u"5.5.4"_s};
    case C::microphoneInput:
        return {u"5.9.2"_s};
    case C::microphoneTest:
        return {u"5.9.3"_s};
    case C::doubleTapTranslate:
        return {u"5.9.11"_s};
    case C::translateInto:
        return {u"5.9.12"_s};
    case C::quickSwitchLanguages:
        return {u"5.9.13"_s};
    case C::translationNotes:
        return {u"5.9.14"_s};
    case C::privacyLead:
        return {u"5.9.4"_s};
    case C::saveHistory:
        return {u"5.9.5"_s};
    case C::keepUsageStatistics:
        return {u"5.9.7"_s};
    case C::clearSavedHistory:
        return {u"5.9.6"_s};
    case C::speedLead:
        return {u"5.9.16"_s};
    case C::skipWhenClean:
        return {u"5.9.17"_s};
    case C::compactPrompt:
        return {u"5.9.18"_s};
    case C::skipSecondCheck:
        return {u"5.9.19"_s};
    case C::priorityProcessing:
        return {u"5.9.20"_s};
    case C::installedCopies:
        return {u"5.1.2"_s};
    case C::updateVersion:
        return {u"5.9.21"_s, u"5.9.24"_s, u"5.9.25"_s};
    case C::autoCheckUpdates:
        return {u"5.9.22"_s};
    case C::autoDownloadUpdates:
        return {u"5.9.23"_s};
    case C::checkSetup:
        return {u"5.9.15"_s};
    case C::interfaceTranslations:
        return {u"5.2.2"_s};
    default:
        return {};
    }
}

const QMap<QString, QString>& SettingsControls::notDrawn()
{
    static const QMap<QString, QString> rows{
        {u"5.1.1"_s, u"the dialog's \"Settings\" caption and the section titles replace the page header"_s},
        {u"5.7.9"_s,
         u"\"Advanced: personal provider keys\" is not drawn; the Connection group title replaces it (key kept)"_s},
        {u"5.9.1"_s, u"\"More options\" is dissolved into the sections"_s},
    };
    return rows;
}

std::vector<SettingsControl> SettingsControls::all()
{
    std::vector<SettingsControl> controls;
    for (const auto& row : EnumTable<SettingsControl>::rows)
        controls.push_back(row.value);
    return controls;
}

bool SettingsControls::isVisible(SettingsControl control, const SettingsControlState& state)
{
    const bool account = state.usesTalvenoraAccount;
    const bool ownKeys = state.showsOwnKeys();
    switch (control) {
    case C::accountCard:
    case C::accountSignIn:
    case C::accountDataFlow:
        return account;
    case C::accountCancelSignIn:
        return account && state.accountChanging;
    case C::accountSignOut:
        return account && state.signedIn;
    case C::hostedChoice:
        return !account && state.offersHostedService;
    case C::ownKeyIntro:
        return !account && !state.offersHostedService;
    case C::hostedStatus:
        return !account && state.usesHostedService;
    case C::textModel:
    case C::openAIKey:
    case C::vynKey:
        return ownKeys;
    case C::textModelAutoHelp:
        return ownKeys && state.cleanupModelIsAuto;
    case C::otherProviderKeys:
        return ownKeys && state.needsOtherProviderKeys;
    case C::shortcutTranslateHint:
        return state.triggerIsFn && state.doubleTapTranslates;
    case C::fnConflictNotice:
        return state.triggerIsFn && state.fnKeyAssignedBySystem;
    case C::fnSetupGuide:
        return state.triggerIsFn;
    case C::launchApproval:
        return state.launchNeedsApproval;
    case C::launchError:
        return state.launchFailed;
    case C::chineseWriting:
        return state.chineseSelected;
    case C::rewriteBasicCleanup:
        return state.dictationModeIsLocal;
    case C::skipWhenClean:
        return usesLLM(state.dictationMode);
    case C::compactPrompt:
        return state.dictationMode == DictationMode::clean;
    case C::skipSecondCheck:
        return state.dictationMode == DictationMode::rewrite;
    case C::priorityProcessing:
        return !state.usesHostedService;
    case C::installedCopies:
        return state.installedCopiesNeedAttention;
    case C::restartToUpdate:
        return state.updateReady;
    default:
        return true;
    }
}

std::vector<SettingsControl> SettingsControls::controls(SettingsSection section)
{
    std::vector<SettingsControl> controls;
    for (const auto& row : EnumTable<SettingsControl>::rows) {
        if (row.section == section)
            controls.push_back(row.value);
    }
    return controls;
}

std::vector<SettingsControl> SettingsControls::visible(const SettingsControlState& state, SettingsSection section)
{
    std::vector<SettingsControl> shown;
    for (SettingsControl control : controls(section)) {
        if (isVisible(control, state))
            shown.push_back(control);
    }
    return shown;
}
