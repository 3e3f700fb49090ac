#include "hub/settings/SettingsTranslationSection.h"

#include "hub/settings/SettingsDrawnControls.h"
#include "hub/settings/SettingsGroup.h"
#include "hub/settings/SettingsKit.h"
#include "hub/settings/SettingsNote.h"
#include "hub/settings/SettingsRow.h"
#include "hub/settings/SettingsSectionHeader.h"
#include "navigation/PreferencesAnchor.h"
#include "product/L10n.h"
#include "product/Settings.h"
#include "product/TranslationLanguage.h"
#include "ui/controls/PillSelect.h"
#include "ui/controls/PortalSwitch.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

const QString doubleTapTitle = u"Double-press Fn to translate"_s;

}

QStringList SettingsTranslationSection::gestureNotes(const TriggerKey& trigger, bool doubleTapTranslates)
{
    if (trigger.rawValue() == TriggerKey::fn.rawValue() && doubleTapTranslates)
        return {
            u"Once you are speaking, press Fn once to finish. Hold the second press and release to finish instead."_s,
            u"If another dictation tool also opens, change its shortcut in your desktop\u2019s keyboard settings."_s};
    return {u"Choose Fn as your shortcut and enable double-press to use this gesture. You can also start translation "
            u"from the menu bar and press "_s
            + trigger.shortName() + u" to finish."_s};
}

SettingsTranslationSection::SettingsTranslationSection(const HubContext& context, QWidget* parent)
    : QWidget(parent)
    , m_context(context)
{
    Settings& settings = *m_context.settings;
    QVBoxLayout* layout = SettingsKit::column(this);
    layout->addWidget(new SettingsSectionHeader(SettingsSection::translation));

    auto* group = new SettingsGroup(u"Translate while you dictate"_s, SettingsKit::glyph(u"character.bubble"_s),
                                    PreferencesAnchor::translation);
    m_doubleTap = SettingsKit::makeSwitch(
        doubleTapTitle, settings.doubleTapTranslates(), [&settings](bool on) { settings.setDoubleTapTranslates(on); },
        SettingsKit::labelTarget(doubleTapTitle));
    m_doubleTap->setObjectName(u"settings-double-tap-translate"_s);
    group->add(SettingsRow::english(doubleTapTitle,
                                    {u"When Fn is your shortcut, press it twice quickly to start translation."_s}, {},
                                    SettingsControl::doubleTapTranslate, m_doubleTap));

    QList<PillSelect::Option> targets;
    for (const TranslationLanguage& language : TranslationLanguage::all())
        targets.append({language.code, language.name, false});
    m_target = new PillSelect(u"Translation language"_s, targets, settings.translationLanguage(), true);
    connect(m_target, &PillSelect::chosen, this,
            [&settings](const QVariant& value) { settings.setTranslationLanguage(value.toString()); });
    group->add(SettingsRow::english(u"Translate into"_s,
                                    {u"Used by double-Fn and Start Translation in the menu bar."_s}, {},
                                    SettingsControl::translateInto, m_target));

    // The favourites editor belongs to the second half of the settings; its place stays empty without it.
    if (m_context.settingsServices.translationFavorites) {
        QWidget* favourites = m_context.settingsServices.translationFavorites();
        SettingsDrawnControls::mark(favourites, SettingsControl::quickSwitchLanguages);
        group->add(favourites);
    }

    m_notes = new QWidget;
    m_noteColumn = new QVBoxLayout(m_notes);
    m_noteColumn->setContentsMargins(0, 4, 0, 0);
    m_noteColumn->setSpacing(4);
    SettingsDrawnControls::mark(m_notes, SettingsControl::translationNotes);
    group->add(m_notes);
    layout->addWidget(group);

    connect(&settings, &Settings::triggerKeyChanged, this, &SettingsTranslationSection::refresh);
    connect(&settings, &Settings::doubleTapTranslatesChanged, this, &SettingsTranslationSection::refresh);
    connect(&settings, &Settings::translationLanguageChanged, this, &SettingsTranslationSection::refresh);
    refresh();
}

QStringList SettingsTranslationSection::shownNotes() const
{
    QStringList notes;
    for (const auto* note : m_notes->findChildren<SettingsNote*>())
        notes.append(note->text());
    return notes;
}

void SettingsTranslationSection::refresh()
{
    const Settings& settings = *m_context.settings;
    SettingsKit::show(m_doubleTap, settings.doubleTapTranslates());
    m_target->setSelection(settings.translationLanguage());
    while (QLayoutItem* item = m_noteColumn->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString& note : gestureNotes(settings.triggerKey(), settings.doubleTapTranslates()))
        m_noteColumn->addWidget(SettingsNote::english(note));
}
