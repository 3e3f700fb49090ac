#pragma once
// Where the value a settings control edits lives: a setting (by its key in
// the defaults store, which is also the property's name), a property of the
// update driver, or a store outside the settings named in words.
#include <QString>

struct SettingsControlBinding {
    enum class Kind { settings, updater, system };

    Kind kind = Kind::settings;
    // The settings key, the updater property or the store's name.
    QString key;
    // The control shows the opposite of the stored Boolean.
    bool inverted = false;

    bool operator==(const SettingsControlBinding&) const = default;
};
