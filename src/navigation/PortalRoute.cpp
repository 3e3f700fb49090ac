#include "navigation/PortalRoute.h"

#include "navigation/PreferencesAnchor.h"

PortalDestination PortalRoute::destination(SettingsTab tab, const std::optional<QString>& anchor)
{
    switch (tab) {
    case SettingsTab::home:
    case SettingsTab::setup:
        return PortalDestination::page(HubPage::home);
    case SettingsTab::dictionary:
        return PortalDestination::page(HubPage::dictionary);
    case SettingsTab::history:
        return PortalDestination::page(HubPage::history);
    case SettingsTab::dictation:
    case SettingsTab::transcription:
    case SettingsTab::cleanup:
    case SettingsTab::advanced:
        break;
    }
    if (anchor == PreferencesAnchor::translation)
        return PortalDestination::settings(SettingsSection::translation, PreferencesAnchor::translation);
    if (tab == SettingsTab::advanced)
        return PortalDestination::settings(SettingsSection::account, PreferencesAnchor::connection);
    return PortalDestination::settings(SettingsSection::dictation);
}
