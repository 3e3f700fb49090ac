// The catalogue of settings controls as a table: each control's section,
// binding and inventory rows, the section sizes, and which controls each
// kind of state shows.
#include "hub/settings/SettingsControl.h"
#include "hub/settings/SettingsControlState.h"

#include "core/store/InMemoryDefaults.h"
#include "product/CleanupModel.h"
#include "product/Settings.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using C = SettingsControl;
using Kind = SettingsControlBinding::Kind;

namespace {

struct Expected {
    C control;
    SettingsSection section;
    std::optional<Kind> kind;
    QString key;
};

const std::vector<Expected>& bindings()
{
    using S = SettingsSection;
    static const std::vector<Expected> table{
        {C::personalProviderKeys, S::account, Kind::settings, u"usesTalvenoraAccount"_s},
        {C::hostedChoice, S::account, Kind::settings, u"usesHostedService"_s},
        {C::textModel, S::account, Kind::settings, u"cleanupModel"_s},
        {C::openAIKey, S::account, Kind::system, u"keychain openai"_s},
        {C::otherProviderKeys, S::account, Kind::system, u"keychain anthropic, assemblyai"_s},
        {C::vynKey, S::account, Kind::settings, u"useVyn"_s},
        {C::shortcut, S::general, Kind::settings, u"triggerKey"_s},
        {C::pasteLastShortcut, S::general, Kind::settings, u"pasteLastShortcut"_s},
        {C::launchAtLogin, S::general, Kind::system, u"login item"_s},
        {C::sound, S::general, Kind::settings, u"playSounds"_s},
        {C::languages, S::dictation, Kind::settings, u"dictationLanguages"_s},
        {C::chineseWriting, S::dictation, Kind::settings, u"chineseVariant"_s},
        {C::rewrite, S::dictation, Kind::settings, u"dictationMode"_s},
        {C::rewriteBasicCleanup, S::dictation, Kind::settings, u"dictationMode"_s},
        {C::rewritePrompt, S::dictation, Kind::settings, u"rewritePromptOverride"_s},
        {C::microphoneInput, S::dictation, Kind::settings, u"micPreference"_s},
        {C::lowerOtherAudio, S::dictation, Kind::settings, u"lowerOtherAudio"_s},
        {C::doubleTapTranslate, S::translation, Kind::settings, u"doubleTapTranslates"_s},
        {C::translateInto, S::translation, Kind::settings, u"translationLanguage"_s},
        {C::quickSwitchLanguages, S::translation, Kind::settings, u"translationFavorites"_s},
        {C::saveHistory, S::privacy, Kind::settings, u"saveHistory"_s},
        {C::keepUsageStatistics, S::privacy, Kind::settings, u"keepUsageStatistics"_s},
        {C::clearUsageStatistics, S::privacy, Kind::system, u"usage tally"_s},
        {C::clearSavedHistory, S::privacy, Kind::system, u"history file"_s},
        {C::resetApp, S::privacy, Kind::system, u"local app profile"_s},
        {C::speedRewriteMode, S::advanced, Kind::settings, u"dictationMode"_s},
        {C::skipWhenClean, S::advanced, Kind::settings, u"skipLLMWhenClean"_s},
        {C::compactPrompt, S::advanced, Kind::settings, u"compactPrompt"_s},
        {C::skipSecondCheck, S::advanced, Kind::settings, u"skipVerifierWhenVerbatim"_s},
        {C::priorityProcessing, S::advanced, Kind::settings, u"openAIPriorityTier"_s},
        {C::autoCheckUpdates, S::about, Kind::updater, u"automaticallyChecksForUpdates"_s},
        {C::autoDownloadUpdates, S::about, Kind::updater, u"automaticallyDownloadsUpdates"_s},
    };
    return table;
}

std::vector<C> visibleIn(const SettingsControlState& state, SettingsSection section)
{
    return SettingsControls::visible(state, section);
}

}

