#pragma once
// One row of the home page's "Your setup" card: a caption, the current
// setting and the settings section the row opens.
#include "navigation/SettingsSection.h"

#include <QString>

struct HomeSetupItem {
    QString id;
    QString caption;
    QString value;
    bool valueIsShown = false; // already display text: shown unchanged
    QString glyph;
    SettingsSection section = SettingsSection::dictation;
    bool operator==(const HomeSetupItem&) const = default;
};
