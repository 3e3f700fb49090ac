#include "hub/settings/SettingsDictationSection.h"

#include "controller/DictationController.h"
#include "hub/settings/SettingsChip.h"
#include "hub/settings/SettingsControlState.h"
#include "hub/settings/SettingsDrawnControls.h"
#include "hub/settings/SettingsFlowLayout.h"
#include "hub/settings/SettingsGroup.h"
#include "hub/settings/SettingsKit.h"
#include "hub/settings/SettingsLevelMeter.h"
#include "hub/settings/SettingsRewriteExample.h"
#include "hub/settings/SettingsRewriteModePicker.h"
#include "hub/settings/SettingsRow.h"
#include "hub/settings/SettingsSectionHeader.h"
#include "hub/window/PortalModalPresenter.h"
#include "product/ChineseVariant.h"
#include "product/DictationLanguage.h"
#include "product/DictationMode.h"
#include "product/L10n.h"
#include "product/LanguageSummary.h"
#include "product/MicPreference.h"
#include "product/Settings.h"
#include "ui/controls/PillSelect.h"
#include "ui/controls/PortalLink.h"
#include "ui/controls/PortalSwitch.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString lowerOtherAudioTitle = u"Lower music and videos while dictating"_s;

}

QStringList SettingsDictationSection::chipTitles(const QStringList& codes)
{
    QStringList titles;
    for (const QString& code : codes)
        titles.append(L10n::show(DictationLanguage::nameFor(code)));
    return titles;
}

QString SettingsDictationSection::promptHelp(const QString& rewritePromptOverride)
{
    // Only the empty text is the default: spaces are the user's own prompt.
    return rewritePromptOverride.isEmpty() ? u"Using the default prompt."_s
                                           : u"Using your custom Full rewrite prompt."_s;
}