TEST(SettingsControlTest, EveryBindingNamesARealSettingOrStore)
{
    // Every control with a value is in the table; every other has no binding.
    QSet<int> bound;
    for (const Expected& row : bindings()) {
        SCOPED_TRACE(rawValue(row.control).toStdString());
        bound.insert(int(row.control));
        EXPECT_EQ(SettingsControls::section(row.control), row.section);
        const auto binding = SettingsControls::binding(row.control);
        ASSERT_TRUE(binding);
        EXPECT_EQ(binding->kind, row.kind);
        EXPECT_EQ(binding->key, row.key);
        EXPECT_EQ(binding->inverted, row.control == C::personalProviderKeys);
        // A settings key is a real setting of the settings object.
        if (binding->kind == Kind::settings) {
            EXPECT_TRUE(Settings::keys().contains(binding->key));
        }
    }
    for (C control : SettingsControls::all()) {
        if (!bound.contains(int(control))) {
            EXPECT_FALSE(SettingsControls::binding(control)) << rawValue(control).toStdString();
        }
    }
}

TEST(SettingsControlTest, CatalogueOrderSectionsAndInventory)
{
    const auto all = SettingsControls::all();
    ASSERT_EQ(all.size(), 58u);
    EXPECT_EQ(fromRaw<SettingsControl>(u"vynKey"), C::vynKey);
    EXPECT_FALSE(fromRaw<SettingsControl>(u"vynkey"));
    EXPECT_FALSE(fromRaw<SettingsControl>(u""));

    // Sections are contiguous, in the dialog's order, with these sizes.
    const std::vector<std::pair<SettingsSection, std::size_t>> sizes{
        {SettingsSection::account, 14},    {SettingsSection::general, 10}, {SettingsSection::dictation, 9},
        {SettingsSection::translation, 4}, {SettingsSection::privacy, 6},  {SettingsSection::advanced, 6},
        {SettingsSection::about, 9}};
    std::size_t index = 0;
    for (const auto& [section, size] : sizes) {
        EXPECT_EQ(SettingsControls::controls(section).size(), size);
        for (std::size_t n = 0; n < size; ++n, ++index)
            EXPECT_EQ(SettingsControls::section(all[index]), section) << index;
    }

    QSet<QString> rows;
    int carried = 0;
    int withoutRows = 0;
    for (C control : all) {
        EXPECT_FALSE(SettingsControls::title(control).isEmpty());
        const QStringList own = SettingsControls::inventoryRows(control);
        withoutRows += own.isEmpty();
        for (const QString& row : own) {
            EXPECT_FALSE(rows.contains(row)) << row.toStdString();
            rows.insert(row);
            ++carried;
        }
    }
    EXPECT_EQ(carried, 65);
    EXPECT_EQ(withoutRows, 9);
    EXPECT_EQ(SettingsControls::inventoryRows(C::openAIKey).size(), 10);
    for (const QString& row : SettingsControls::notDrawn().keys())
        EXPECT_FALSE(rows.contains(row));
    EXPECT_EQ(rows.size() + SettingsControls::notDrawn().size(), 68);
}

