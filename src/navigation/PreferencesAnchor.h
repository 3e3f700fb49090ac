#pragma once
// Places inside a settings section page that a route can ask to scroll to.
#include "navigation/SettingsTab.h"

#include <QString>
#include <optional>

namespace PreferencesAnchor {
inline const QString connection = QStringLiteral("preferences-connection");
inline const QString translation = QStringLiteral("preferences-translation");

// The anchor opening a tab scrolls to: the connection settings for the
// advanced tab, none for the others.
inline std::optional<QString> section(SettingsTab opening)
{
    if (opening == SettingsTab::advanced)
        return connection;
    return std::nullopt;
}
}