SettingsDictationSection::SettingsDictationSection(const HubContext& context, PortalModalPresenter* modal,
                                                   QWidget* parent)
    : QWidget(parent)
    , m_context(context)
    , m_modal(modal)
{
    Settings& settings = *m_context.settings;
    const SettingsServices& services = m_context.settingsServices;
    QVBoxLayout* layout = SettingsKit::column(this);
    layout->addWidget(new SettingsSectionHeader(SettingsSection::dictation));

    auto* languages = new SettingsGroup(u"Languages"_s, SettingsKit::glyph(u"globe"_s));
    m_chips = new QWidget;
    m_chipFlow = new SettingsFlowLayout(m_chips);
    m_edit = SettingsKit::makePill(
        u"Edit"_s, PortalPill::Kind::soft,
        [this] {
            if (m_modal && m_context.settingsServices.languagePicker)
                m_modal->presentSheet(languagesSheet, m_context.settingsServices.languagePicker([modal = m_modal] {
                    modal->dismissSheet(languagesSheet);
                }));
        },
        u"settings-languages-edit"_s);
    m_edit->setEnabled(bool(services.languagePicker));
    languages->add(SettingsRow::english(u"Languages you speak"_s,
                                        {u"Choose one or more. Dictation keeps the language you speak."_s},
                                        {.stacked = false, .wraps = true}, SettingsControl::languages, m_chips));
    QList<PillSelect::Option> variants;
    for (const auto& row : EnumTable<ChineseVariant>::rows)
        variants.append({int(row.value), row.title.toString(), false});
    m_chinese = new PillSelect(u"Chinese writing"_s, variants, int(settings.chineseVariant()), true);
    connect(m_chinese, &PillSelect::chosen, this,
            [&settings](const QVariant& value) { settings.setChineseVariant(ChineseVariant(value.toInt())); });
    m_chineseRow = SettingsRow::english(u"Chinese writing"_s, {}, {}, SettingsControl::chineseWriting, m_chinese);
    languages->add(m_chineseRow);
    layout->addWidget(languages);

    auto* rewrite = new SettingsGroup(u"Rewrite"_s, SettingsKit::glyph(u"pencil.line"_s));
    m_picker = new SettingsRewriteModePicker(settings, u"settings-rewrite"_s, true);
    m_rewriteRow = SettingsRow::english(u"Rewrite"_s, {rewriteHelp(settings.dictationMode())},
                                        {.stacked = true, .wraps = false}, SettingsControl::rewrite, m_picker);
    rewrite->add(m_rewriteRow);
    m_example = new SettingsRewriteExample(settings.dictationMode());
    SettingsDrawnControls::mark(m_example, SettingsControl::rewriteExample);
    rewrite->add(m_example);
    auto* editPrompt = new PortalLink(u"View and edit prompt\u2026"_s);
    editPrompt->setObjectName(u"edit-rewrite-prompt"_s);
    editPrompt->setAccessibleDescription(L10n::show(u"Edit and save the instructions used by Full rewrite"_s));
    editPrompt->setEnabled(bool(services.rewritePromptEditor));
    connect(editPrompt, &QAbstractButton::clicked, this, [this] {
        if (m_modal && m_context.settingsServices.rewritePromptEditor)
            m_modal->presentSheet(promptSheet, m_context.settingsServices.rewritePromptEditor([modal = m_modal] {
                modal->dismissSheet(promptSheet);
            }));
    });
    m_promptRow = SettingsRow::english(u"Your rewrite prompt"_s, {promptHelp(settings.rewritePromptOverride())}, {},
                                       SettingsControl::rewritePrompt, editPrompt);
    rewrite->add(m_promptRow);
    layout->addWidget(rewrite);

    auto* microphone = new SettingsGroup(u"Microphone"_s, SettingsKit::glyph(u"mic"_s));
    m_input = new PillSelect(u"Microphone"_s,
                             {{int(MicPreference::systemDefault), u"System default"_s, false},
                              {int(MicPreference::builtIn), u"Built-in microphone"_s, false}},
                             int(settings.micPreference()));
    connect(m_input, &PillSelect::chosen, this,
            [&settings](const QVariant& value) { settings.setMicPreference(MicPreference(value.toInt())); });
    microphone->add(SettingsRow::english(u"Input"_s, {}, {}, SettingsControl::microphoneInput, m_input));

    auto* test = new QWidget;
    auto* testRow = new QHBoxLayout(test);
    testRow->setContentsMargins(0, 0, 0, 0);
    testRow->setSpacing(12);
    m_meter = new SettingsLevelMeter;
    m_meter->setObjectName(u"settings-mic-meter"_s);
    testRow->addWidget(m_meter, 0, Qt::AlignVCenter);
    m_test = SettingsKit::makePill(
        u"Test microphone"_s, PortalPill::Kind::soft,
        [this] {
            if (DictationController* controller = m_context.controller) {
                if (controller->micTesting())
                    controller->stopMicTest();
                else
                    controller->startMicTest();
            }
        },
        u"settings-mic-test"_s);
    testRow->addWidget(m_test, 0, Qt::AlignVCenter);
    microphone->add(SettingsRow::english(u"Test microphone"_s, {u"Check that Talvenora Quive can hear you."_s}, {},
                                         SettingsControl::microphoneTest, test));
    m_lowerOtherAudio = SettingsKit::makeSwitch(
        lowerOtherAudioTitle, settings.lowerOtherAudio(), [&settings](bool on) { settings.setLowerOtherAudio(on); },
        SettingsKit::labelTarget(lowerOtherAudioTitle));
    m_lowerOtherAudio->setObjectName(u"settings-lower-other-audio"_s);
    microphone->add(SettingsRow::english(lowerOtherAudioTitle,
                                         {u"Other sound gets quieter while you speak, then goes back to its volume."_s},
                                         {}, SettingsControl::lowerOtherAudio, m_lowerOtherAudio));
    layout->addWidget(microphone);

    connect(&settings, &Settings::dictationLanguagesChanged, this, &SettingsDictationSection::refreshLanguages);
    connect(&settings, &Settings::chineseVariantChanged, this, &SettingsDictationSection::refresh);
    connect(&settings, &Settings::dictationModeChanged, this, &SettingsDictationSection::refresh);
    connect(&settings, &Settings::rewritePromptOverrideChanged, this, &SettingsDictationSection::refresh);
    connect(&settings, &Settings::lowerOtherAudioChanged, this, &SettingsDictationSection::refresh);
    connect(&settings, &Settings::micPreferenceChanged, this, [this] {
        refresh();
        // A running test follows the newly chosen input; no test starts otherwise.
        if (DictationController* controller = m_context.controller; controller && controller->micTesting()) {
            controller->stopMicTest();
            controller->startMicTest();
        }
    });
    if (DictationController* controller = m_context.controller) {
        connect(controller, &DictationController::micTestingChanged, this, &SettingsDictationSection::refreshMicTest);
        connect(controller, &DictationController::micTestLevelChanged, this, &SettingsDictationSection::refreshMicTest);
        connect(controller, &DictationController::phaseChanged, this, &SettingsDictationSection::refreshMicTest);
    }
    refreshLanguages();
    refresh();
    refreshMicTest();
}

void SettingsDictationSection::refreshLanguages()
{
    while (QLayoutItem* item = m_chipFlow->takeAt(0)) {
        if (item->widget() != m_edit)
            delete item->widget();
        delete item;
    }
    const QStringList codes = m_context.settings->dictationLanguages();
    for (const QString& title : chipTitles(codes))
        m_chipFlow->addWidget(new SettingsChip(title));
    m_chipFlow->addWidget(m_edit);
    m_edit->setAccessibleName(L10n::show(u"Languages you speak"_s));
    m_edit->setAccessibleDescription(languageSummary(m_context.settings->dictationLanguages()));
    m_chineseRow->setVisible(SettingsControlState::includesChinese(codes));
}

void SettingsDictationSection::refresh()
{
    const Settings& settings = *m_context.settings;
    m_chinese->setSelection(int(settings.chineseVariant()));
    m_rewriteRow->setHelp(L10n::show(rewriteHelp(settings.dictationMode())));
    m_example->setMode(settings.dictationMode());
    m_promptRow->setHelp(L10n::show(promptHelp(settings.rewritePromptOverride())));
    m_input->setSelection(int(settings.micPreference()));
    SettingsKit::show(m_lowerOtherAudio, settings.lowerOtherAudio());
}

void SettingsDictationSection::refreshMicTest()
{
    const std::optional<float> level = m_context.preview.micTestOf(m_context.controller);
    m_meter->setVisible(level.has_value());
    if (level)
        m_meter->setLevel(*level);
    m_test->setText(L10n::show(level ? u"Stop test"_s : u"Test microphone"_s));
    m_test->setEnabled(m_context.preview.phaseOf(m_context.controller) == DictationController::Phase::idle);
}
