// Each settings section over settings in memory: its controls write their
// settings at once, its rows follow the settings, and the controls it draws
// are the catalogue's visible ones (less the places other parts fill).
#include "hub/settings/SettingsAboutSection.h"
#include "hub/settings/SettingsAdvancedSection.h"
#include "hub/settings/SettingsControlState.h"
#include "hub/settings/SettingsDictationSection.h"
#include "hub/settings/SettingsDrawnControls.h"
#include "hub/settings/SettingsGeneralSection.h"
#include "hub/settings/SettingsLevelMeter.h"
#include "hub/settings/SettingsPrivacySection.h"
#include "hub/settings/SettingsRewriteExample.h"
#include "hub/settings/SettingsRewriteModePicker.h"
#include "hub/settings/SettingsTranslationSection.h"
#include "hub/settings/VynKeySettings.h"
#include "hub/window/PortalModalStack.h"

#include "product/ChineseVariant.h"
#include "product/L10n.h"
#include "product/MicPreference.h"
#include "product/SharedProduct.h"
#include "product/TranslationLanguage.h"
#include "support/EventLoopPump.h"
#include "ui/controls/PillSegmented.h"
#include "ui/controls/PillSelect.h"
#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalSwitch.h"
#include "ui/hub/HubSettingRow.h"
#include "ui/hub/HubSwitch.h"

#include "../HubFixture.h"

#include <QAbstractButton>
#include <QLayout>
#include <QMessageBox>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using C = SettingsControl;

namespace {

struct SettingsSectionsTest : ::testing::Test {
    HubFixture fixture{3};
    PortalModalStack modal;

    void SetUp() override { L10n::use(L10n::resourcesRoot(), u"en"_s); }

    SettingsControlState state(SettingsControlState::LiveFacts facts = {}) const
    {
        return SettingsControlState::from(fixture.settings, facts);
    }

    // What the section draws against the catalogue, less the controls whose
    // views other parts provide (not given here).
    static void expectDrawn(const QWidget& section, const SettingsControlState& state, SettingsSection which,
                            std::set<C> provided = {})
    {
        std::set<C> expected;
        for (C control : SettingsControls::visible(state, which)) {
            if (!provided.contains(control))
                expected.insert(control);
        }
        const std::set<C> drawn = SettingsDrawnControls::drawn(&section);
        std::vector<QString> missing;
        std::vector<QString> extra;
        for (C control : expected) {
            if (!drawn.contains(control))
                missing.push_back(rawValue(control));
        }
        for (C control : drawn) {
            if (!expected.contains(control))
                extra.push_back(rawValue(control));
        }
        EXPECT_TRUE(missing.empty() && extra.empty())
            << "missing " << QStringList(missing.begin(), missing.end()).join(u", ").toStdString() << "; extra "
            << QStringList(extra.begin(), extra.end()).join(u", ").toStdString();
    }
};

}

TEST_F(SettingsSectionsTest, GeneralWritesAndFollowsTheTrigger)
{
    HubContext context = fixture.context();
    bool requested = false;
    int sets = 0;
    // The system refuses the first change and accepts the second.
    context.settingsServices.launchRequested = [&] { return requested; };
    context.settingsServices.setLaunchAtLogin = [&](bool on) -> std::optional<QString> {
        if (++sets == 1)
            return u"The login item could not be written."_s;
        requested = on;
        return std::nullopt;
    };
    SettingsGeneralSection general(context, &modal);
    expectDrawn(general, state(), SettingsSection::general, {C::fnConflictNotice});

    general.pasteLastSwitch()->click();
    EXPECT_FALSE(fixture.settings.pasteLastShortcut());
    emit general.soundSelect()->chosen(false);
    EXPECT_FALSE(fixture.settings.playSounds());

    general.launchSwitch()->click();
    EXPECT_FALSE(general.launchSwitch()->isChecked()) << "the switch shows what the system holds";
    EXPECT_EQ(general.loginError(), u"The login item could not be written."_s);
    SettingsControlState::LiveFacts failed;
    failed.launchFailed = true;
    expectDrawn(general, state(failed), SettingsSection::general, {C::fnConflictNotice});
    general.launchSwitch()->click();
    EXPECT_TRUE(general.launchSwitch()->isChecked());
    EXPECT_TRUE(general.loginError().isEmpty());

    fixture.settings.setTranslationLanguage(u"xx"_s);
    EXPECT_EQ(SettingsGeneralSection::translateHint(u"xx"_s),
              u"Double-press Fn quickly to translate into "_s + TranslationLanguage::all().first().name + u"."_s);
    fixture.settings.setTriggerKey(TriggerKey::rightOption);
    expectDrawn(general, state(), SettingsSection::general);
}

