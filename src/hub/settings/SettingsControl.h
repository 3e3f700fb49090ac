#pragma once
// Every control, note and action the settings dialog's sections can draw, as
// one closed catalogue: its section, English title, binding, the rule that
// decides when it is shown and the interface-inventory rows it carries. The
// declaration order is the drawing order: sections in the order of the
// dialog's list, and within a section in the order the section draws them.
// Plain data: it draws nothing and changes nothing.
#include "core/EnumTable.h"
#include "hub/settings/SettingsControlBinding.h"
#include "navigation/SettingsSection.h"

#include <QMap>
#include <QStringList>
#include <optional>
#include <vector>

struct SettingsControlState;

enum class SettingsControl {
    accountCard,
    accountSignIn,
    accountCancelSignIn,
    accountSignOut,
    accountDataFlow,
    personalProviderKeys,
    hostedChoice,
    ownKeyIntro,
    hostedStatus,
    textModel,
    textModelAutoHelp,
    openAIKey,
    otherProviderKeys,
    vynKey,
    shortcut,
    shortcutTranslateHint,
    fnConflictNotice,
    fnSetupGuide,
    pasteLastShortcut,
    launchAtLogin,
    launchApproval,
    launchError,
    interfaceLanguage,
    sound,
    languages,
    chineseWriting,
    rewrite,
    rewriteBasicCleanup,
    rewriteExample,
    rewritePrompt,
    microphoneInput,
    microphoneTest,
    lowerOtherAudio,
    doubleTapTranslate,
    translateInto,
    quickSwitchLanguages,
    translationNotes,
    privacyLead,
    saveHistory,
    keepUsageStatistics,
    clearUsageStatistics,
    clearSavedHistory,
    resetApp,
    speedLead,
    speedRewriteMode,
    skipWhenClean,
    compactPrompt,
    skipSecondCheck,
    priorityProcessing,
    installedCopies,
    updateVersion,
    restartToUpdate,
    autoCheckUpdates,
    autoDownloadUpdates,
    checkSetup,
    aboutFnSetupGuide,
    interfaceTranslations,
    versionFooter,
};

struct SettingsControlRow {
    SettingsControl value;
    QStringView raw;
    SettingsSection section;
    QStringView title;
};

