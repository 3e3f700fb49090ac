#include "hub/settings/VynKeySettings.h"

#include "hub/settings/SettingsKit.h"
#include "hub/settings/SettingsRow.h"
#include "product/L10n.h"
#include "product/Settings.h"
#include "ui/controls/PortalSwitch.h"
#include "ui/hub/HubSettingRow.h"
#include "ui/hub/HubSwitch.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

constexpr int hubSpacing = 4;

}

const QString& VynKeySettings::help()
{
    static const QString text = L10n::show(
        u"Optional. For English Full rewrite: decides the meaning check faster and, with \"Type clean transcripts at "
        u"once\" on, types a dictation it finds already clean without the rewrite. Transcript text and the dictionary "
        u"words that occur in it are sent to Orvalis."_s);
    return text;
}

VynKeySettings::VynKeySettings(Settings& settings, QWidget* keyField, SettingsLook look, QWidget* parent)
    : QWidget(parent)
    , m_settings(settings)
{
    QVBoxLayout* layout = SettingsKit::column(this);
    if (keyField)
        layout->addWidget(keyField);
    const QString title = u"Use Vyn when a key is saved"_s;
    auto write = [this](bool on) { m_settings.setUseVyn(on); };
    if (look == SettingsLook::portal) {
        m_use = SettingsKit::makeSwitch(title, settings.useVyn(), write);
        // The row's title is the only visible text; the switch's label is
        // spoken. The dialog's rows are padded, so they sit directly below
        // the key field.
        layout->addWidget(SettingsRow::english(title, {}, {}, std::nullopt, m_use));
    } else {
        m_use = new HubSwitch(title);
        m_use->setChecked(settings.useVyn());
        connect(m_use, &QAbstractButton::toggled, this, write);
        layout->setSpacing(hubSpacing);
        layout->addWidget(new HubSettingRow(title, std::nullopt, m_use));
    }
    m_use->setObjectName(u"settings-use-vyn"_s);
    connect(&settings, &Settings::useVynChanged, this, [this](bool on) { SettingsKit::show(m_use, on); });
}