TEST_F(SettingsSectionsTest, DictationWritesModeLanguagesAndMicrophone)
{
    SettingsDictationSection dictation(fixture.context(), &modal);
    expectDrawn(dictation, state(), SettingsSection::dictation);

    emit dictation.modePicker()->segments()->chosen(int(DictationMode::clean));
    EXPECT_EQ(fixture.settings.dictationMode(), DictationMode::clean);
    EXPECT_EQ(dictation.example()->shownWritten(), SharedProduct::Copy::lightRewriteExample);

    fixture.settings.setDictationMode(DictationMode::light);
    EXPECT_EQ(dictation.modePicker()->segmentTitles(),
              (QStringList{u"Full rewrite"_s, u"Light rewrite"_s, u"No rewrite"_s, u"Basic cleanup (local)"_s}));
    expectDrawn(dictation, state(), SettingsSection::dictation);
    emit dictation.modePicker()->segments()->chosen(int(DictationMode::rewrite));
    EXPECT_EQ(dictation.modePicker()->segmentTitles().size(), 3);

    fixture.settings.setDictationLanguages({u"en"_s, u"zh"_s});
    expectDrawn(dictation, state(), SettingsSection::dictation);
    emit dictation.chineseSelect()->chosen(int(ChineseVariant::traditional));
    EXPECT_EQ(fixture.settings.chineseVariant(), ChineseVariant::traditional);

    emit dictation.inputSelect()->chosen(int(MicPreference::builtIn));
    EXPECT_EQ(fixture.settings.micPreference(), MicPreference::builtIn);
    dictation.lowerOtherAudioSwitch()->click();
    EXPECT_FALSE(fixture.settings.lowerOtherAudio());

    EXPECT_EQ(SettingsDictationSection::promptHelp(QString()), u"Using the default prompt."_s);
    EXPECT_EQ(SettingsDictationSection::promptHelp(u"  "_s), u"Using your custom Full rewrite prompt."_s);
    EXPECT_EQ(SettingsDictationSection::chipTitles({u"de"_s, u"en"_s}).size(), 2);
}

TEST_F(SettingsSectionsTest, MicrophoneTestFollowsThePreview)
{
    HubContext context = fixture.context();
    context.preview.micTestLevel = 0.5f;
    SettingsDictationSection testing(context, &modal);
    EXPECT_FALSE(testing.meter()->isHidden());
    EXPECT_EQ(testing.testButton()->text(), u"Stop test"_s);
    EXPECT_TRUE(testing.testButton()->isEnabled());

    context.preview.micTestLevel.reset();
    context.preview.phase = DictationController::Phase::recording;
    SettingsDictationSection recording(context, &modal);
    EXPECT_TRUE(recording.meter()->isHidden());
    EXPECT_EQ(recording.testButton()->text(), u"Test microphone"_s);
    EXPECT_FALSE(recording.testButton()->isEnabled());
}

TEST_F(SettingsSectionsTest, TranslationWritesAndExplainsTheGesture)
{
    SettingsTranslationSection translation(fixture.context());
    expectDrawn(translation, state(), SettingsSection::translation, {C::quickSwitchLanguages});
    translation.doubleTapSwitch()->click();
    EXPECT_FALSE(fixture.settings.doubleTapTranslates());
    emit translation.targetSelect()->chosen(u"fr"_s);
    EXPECT_EQ(fixture.settings.translationLanguage(), u"fr"_s);

    // Without the double press a single note names the trigger.
    ASSERT_EQ(translation.shownNotes().size(), 1);
    EXPECT_TRUE(translation.shownNotes().first().endsWith(TriggerKey::fn.shortName() + u" to finish."_s));
    fixture.settings.setDoubleTapTranslates(true);
    EXPECT_EQ(translation.shownNotes().size(), 2);
    fixture.settings.setTriggerKey(TriggerKey::rightOption);
    ASSERT_EQ(translation.shownNotes().size(), 1);
    EXPECT_TRUE(translation.shownNotes().first().endsWith(TriggerKey::rightOption.shortName() + u" to finish."_s));
}

TEST_F(SettingsSectionsTest, PrivacyWritesAndClearsOnlyAfterConfirming)
{
    SettingsPrivacySection privacy(fixture.context());
    expectDrawn(privacy, state(), SettingsSection::privacy, {C::resetApp});
    privacy.saveHistorySwitch()->click();
    EXPECT_FALSE(fixture.settings.saveHistory());
    const bool keep = fixture.settings.keepUsageStatistics();
    privacy.keepStatisticsSwitch()->click();
    EXPECT_EQ(fixture.settings.keepUsageStatistics(), !keep);
    EXPECT_FALSE(privacy.clearStatisticsButton()->isEnabled()) << "no tally";
    ASSERT_TRUE(privacy.clearHistoryButton()->isEnabled());

    auto answer = [&](const QString& button) {
        privacy.clearHistoryButton()->click();
        ASSERT_TRUE(pumpUntil([&] { return privacy.confirmation() != nullptr; }));
        for (QAbstractButton* candidate : privacy.confirmation()->buttons()) {
            if (candidate->text() == button)
                candidate->click();
        }
    };
    answer(u"Keep history"_s);
    EXPECT_EQ(fixture.history->items().size(), 3);
    answer(u"Clear history"_s);
    EXPECT_TRUE(fixture.history->items().isEmpty());
    EXPECT_FALSE(privacy.clearHistoryButton()->isEnabled()) << "nothing left to clear";

    EXPECT_EQ(SettingsPrivacySection::lead(true, true).left(19), u"Transcription audio"_s);
    EXPECT_TRUE(SettingsPrivacySection::lead(false, true).startsWith(u"Audio and text pass"_s));
    EXPECT_TRUE(SettingsPrivacySection::lead(false, false).startsWith(u"Audio is sent"_s));
}