TEST(SettingsControlTest, VisibilityFollowsTheState)
{
    using S = SettingsSection;
    SettingsControlState state;
    EXPECT_EQ(visibleIn(state, S::account),
              (std::vector<C>{C::accountCard, C::accountSignIn, C::accountDataFlow, C::personalProviderKeys}));
    state.accountChanging = true;
    state.signedIn = true;
    EXPECT_EQ(visibleIn(state, S::account).size(), 6u);

    SettingsControlState hosted;
    hosted.usesTalvenoraAccount = false;
    hosted.offersHostedService = true;
    hosted.usesHostedService = true;
    EXPECT_EQ(visibleIn(hosted, S::account),
              (std::vector<C>{C::personalProviderKeys, C::hostedChoice, C::hostedStatus}));
    const auto advanced = visibleIn(hosted, S::advanced);
    EXPECT_EQ(std::count(advanced.begin(), advanced.end(), C::priorityProcessing), 0);

    SettingsControlState own;
    own.usesTalvenoraAccount = false;
    own.needsOtherProviderKeys = true;
    EXPECT_EQ(visibleIn(own, S::account),
              (std::vector<C>{C::personalProviderKeys, C::ownKeyIntro, C::textModel, C::textModelAutoHelp, C::openAIKey,
                              C::otherProviderKeys, C::vynKey}));

    SettingsControlState custom;
    custom.triggerIsFn = false;
    custom.fnKeyAssignedBySystem = true;
    EXPECT_EQ(visibleIn(custom, S::general),
              (std::vector<C>{C::shortcut, C::pasteLastShortcut, C::launchAtLogin, C::interfaceLanguage, C::sound}));
    EXPECT_EQ(visibleIn(custom, S::about).back(), C::versionFooter);
    SettingsControlState quietFn;
    quietFn.doubleTapTranslates = false;
    const auto general = visibleIn(quietFn, S::general);
    EXPECT_EQ(general[1], C::fnSetupGuide);
    EXPECT_EQ(general.size(), 6u);

    // Advanced by mode.
    const std::vector<std::pair<DictationMode, std::vector<C>>> modes{
        {DictationMode::rewrite,
         {C::speedLead, C::speedRewriteMode, C::skipWhenClean, C::skipSecondCheck, C::priorityProcessing}},
        {DictationMode::clean,
         {C::speedLead, C::speedRewriteMode, C::skipWhenClean, C::compactPrompt, C::priorityProcessing}},
        {DictationMode::light, {C::speedLead, C::speedRewriteMode, C::priorityProcessing}},
        {DictationMode::verbatim, {C::speedLead, C::speedRewriteMode, C::priorityProcessing}},
    };
    for (const auto& [mode, expected] : modes) {
        SettingsControlState byMode;
        byMode.dictationMode = mode;
        byMode.dictationModeIsLocal = mode == DictationMode::light;
        EXPECT_EQ(visibleIn(byMode, S::advanced), expected) << rawValue(mode).toStdString();
        EXPECT_EQ(SettingsControls::isVisible(C::rewriteBasicCleanup, byMode), mode == DictationMode::light);
    }
    // Whatever the state, Translation shows 4 and Privacy 6.
    for (const SettingsControlState& any : {state, hosted, own, custom}) {
        EXPECT_EQ(visibleIn(any, S::translation).size(), 4u);
        EXPECT_EQ(visibleIn(any, S::privacy).size(), 6u);
    }
}

TEST(SettingsControlTest, StateFromTheSettings)
{
    EXPECT_TRUE(SettingsControlState::includesChinese({u"en"_s, u"zh-Hant"_s}));
    EXPECT_TRUE(SettingsControlState::includesChinese({u"yue"_s}));
    EXPECT_FALSE(SettingsControlState::includesChinese({u"en"_s, u"ja"_s}));
    EXPECT_FALSE(SettingsControlState::includesChinese({}));

    Settings settings(std::make_shared<InMemoryDefaults>());
    settings.setUsesTalvenoraAccount(false);
    settings.setCleanupModel(CleanupModel::sonnet5);
    settings.setTriggerKey(TriggerKey::rightOption);
    settings.setDictationMode(DictationMode::light);
    settings.setDictationLanguages({u"en"_s, u"zh"_s});
    SettingsControlState::LiveFacts facts;
    facts.signedIn = true;
    facts.updateReady = true;
    const SettingsControlState state = SettingsControlState::from(settings, facts);
    EXPECT_FALSE(state.usesTalvenoraAccount);
    EXPECT_FALSE(state.cleanupModelIsAuto);
    EXPECT_FALSE(state.triggerIsFn);
    EXPECT_TRUE(state.dictationModeIsLocal);
    EXPECT_TRUE(state.chineseSelected);
    EXPECT_TRUE(state.signedIn);
    EXPECT_TRUE(state.updateReady);
    EXPECT_FALSE(state.launchFailed);
    EXPECT_TRUE(state.showsOwnKeys());
}