template <>
struct EnumTable<SettingsControl> {
    using S = SettingsSection;
    using C = SettingsControl;
    static constexpr std::array<SettingsControlRow, 58> rows{{
        {C::accountCard, u"accountCard", S::account, u"Talvenora account"},
        {C::accountSignIn, u"accountSignIn", S::account, u"Sign in / create account"},
        {C::accountCancelSignIn, u"accountCancelSignIn", S::account, u"Cancel sign-in"},
        {C::accountSignOut, u"accountSignOut", S::account, u"Sign out"},
        {C::accountDataFlow, u"accountDataFlow", S::account,
         u"Transcription audio goes to OpenAI using access issued by Talvenora. Rewriting goes through the Talvenora "
         u"service. History and recovery recordings stay on this computer."},
        {C::personalProviderKeys, u"personalProviderKeys", S::account, u"Use personal provider keys"},
        {C::hostedChoice, u"hostedChoice", S::account, u"Connection"},
        {C::ownKeyIntro, u"ownKeyIntro", S::account, u"Use your own API key"},
        {C::hostedStatus, u"hostedStatus", S::account, u"Check connection"},
        {C::textModel, u"textModel", S::account, u"Text model"},
        {C::textModelAutoHelp, u"textModelAutoHelp", S::account,
         u"Auto uses Claude Sonnet 5 with an Anthropic key; otherwise GPT-6 Luna with your OpenAI key."},
        {C::openAIKey, u"openAIKey", S::account, u"OpenAI"},
        {C::otherProviderKeys, u"otherProviderKeys", S::account, u"Used by your existing connection."},
        {C::vynKey, u"vynKey", S::account, u"Use Vyn when a key is saved"},
        {C::shortcut, u"shortcut", S::general, u"Shortcut"},
        {C::shortcutTranslateHint, u"shortcutTranslateHint", S::general,
         u"Double-press Fn quickly to translate into %@."},
        {C::fnConflictNotice, u"fnConflictNotice", S::general,
         u"Check Keyboard settings: set \u201cPress Fn / \U0001F310 key to\u201d to \u201cDo Nothing\u201d so the key "
         u"is free for dictation."},
        {C::fnSetupGuide, u"fnSetupGuide", S::general, u"Fn setup guide"},
        {C::pasteLastShortcut, u"pasteLastShortcut", S::general, u"Control-Alt-V pastes your last dictation"},
        {C::launchAtLogin, u"launchAtLogin", S::general, u"Launch at login"},
        {C::launchApproval, u"launchApproval", S::general,
         u"Allow Talvenora Quive to launch at login in System Settings."},
        {C::launchError, u"launchError", S::general, u"Launch at login"},
        {C::interfaceLanguage, u"interfaceLanguage", S::general, u"Interface language"},
        {C::sound, u"sound", S::general, u"Sound"},
        {C::languages, u"languages", S::dictation, u"Languages you speak"},
        {C::chineseWriting, u"chineseWriting", S::dictation, u"Chinese writing"},
        {C::rewrite, u"rewrite", S::dictation, u"Rewrite"},
        {C::rewriteBasicCleanup, u"rewriteBasicCleanup", S::dictation, u"Basic cleanup (local)"},
        {C::rewriteExample, u"rewriteExample", S::dictation, u"You say"},
        {C::rewritePrompt, u"rewritePrompt", S::dictation, u"Your rewrite prompt"},
        {C::microphoneInput, u"microphoneInput", S::dictation, u"Input"},
        {C::microphoneTest, u"microphoneTest", S::dictation, u"Test microphone"},
        {C::lowerOtherAudio, u"lowerOtherAudio", S::dictation, u"Lower music and videos while dictating"},
        {C::doubleTapTranslate, u"doubleTapTranslate", S::translation, u"Double-press Fn to translate"},
        {C::translateInto, u"translateInto", S::translation, u"Translate into"},
        {C::quickSwitchLanguages, u"quickSwitchLanguages", S::translation, u"Quick-switch languages"},
        {C::translationNotes, u"translationNotes", S::translation,
         u"Once you are speaking, press Fn once to finish. Hold the second press and release to finish instead."},
        {C::privacyLead, u"privacyLead", S::privacy,
         u"Audio is sent to your transcription provider. Text is sent for cleanup. Saved history and recovery "
         u"recordings stay on this computer."},
        {C::saveHistory, u"saveHistory", S::privacy, u"Save dictation history"},
        {C::keepUsageStatistics, u"keepUsageStatistics", S::privacy, u"Keep usage statistics"},
        {C::clearUsageStatistics, u"clearUsageStatistics", S::privacy, u"Usage statistics"},
        {C::clearSavedHistory, u"clearSavedHistory", S::privacy, u"Saved history"},
        {C::resetApp, u"resetApp", S::privacy, u"Reset app"},
        {C::speedLead, u"speedLead", S::advanced,
         u"Choose one rewrite mode. The speed options below apply to that mode."},
        {C::speedRewriteMode, u"speedRewriteMode", S::advanced, u"Rewrite"},
        {C::skipWhenClean, u"skipWhenClean", S::advanced, u"Type clean transcripts at once"},
        {C::compactPrompt, u"compactPrompt", S::advanced, u"Use a shorter prompt"},
        {C::skipSecondCheck, u"skipSecondCheck", S::advanced,
         u"Full rewrite: skip the second check when nothing was rephrased"},
        {C::priorityProcessing, u"priorityProcessing", S::advanced, u"OpenAI priority processing"},
        {C::installedCopies, u"installedCopies", S::about, u"This copy"},
        {C::updateVersion, u"updateVersion", S::about, u"Version %@"},
        {C::restartToUpdate, u"restartToUpdate", S::about, u"Restart to update"},
        {C::autoCheckUpdates, u"autoCheckUpdates", S::about, u"Check for updates automatically"},
        {C::autoDownloadUpdates, u"autoDownloadUpdates", S::about, u"Download and install automatically"},
        {C::checkSetup, u"checkSetup", S::about, u"Check setup"},
        {C::aboutFnSetupGuide, u"aboutFnSetupGuide", S::about, u"Fn setup guide"},
        {C::interfaceTranslations, u"interfaceTranslations", S::about, u"Interface translations"},
        {C::versionFooter, u"versionFooter", S::about, u"Talvenora Quive %@"},
    }};
};
static_assert(enumRowsInDeclarationOrder<SettingsControl>());

namespace SettingsControls {

inline SettingsSection section(SettingsControl control)
{
    return enumRow(control).section;
}
// The English title; whoever draws it shows it through the interface-language lookup.
inline QString title(SettingsControl control)
{
    return enumRow(control).title.toString();
}
// None for a control without a value (a note, a lead, an action, a status line).
std::optional<SettingsControlBinding> binding(SettingsControl control);
// The interface-inventory rows the control carries ("5.7.3"); empty for some.
QStringList inventoryRows(SettingsControl control);
// The inventory rows no control carries, with the reason.
const QMap<QString, QString>& notDrawn();

// All 58 controls in drawing order.
std::vector<SettingsControl> all();
bool isVisible(SettingsControl control, const SettingsControlState& state);
// The controls of one section in drawing order.
std::vector<SettingsControl> controls(SettingsSection section);
// Those of `controls(section)` that `state` shows.
std::vector<SettingsControl> visible(const SettingsControlState& state, SettingsSection section);

}
