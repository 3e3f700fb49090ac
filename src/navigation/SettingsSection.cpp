#include "navigation/SettingsSection.h"

#include "navigation/PreferencesAnchor.h"

std::optional<SettingsSection> SettingsSections::section(const std::optional<QString>& anchor)
{
    if (anchor == PreferencesAnchor::connection)
        return SettingsSection::account;
    if (anchor == PreferencesAnchor::translation)
        return SettingsSection::translation;
    return std::nullopt;
}