TEST_F(SettingsSectionsTest, AdvancedShowsTheSpeedOptionsOfTheMode)
{
    SettingsAdvancedSection advanced(fixture.context());
    for (DictationMode mode :
         {DictationMode::rewrite, DictationMode::clean, DictationMode::light, DictationMode::verbatim}) {
        fixture.settings.setDictationMode(mode);
        expectDrawn(advanced, state(), SettingsSection::advanced);
    }
    fixture.settings.setDictationMode(DictationMode::clean);
    advanced.skipSwitch()->click();
    EXPECT_EQ(fixture.settings.skipLLMWhenClean(), advanced.skipSwitch()->isChecked());
    const bool compact = fixture.settings.compactPrompt();
    advanced.compactSwitch()->click();
    EXPECT_EQ(fixture.settings.compactPrompt(), !compact);
    const bool secondCheck = fixture.settings.skipVerifierWhenVerbatim();
    advanced.secondCheckSwitch()->click();
    EXPECT_EQ(fixture.settings.skipVerifierWhenVerbatim(), !secondCheck);
    const bool priority = fixture.settings.openAIPriorityTier();
    advanced.prioritySwitch()->click();
    EXPECT_EQ(fixture.settings.openAIPriorityTier(), !priority);
    emit advanced.modePicker()->segments()->chosen(int(DictationMode::verbatim));
    EXPECT_EQ(fixture.settings.dictationMode(), DictationMode::verbatim);
}

TEST_F(SettingsSectionsTest, AboutFollowsTheUpdater)
{
    HubContext context = fixture.context();
    UpdaterSnapshot snapshot;
    snapshot.isConfigured = true;
    snapshot.canCheckForUpdates = true;
    snapshot.updateReady = true;
    snapshot.statusText = u"Version 1.2 is ready."_s;
    snapshot.actionUnavailableReason = u"Finish the dictation first."_s;
    snapshot.automaticallyChecks = false;
    context.preview.updater = snapshot;
    std::vector<bool> checks;
    context.settingsServices.setAutomaticallyChecks = [&](bool on) { checks.push_back(on); };
    SettingsAboutSection about(context, &modal);
    SettingsControlState::LiveFacts ready;
    ready.updateReady = true;
    expectDrawn(about, state(ready), SettingsSection::about);
    EXPECT_FALSE(about.restartButton()->isHidden());
    EXPECT_FALSE(about.restartButton()->isEnabled());
    EXPECT_EQ(about.restartButton()->toolTip(), u"Finish the dictation first."_s);
    EXPECT_TRUE(about.checkButton()->isEnabled());
    EXPECT_FALSE(about.autoDownloadSwitch()->isEnabled()) << "automatic checks are off";
    about.autoCheckSwitch()->click();
    EXPECT_EQ(checks, std::vector<bool>{true});

    // Not configured: both switches off limits; nothing ready: no restart button.
    context.preview.updater = UpdaterSnapshot{};
    SettingsAboutSection idle(context, &modal);
    expectDrawn(idle, state(), SettingsSection::about);
    EXPECT_FALSE(idle.autoCheckSwitch()->isEnabled());
    EXPECT_FALSE(idle.checkButton()->isEnabled());
}

TEST_F(SettingsSectionsTest, RewriteCheckSwitchIsIndependentOfItsKey)
{
    auto* keyField = new QWidget;
    VynKeySettings block(fixture.settings, keyField);
    EXPECT_EQ(keyField->parentWidget(), &block);
    ASSERT_TRUE(fixture.settings.useVyn());
    block.useSwitch()->click();
    EXPECT_FALSE(fixture.settings.useVyn());
    fixture.settings.setUseVyn(true);
    EXPECT_TRUE(block.useSwitch()->isChecked());
    EXPECT_TRUE(VynKeySettings::help().endsWith(u"are sent to Orvalis."_s));
    // The connection settings that hold the block mark it; the block marks nothing itself.
    EXPECT_TRUE(SettingsDrawnControls::drawn(&block).empty());

    // Outside the dialog: the older design's row and switch, 4 below the key
    // field; inside, the dialog's padded row directly below it.
    for (const SettingsLook look : {SettingsLook::hub, SettingsLook::portal}) {
        VynKeySettings drawn(fixture.settings, new QWidget, look);
        const bool hub = look == SettingsLook::hub;
        EXPECT_EQ(dynamic_cast<HubSwitch*>(drawn.useSwitch()) != nullptr, hub);
        EXPECT_EQ(dynamic_cast<HubSettingRow*>(drawn.useSwitch()->parentWidget()) != nullptr, hub);
        EXPECT_EQ(drawn.layout()->spacing(), hub ? 4 : 0);
        drawn.useSwitch()->click();
        EXPECT_FALSE(fixture.settings.useVyn());
        fixture.settings.setUseVyn(true);
    }
}
