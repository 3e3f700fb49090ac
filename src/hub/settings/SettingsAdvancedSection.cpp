#include "hub/settings/SettingsAdvancedSection.h"

#include "hub/settings/SettingsGroup.h"
#include "hub/settings/SettingsKit.h"
#include "hub/settings/SettingsRewriteModePicker.h"
#include "hub/settings/SettingsRow.h"
#include "hub/settings/SettingsSectionHeader.h"
#include "hub/settings/SpeedCopy.h"
#include "product/DictationMode.h"
#include "product/L10n.h"
#include "product/Settings.h"
#include "ui/controls/PortalSwitch.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

PortalSwitch* speedSwitch(const QString& label, const QString& identifier, bool on, std::function<void(bool)> changed)
{
    PortalSwitch* control
        = SettingsKit::makeSwitch(label, on, std::move(changed), SettingsKit::identifierTarget(identifier));
    control->setObjectName(identifier);
    return control;
}

}

SettingsAdvancedSection::SettingsAdvancedSection(const HubContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    Settings& settings = *m_context.settings;
    QVBoxLayout* layout = SettingsKit::column(this);
    layout->addWidget(
        new SettingsSectionHeader(SettingsSection::advanced, L10n::show(SpeedCopy::lead), SettingsControl::speedLead));

    auto* mode = new SettingsGroup(u"Rewrite"_s, SettingsKit::glyph(u"pencil.line"_s));
    // The local mode is reported by the Dictation section only.
    m_picker = new SettingsRewriteModePicker(settings, u"settings-advanced-rewrite"_s, false);
    m_modeRow = SettingsRow::english(u"Rewrite"_s, {rewriteHelp(settings.dictationMode())},
                                     {.stacked = true, .wraps = false}, SettingsControl::speedRewriteMode, m_picker);
    mode->add(m_modeRow);
    layout->addWidget(mode);

    m_speed = new SettingsGroup(u"Speed"_s, SettingsKit::glyph(u"bolt"_s));
    m_skip = speedSwitch(SpeedCopy::skipTitle(), u"settings-skip-clean"_s, settings.skipLLMWhenClean(),
                         [&settings](bool on) { settings.setSkipLLMWhenClean(on); });
    // The speed texts arrive already in the interface language.
    m_skipRow = new SettingsRow(SpeedCopy::skipTitle(), SpeedCopy::skipHelp(settings.dictationMode()), {},
                                SettingsControl::skipWhenClean, m_skip);
    m_speed->add(m_skipRow);
    m_compact = speedSwitch(SpeedCopy::compactTitle(), u"settings-compact-prompt"_s, settings.compactPrompt(),
                            [&settings](bool on) { settings.setCompactPrompt(on); });
    m_compactRow = new SettingsRow(SpeedCopy::compactTitle(), SpeedCopy::compactHelp(), {},
                                   SettingsControl::compactPrompt, m_compact);
    m_speed->add(m_compactRow);
    m_secondCheck = speedSwitch(u"Skip the second check when nothing was rephrased"_s, u"settings-skip-second-check"_s,
                                settings.skipVerifierWhenVerbatim(),
                                [&settings](bool on) { settings.setSkipVerifierWhenVerbatim(on); });
    m_secondCheckRow = SettingsRow::english(
        u"Full rewrite: skip the second check when nothing was rephrased"_s,
        {u"Skipped only for punctuation, fillers, stutters, contractions, word endings and a few small words like "
         u"\"the\" or \"to\". Any other added, removed, replaced or reordered word still gets the meaning check."_s},
        {}, SettingsControl::skipSecondCheck, m_secondCheck);
    m_speed->add(m_secondCheckRow);
    layout->addWidget(m_speed);

    m_connection = new SettingsGroup(u"Connection"_s, SettingsKit::glyph(u"network"_s));
    m_priority
        = speedSwitch(u"OpenAI priority processing"_s, u"settings-priority-processing"_s, settings.openAIPriorityTier(),
                      [&settings](bool on) { settings.setOpenAIPriorityTier(on); });
    m_connection->add(SettingsRow::english(u"OpenAI priority processing"_s,
                                           {u"Requests a faster paid tier from your OpenAI account when available."_s},
                                           {}, SettingsControl::priorityProcessing, m_priority));
    layout->addWidget(m_connection);

    for (auto changed : {&Settings::skipLLMWhenCleanChanged, &Settings::compactPromptChanged,
                         &Settings::skipVerifierWhenVerbatimChanged, &Settings::openAIPriorityTierChanged,
                         &Settings::usesHostedServiceChanged})
        connect(&settings, changed, this, &SettingsAdvancedSection::refresh);
    connect(&settings, &Settings::dictationModeChanged, this, &SettingsAdvancedSection::refresh);
    refresh();
}

void SettingsAdvancedSection::refresh()
{
    const Settings& settings = *m_context.settings;
    const DictationMode mode = settings.dictationMode();
    m_modeRow->setHelp(L10n::show(rewriteHelp(mode)));
    m_speed->setVisible(usesLLM(mode));
    m_skipRow->setHelp(SpeedCopy::skipHelp(mode));
    m_compactRow->setVisible(mode == DictationMode::clean);
    m_secondCheckRow->setVisible(mode == DictationMode::rewrite);
    m_connection->setVisible(!settings.usesHostedService());
    SettingsKit::show(m_skip, settings.skipLLMWhenClean());
    SettingsKit::show(m_compact, settings.compactPrompt());
    SettingsKit::show(m_secondCheck, settings.skipVerifierWhenVerbatim());
    SettingsKit::show(m_priority, settings.openAIPriorityTier());
}
