#include "hub/settings/VynKeySettings.h"

#include "hub/settings/SettingsKit.h"
#include "hub/settings/SettingsRow.h"
#include "product/L10n.h"
#include "product/Settings.h"
#include "ui/controls/PortalSwitch.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

const QString& VynKeySettings::help()
{
    static const QString text = L10n::show(
        u"Optional. For English Full rewrite: decides the meaning check faster and, with \"Type clean transcripts at "
        u"once\" on, types a dictation it finds already clean without the rewrite. Transcript text and the dictionary "
        u"words that occur in it are sent to Orvalis."_s);
    return text;
}

VynKeySettings::VynKeySettings(Settings& settings, QWidget* keyField, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
{
    QVBoxLayout* layout = SettingsKit::wrappingColumn(this);
    if (keyField)
        layout->addWidget(keyField);
    const QString title = u"Use Vyn when a key is saved"_s;
    m_use = SettingsKit::makeSwitch(title, settings.useVyn(), [this](bool on) { m_settings.setUseVyn(on); });
    m_use->setObjectName(u"settings-use-vyn"_s);
    // The row's title is the only visible text; the switch's label is spoken.
    layout->addWidget(SettingsRow::english(title, {}, {}, std::nullopt, m_use));
    connect(&settings, &Settings::useVynChanged, this, [this](bool on) { SettingsKit::show(m_use, on); });
}
