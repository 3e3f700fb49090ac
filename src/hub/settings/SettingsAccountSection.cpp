#include "hub/settings/SettingsAccountSection.h"

#include "hub/settings/SettingsKit.h"
#include "hub/settings/SettingsSectionHeader.h"
#include "navigation/PreferencesAnchor.h"
#include "product/L10n.h"

#include <QVBoxLayout>

SettingsAccountSection::SettingsAccountSection(const HubContext& context, QWidget* parent)
    : QWidget(parent)
{
    QVBoxLayout* layout = SettingsKit::column(this);
    layout->addWidget(new SettingsSectionHeader(
        SettingsSection::account,
        L10n::show(QStringLiteral("How Talvenora Quive connects to transcription and rewriting."))));
    if (context.settingsServices.connectionSettings) {
        m_connection = context.settingsServices.connectionSettings();
        layout->addWidget(m_connection);
    }
}
