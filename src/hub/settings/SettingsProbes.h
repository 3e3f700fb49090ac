#pragma once
// The names under which the settings dialog and its content report their
// frames to the layout checks.
#include <QString>

namespace SettingsProbes {
inline const QString dialog = QStringLiteral("settings-dialog");
inline const QString content = QStringLiteral("settings-dialog-content");
}
