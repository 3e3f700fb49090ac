#pragma once
// The sections of the settings dialog, in the order of its section list.
#include "core/EnumTable.h"

enum class SettingsSection { account, general, dictation, translation, privacy, advanced, about };

struct SettingsSectionRow {
    SettingsSection value;
    QStringView raw;
    QStringView title;
    QStringView symbol;
};

template <>
struct EnumTable<SettingsSection> {
    static constexpr std::array<SettingsSectionRow, 7> rows{{
        {SettingsSection::account, u"account", u"Account", u"person.crop.circle"},
        {SettingsSection::general, u"general", u"General", u"slider.horizontal.3"},
        {SettingsSection::dictation, u"dictation", u"Dictation", u"mic"},
        {SettingsSection::translation, u"translation", u"Translation", u"character.bubble"},
        {SettingsSection::privacy, u"privacy", u"Privacy", u"lock"},
        {SettingsSection::advanced, u"advanced", u"Advanced", u"bolt"},
        {SettingsSection::about, u"about", u"About & help", u"info.circle"},
    }};
};
static_assert(enumRowsInDeclarationOrder<SettingsSection>());

namespace SettingsSections {
// The section the dialog shows the first time it opens in a run.
inline constexpr SettingsSection initial = SettingsSection::general;
// The section a scroll anchor belongs to; none for no anchor or an unknown one.
std::optional<SettingsSection> section(const std::optional<QString>& anchor);
}

inline QString symbol(SettingsSection section)
{
    return enumRow(section).symbol.toString();
}
